#pragma once
// Readable names for DirectX and COM result codes, for error texts.

#include <string>

#include "platform/win32/Win32Types.h"

namespace Tern
{

// The DirectX SDK constant name of a result code; a code without a name gives
// its lower-case hexadecimal digits ("80004003", "0"). No state: any thread.
std::string DXErrorName(HRESULT code);

} // namespace Tern
