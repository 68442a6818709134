#pragma once

#include <cstdint>

namespace Tern
{

// Builds an exact palette of at most 256 colours: table entries in order of
// first appearance, one index per pixel. False as soon as a 257th colour
// turns up. Entries past the last colour repeat entry 0, so a scan of all 256
// sees only colours of the picture.
bool Quantize8Bit(const uint32_t* pixels, int width, int height, uint8_t* indices, uint32_t* table);

} // namespace Tern
