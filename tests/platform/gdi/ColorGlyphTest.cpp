/*
 * Checks the drawing of colour emoji and the pixel arithmetic beneath it. The ColorPixels tests
 * compare scaling and the return from premultiplied to straight colour with values worked out by
 * hand. The ColorGlyph tests open a font family, render a code point at a given size and look at
 * the resulting image, or at the error text when opening or rendering fails. A face has to be
 * opened successfully before anything can be rendered.
 */
#include "platform/gdi/ColorGlyph.h"

#include <algorithm>
#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <vector>

#include "platform/gdi/ColorPixels.h"

using Platform::ColorGlyph;
using Platform::ColorImage;
using Platform::ColorPixels;

namespace
{

// Lies above 0xFFFF, so it does not fit in a single 16-bit character.
const uint32_t RED_APPLE = 0x1F34E;

// Premultiplied BGRA quads whose four channels all hold the same level.
std::vector<uint8_t> Levels(const std::vector<uint8_t>& levels)
{
    std::vector<uint8_t> bgra;
    for (uint8_t level : levels)
    {
        // Alpha gets the same level as the colours, so no colour exceeds its alpha and the quad is
        // valid premultiplied data. Level 100 becomes the bytes 100, 100, 100, 100.
        bgra.insert(bgra.end(), 4, level);
    }
    return bgra;
}

ColorImage RenderEmoji(uint32_t codePoint, int width, int height)
{
    ColorGlyph glyph;
    std::string error;
    ColorImage image;
    // EXPECT is used because ASSERT cannot leave a function that returns a value. After a failure
    // the image still comes back, so callers check its size or that it is not empty.
    EXPECT_TRUE(glyph.OpenFamily(ColorGlyph::EMOJI_FAMILY, &error)) << error;
    EXPECT_TRUE(glyph.Render(codePoint, width, height, &image, &error)) << error;
    return image;
}

} // namespace

TEST(ColorPixels, UnpremultiplyRestoresStraightColourRoundedAndClamped)
{
    struct Case
    {
        uint32_t premultiplied, straight;
    };
    // Each colour is multiplied by 255 and divided by alpha. With alpha 0x80, 0x40 gives 64 * 255
    // / 128 = 127.5, rounded to 0x80. With alpha 0x10, 0x20 gives 510, clamped to 0xFF.
    const Case cases[] = {
        {0xFF123456, 0xFF123456},                           // opaque: unchanged
        {0x80402010, 0x80804020},                           // half transparent: doubled, rounded
        {0x7F7F0000, 0x7FFF0000}, {0x01010000, 0x01FF0000}, // faintest alpha keeps full colour
        {0x10200000, 0x10FF0000},                           // colour above alpha is clamped
        {0x00FFFFFF, 0x00000000},                           // transparent: no colour to recover
        {0x00000000, 0x00000000},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.straight, ColorPixels::Unpremultiply(c.premultiplied)) << std::hex << c.premultiplied;
    }
}

TEST(ColorPixels, ScaleAveragesAreasWithExactWeights)
{
    struct Case
    {
        const char* name;
        int width, height;
        std::vector<uint8_t> levels;
        int toWidth, toHeight;
        std::vector<uint8_t> expected;
    };
    // Each target pixel is the average of the source area it covers. "halved" gives (200 + 255 + 0
    // + 0) / 4 = 113.75, rounded to 114. In "three to two" a target spans 1.5 source pixels, so
    // the first is (0 + 90 * 0.5) / 1.5 = 30 and the second (90 * 0.5 + 180) / 1.5 = 150.
    const Case cases[] = {
        {"same size", 2, 2, {1, 2, 3, 4}, 2, 2, {1, 2, 3, 4}},
        {"halved", 4, 2, {0, 100, 200, 255, 50, 50, 0, 0}, 2, 1, {50, 114}},
        // Thirds: the middle source pixel is shared by both targets.
        {"three to two", 3, 1, {0, 90, 180}, 2, 1, {30, 150}},
        {"enlarged", 1, 1, {77}, 3, 2, {77, 77, 77, 77, 77, 77}},
        {"to one", 2, 3, {10, 20, 30, 40, 50, 60}, 1, 1, {35}},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(Levels(c.expected),
                  ColorPixels::Scale(Levels(c.levels), c.width, c.height, c.toWidth, c.toHeight))
            << c.name;
    }
}

TEST(ColorPixels, AnEdgeScaledAgainstTransparencyKeepsItsColour)
{
    // Opaque red beside a transparent pixel: scaled straight, the edge would
    // turn dark red; premultiplied, it stays red at half alpha.
    const std::vector<uint8_t> edge = {0, 0, 255, 255, 0, 0, 0, 0};
    // Red and alpha both average to 127.5, rounded to 0x80. Dividing by that alpha brings red back
    // to 0xFF.
    EXPECT_EQ(std::vector<uint32_t>{0x80FF0000},
              ColorPixels::Straighten(ColorPixels::Scale(edge, 2, 1, 1, 1)));
}

