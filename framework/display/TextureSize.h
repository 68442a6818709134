#pragma once
// How big the renderer's texture pieces are: the device's limits and the
// rule that cuts an image side into pieces of powers of two.

namespace Tern
{

// The device's texture limits, read from its caps at start (64 until then).
extern int gMinTextureWidth;
extern int gMinTextureHeight;
extern int gMaxTextureWidth;
extern int gMaxTextureHeight;
extern int gMaxTextureAspectRatio;

// Bits of MemoryImage::mTextureFlags.
enum TextureFlag
{
    TextureFlag_FewestPieces = 1, // main pieces at the next power of two
    TextureFlag_Pieces64 = 2,     // every piece 64 x 64
    TextureFlag_Prefer4444 = 4,   // A4R4G4B4 rather than A8R8G8B8
    TextureFlag_Keep8888 = 8,     // never R5G6B5
};

// For a side of n texels (0..1023): a power of two at most 64 above n, or
// a smaller one whose leftover is under 64 or itself a power of two.
extern const int* const gTextureSideTable;

// 1 for n <= 1.
int NextPowerOfTwo(int n);
bool IsPowerOfTwo(int n);

// The texture size for a piece of width x height texels; isEdge for the
// last column and row, which need not leave room for more pieces.
void ChooseTextureSize(int& width, int& height, bool isEdge, unsigned flags);

} // namespace Tern
