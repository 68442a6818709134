/*
 * Chooses the texture size for a piece of an image within the device limits held in globals.
 * ChooseTextureSize rounds each side through MainSide, raises it to the minimum, then lets
 * GrowShorter even out the ratio. With the starting limits, the result is 64 by 64 for any input.
 */
#include "framework/display/TextureSize.h"

namespace Tern
{

int gMinTextureWidth = 64;
int gMinTextureHeight = 64;
int gMaxTextureWidth = 64;
int gMaxTextureHeight = 64;
int gMaxTextureAspectRatio = 1;

namespace
{

constexpr int kSideTableSize = 1024;

struct SideTable
{
    int entries[kSideTableSize];

    SideTable()
    {
        for (int n = 0; n < kSideTableSize; ++n)
        {
            const int p = NextPowerOfTwo(n);
            if (p - n <= 64)
            {
                entries[n] = p;
                continue;
            }
            // Rounding up would waste more than 64 texels, so a smaller side is taken that leaves
            // a small or power-of-two remainder. For 300, 512 wastes 212, and 256 leaves 44, so
            // the entry is 256; for 400, 256 leaves 144, so it drops to 128, which leaves 16.
            int s = p / 2;
            while (n % s >= 64 && !IsPowerOfTwo(n % s))
            {
                s /= 2;
            }
            entries[n] = s;
        }
    }
};

const int* BuildSideTable()
{
    static const SideTable table;
    return table.entries;
}

// A side from the table, or the device's maximum once it reaches that.
int MainSide(int side, int maximum, bool powerOfTwo)
{
    if (side >= maximum)
    {
        return maximum;
    }
    if (powerOfTwo || side < 0 || side >= kSideTableSize)
    {
        return NextPowerOfTwo(side);
    }
    return BuildSideTable()[side];
}

// Doubles the shorter side until the device takes the ratio.
void GrowShorter(int longer, int& shorter)
{
    const long long ratio = gMaxTextureAspectRatio > 0 ? gMaxTextureAspectRatio : 1;
    // With longer 1024, shorter 64 and ratio 8, one doubling is enough: 8 * 128 = 1024. A shorter
    // side of 0 would never grow, hence the first test.
    while (shorter > 0 && longer > ratio * shorter)
    {
        shorter *= 2;
    }
}

} // namespace

const int* const gTextureSideTable = BuildSideTable();

int NextPowerOfTwo(int n)
{
    int p = 1;
    // The cap stops the doubling before it overflows int; a larger n gets 1 << 30, which is below
    // n.
    while (p < n && p < (1 << 30))
    {
        p *= 2;
    }
    return p;
}

bool IsPowerOfTwo(int n)
{
    return n > 0 && (n & (n - 1)) == 0;
}

void ChooseTextureSize(int& width, int& height, bool isEdge, unsigned flags)
{
    if ((flags & TextureFlag_Pieces64) != 0)
    {
        width = 64;
        height = 64;
        return;
    }
    // Table entries can be smaller than the side asked for, which would split an edge piece again;
    // rounding up to a power of two avoids that below the device maximum.
    const bool powerOfTwo = isEdge || (flags & TextureFlag_FewestPieces) != 0;
    width = MainSide(width, gMaxTextureWidth, powerOfTwo);
    height = MainSide(height, gMaxTextureHeight, powerOfTwo);
    if (width < gMinTextureWidth)
    {
        width = gMinTextureWidth;
    }
    if (height < gMinTextureHeight)
    {
        height = gMinTextureHeight;
    }
    if (height < width)
    {
        GrowShorter(width, height);
    }
    else if (width < height)
    {
        GrowShorter(height, width);
    }
}

} // namespace Tern
