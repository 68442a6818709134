/*
 * Checks how texture formats map to DirectDraw pixel format records and back. FillPixelFormat
 * writes a record for a format and ClassifyPixelFormat reads the format out of one. The tests go
 * round that loop, then alter single properties of a good record to find where recognition stops.
 * The last test covers the names and texel sizes of the same formats.
 */
#include <gtest/gtest.h>

#include "framework/display/D3DInterface.h"

namespace Tern
{
namespace
{

const uint32_t kFormats[] = {TextureFormat_A8R8G8B8, TextureFormat_A4R4G4B4, TextureFormat_R5G6B5,
                             TextureFormat_Palette8};

TEST(TextureFormatTest, EachFormatsPixelFormatClassifiesBackToIt)
{
    for (uint32_t format : kFormats)
    {
        // The record starts uninitialised, so FillPixelFormat has to write each field that
        // ClassifyPixelFormat reads; one left out would make the result depend on stack contents.
        DDPIXELFORMAT pf;
        D3DInterface::FillPixelFormat(format, &pf);
        EXPECT_EQ(pf.dwSize, 32u);
        EXPECT_EQ(pf.dwFourCC, 0u);
        EXPECT_EQ(D3DInterface::ClassifyPixelFormat(pf), format) << TextureFormatName(format);
    }
    DDPIXELFORMAT pf;
    D3DInterface::FillPixelFormat(TextureFormat_R5G6B5, &pf);
    EXPECT_EQ(pf.dwFlags, DWORD(DDPF_RGB));
    EXPECT_EQ(pf.dwRBitMask, 0xF800u);
    EXPECT_EQ(pf.dwRGBAlphaBitMask, 0u);
    D3DInterface::FillPixelFormat(TextureFormat_A4R4G4B4, &pf);
    EXPECT_EQ(pf.dwFlags, DWORD(DDPF_RGB | DDPF_ALPHAPIXELS));
    EXPECT_EQ(pf.dwRGBAlphaBitMask, 0xF000u);
    EXPECT_EQ(pf.dwRGBBitCount, 16u);
}

TEST(TextureFormatTest, NearMissesClassifyAsNone)
{
    struct Case
    {
        const char* what;
        uint32_t format;
        void (*change)(DDPIXELFORMAT&);
        uint32_t expected;
    };
    // Each case starts from a record that classifies correctly and applies one change, so a wrong
    // result points at that property. The lambdas capture nothing, which is what lets them convert
    // to the plain function pointer in Case.
    const Case cases[] = {
        {"565 with an alpha mask", TextureFormat_R5G6B5,
         [](DDPIXELFORMAT& p) { p.dwRGBAlphaBitMask = 0x8000; }, TextureFormat_None},
        {"555", TextureFormat_R5G6B5,
         [](DDPIXELFORMAT& p)
         {
             // Blue keeps the 0x001F mask of 565, which 555 shares, so only red and green need to
             // change.
             p.dwRBitMask = 0x7C00;
             p.dwGBitMask = 0x03E0;
         },
         TextureFormat_None},
        {"8888 without the alpha flag", TextureFormat_A8R8G8B8,
         [](DDPIXELFORMAT& p) { p.dwFlags = DDPF_RGB; }, TextureFormat_None},
        {"8888 with an extra flag", TextureFormat_A8R8G8B8, [](DDPIXELFORMAT& p) { p.dwFlags |= 0x2; },
         TextureFormat_None},
        {"BGRA", TextureFormat_A8R8G8B8,
         [](DDPIXELFORMAT& p)
         {
             p.dwRBitMask = 0xFF;
             p.dwBBitMask = 0xFF0000;
         },
         TextureFormat_None},
        {"a palette ignores its masks", TextureFormat_Palette8, [](DDPIXELFORMAT& p) { p.dwRBitMask = 0xE0; },
         TextureFormat_Palette8},
        {"a 4-bit palette", TextureFormat_Palette8, [](DDPIXELFORMAT& p) { p.dwRGBBitCount = 4; },
         TextureFormat_None},
    };
    for (const Case& c : cases)
    {
        DDPIXELFORMAT pf;
        D3DInterface::FillPixelFormat(c.format, &pf);
        c.change(pf);
        EXPECT_EQ(uint32_t(D3DInterface::ClassifyPixelFormat(pf)), c.expected) << c.what;
    }
}

TEST(TextureFormatTest, NamesAndTexelSizes)
{
    EXPECT_STREQ(TextureFormatName(TextureFormat_A8R8G8B8), "A8R8G8B8");
    EXPECT_STREQ(TextureFormatName(TextureFormat_A4R4G4B4), "A4R4G4B4");
    EXPECT_STREQ(TextureFormatName(TextureFormat_R5G6B5), "R5G6B5");
    EXPECT_STREQ(TextureFormatName(TextureFormat_Palette8), "Palette8");
    // A value that matches no format gives an empty string and not a null pointer; EXPECT_STREQ
    // tells the two apart.
    EXPECT_STREQ(TextureFormatName(3), "");
    // These sizes are matched to kFormats by position, so a change to the order there must be
    // repeated here.
    const int bytes[] = {4, 2, 2, 1};
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ(TextureBytesPerTexel(kFormats[i]), bytes[i]);
    }
}

} // namespace
} // namespace Tern
