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
// types and depths, a short header, an oversized picture, or pixel data that
// ends early: nothing is allocated for a picture the source cannot hold.
Image* DecodeTGA(Tern::ByteSource& source);

} // namespace ImageLib