TEST(ColorGlyph, EmojiRendersInColourAtTheRequestedSizeWithTransparentCorners)
{
    struct Case
    {
        int width, height;
    };
    // Includes sizes that are not square, so swapped width and height would be noticed.
    const Case cases[] = {{72, 72}, {136, 128}, {40, 30}};
    for (const Case& c : cases)
    {
        const ColorImage image = RenderEmoji(RED_APPLE, c.width, c.height);
        ASSERT_EQ(c.width, image.width);
        ASSERT_EQ(c.height, image.height);
        ASSERT_EQ(size_t(c.width) * c.height, image.pixels.size());
        // The four corners in row order: for 40 x 30 these are indices 0, 39, 1160 and 1199. The
        // size check above keeps them in range.
        const uint32_t corners[] = {image.pixels.front(), image.pixels[c.width - 1],
                                    image.pixels[image.pixels.size() - c.width], image.pixels.back()};
        for (uint32_t corner : corners)
        {
            EXPECT_EQ(0u, corner >> 24) << c.width << "x" << c.height;
        }
        const uint32_t centre = image.pixels[size_t(c.height / 2) * c.width + c.width / 2];
        EXPECT_EQ(0xFFu, centre >> 24) << c.width << "x" << c.height;
        // An apple is mostly red: far more red than green or blue in opaque pixels.
        int reddish = 0;
        int opaque = 0;
        for (uint32_t pixel : image.pixels)
        {
            const int red = (pixel >> 16) & 0xFF, green = (pixel >> 8) & 0xFF, blue = pixel & 0xFF;
            opaque += (pixel >> 24) == 0xFF;
            // Only fully opaque pixels count, since the blended edges hold weaker evidence of the
            // colour. The margin of 80 keeps greys and pale tones out.
            reddish += (pixel >> 24) == 0xFF && red > green + 80 && red > blue + 80;
        }
        EXPECT_GT(reddish, opaque / 3) << c.width << "x" << c.height;
    }
}

TEST(ColorGlyph, RendersAreRepeatable)
{
    const ColorImage first = RenderEmoji(RED_APPLE, 72, 72);
    const ColorImage second = RenderEmoji(RED_APPLE, 72, 72);
    // Two failed renders would both be empty and compare equal, so an empty image is ruled out
    // first.
    ASSERT_FALSE(first.pixels.empty());
    EXPECT_EQ(first.pixels, second.pixels);
}

TEST(ColorGlyph, MissingGlyphsAndUnusableSizesAreErrors)
{
    ColorGlyph glyph;
    std::string error;
    ColorImage image;
    // No face has been opened yet, so this must fail with a message.
    EXPECT_FALSE(glyph.Render(RED_APPLE, 72, 72, &image, &error));
    EXPECT_FALSE(error.empty());

    ASSERT_TRUE(glyph.OpenFamily(ColorGlyph::EMOJI_FAMILY, &error)) << error;
    struct Missing
    {
        uint32_t codePoint;
        const char* name;
    };
    // U+0000 has a glyph, but an empty one with no colour bitmap.
    const Missing missing[] = {{0x10FFFF, "U+10FFFF"}, {'A', "U+0041"}, {0, "U+0000"}};
    for (const Missing& m : missing)
    {
        // Cleared each time so that the text of an earlier failure cannot satisfy the check.
        error.clear();
        EXPECT_FALSE(glyph.Render(m.codePoint, 72, 72, &image, &error)) << m.name;
        EXPECT_NE(std::string::npos, error.find(m.name)) << error;
    }
    // A zero width, a negative height and a width one past the limit. The face is open and has the
    // glyph, so only the size can be the cause.
    const int sizes[][2] = {{0, 72}, {72, -1}, {ColorGlyph::MAX_SIZE + 1, 72}};
    for (const auto& size : sizes)
    {
        error.clear();
        EXPECT_FALSE(glyph.Render(RED_APPLE, size[0], size[1], &image, &error)) << size[0] << "x" << size[1];
        EXPECT_FALSE(error.empty());
    }
}

TEST(ColorGlyph, MissingOrUnfitFacesAreErrors)
{
    // A writable array, because mkstemp replaces the X characters in place. Afterwards it holds
    // the file's real path, which the error text is searched for.
    char garbage[] = "/tmp/krv_color_glyph_XXXXXX";
    const int fd = mkstemp(garbage);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(12, write(fd, "not a font..", 12));
    close(fd);

    ColorGlyph glyph;
    std::string error;
    // The error string is not cleared between these calls, but each check looks for a different
    // text, so a message left from one call cannot pass the next.
    EXPECT_FALSE(glyph.OpenFamily("Kestrova No Such Face", &error));
    EXPECT_NE(std::string::npos, error.find("Kestrova No Such Face")) << error;
    EXPECT_FALSE(glyph.OpenFile("/nonexistent/emoji.ttf", 0, &error));
    EXPECT_NE(std::string::npos, error.find("/nonexistent/emoji.ttf")) << error;
    EXPECT_FALSE(glyph.OpenFile(garbage, 0, &error));
    EXPECT_NE(std::string::npos, error.find(garbage)) << error;
    // An outline face has no colour strike to draw icons from.
    EXPECT_FALSE(glyph.OpenFamily("DejaVu Sans", &error));
    EXPECT_NE(std::string::npos, error.find("colour")) << error;
    // A failed open leaves nothing to render with.
    ColorImage image;
    EXPECT_FALSE(glyph.Render(RED_APPLE, 72, 72, &image, &error));
    std::remove(garbage);
}
