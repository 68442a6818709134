#pragma once

#include <cstddef>

#include "framework/graphics/ByteSource.h"
#include "framework/graphics/ImageLib.h"

namespace ImageLib
{

// Pictures above this many pixels are refused rather than allocated.
constexpr size_t kMaxTgaPixels = size_t(1) << 26;

// Decodes an uncompressed true-colour TGA (image type 2, 24 or 32 bits per
// pixel) from a byte source: the ID field and any colour map are skipped,
// rows are flipped unless the descriptor says top row first. Null for other
// types and depths, a short header or an oversized picture. Pixel data that
// ends early leaves the rest of the picture zero.
Image* DecodeTGA(Tern::ByteSource& source);

} // namespace ImageLib
