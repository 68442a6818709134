#pragma once

#include <set>

namespace Tern
{

class MemoryImage;

// Every live memory image of the application. Guarded by the display lock:
// images are made and destroyed on the loading thread too.
typedef std::set<MemoryImage*> MemoryImageSet;

} // namespace Tern
