#pragma once
// The desktop's clipboard text as SDL holds it, in UTF-8.

#include <string>

namespace Platform
{

// False when SDL gives no text at all.
bool ReadDesktopClipboard(std::string& utf8);

} // namespace Platform
