#pragma once
// Windows-1252 bytes as Unicode code points.

#include <cstdint>

namespace Platform
{

// The five bytes the code page leaves undefined map to the C1 control of the
// same value, as the system's own conversion does.
uint32_t Windows1252ToCodePoint(unsigned char byte);

} // namespace Platform
