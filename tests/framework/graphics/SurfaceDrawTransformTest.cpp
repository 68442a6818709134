// Stretched, rotated, matrix and triangle draws into surfaces, their routes
// to memory, and the surface paths measured against the memory paths.

#include <cmath>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

#include "framework/graphics/DDImage.h"
#include "framework/graphics/Matrix3.h"
#include "framework/rasteriser/TexturedVertex.h"
#include "tests/framework/graphics/SurfaceDrawSupport.h"

namespace
{

using SurfaceDrawTest::k555;
using SurfaceDrawTest::k565;
using SurfaceDrawTest::k888;
using SurfaceDrawTest::MakeSource;
using SurfaceDrawTest::SurfaceDrawDisplay;
using Tern::Color;
using Tern::DrawMode;
using Tern::Rect;

const uint32_t kColorBits888 = 0x00FFFFFF;

std::vector<uint32_t> ColorRow(Tern::DDImage& image, int y)
{
    std::vector<uint32_t> row = SurfaceDrawDisplay::RawRow(image, y);
    for (uint32_t& pixel : row)
    {
        pixel &= kColorBits888;
    }
    return row;
}

// Two source pixels stretched over four sample columns 0, 0, 1, 1 in every
// mode; mirrored, the row comes out reversed; a picture with a surface is
// scaled by DirectDraw with the same result.
TEST(SurfaceDrawTransformTest, FastStretchesSampleNearestColumns)
{
    const uint32_t a = 0xFF110000;
    const uint32_t b = 0xFF002200;
    struct Case
    {
        const char* name;
        DrawMode mode;
        bool mirrored;
        bool surfaceSource;
        int blts;
        std::vector<uint32_t> row;
    };
    const std::vector<uint32_t> forward = {0x110000, 0x110000, 0x002200, 0x002200};
    const std::vector<uint32_t> backward = {0x002200, 0x002200, 0x110000, 0x110000};
    const Case cases[] = {
        {"normal", DrawMode::Normal, false, false, 0, forward},
        {"additive", DrawMode::Additive, false, false, 0, forward},
        {"mirrored", DrawMode::Normal, true, false, 0, backward},
        {"mirrored additive", DrawMode::Additive, true, false, 0, backward},
        {"surface source", DrawMode::Normal, false, true, 1, forward},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        SurfaceDrawDisplay display(k888);
        auto screen = display.MakeScreen(4, 1, 0x000000);
        std::unique_ptr<Tern::MemoryImage> source = MakeSource(2, 1, {a, b});
        if (c.surfaceSource)
        {
            auto picture = display.MakeImage(2, 1, std::vector<uint32_t>{a, b});
            ASSERT_TRUE(picture->GenerateSurface());
            source = std::move(picture);
        }
        display.Hardware().SetCallLogging(true);
        if (c.mirrored)
        {
            screen->BlitStretchedMirrored(source.get(), Rect(0, 0, 4, 1), Rect(0, 0, 2, 1), Rect(0, 0, 4, 1),
                                          Color::White, c.mode, false);
        }
        else
        {
            screen->BlitStretched(source.get(), Rect(0, 0, 4, 1), Rect(0, 0, 2, 1), Rect(0, 0, 4, 1),
                                  Color::White, c.mode, true);
        }
        display.Hardware().SetCallLogging(false);
        EXPECT_EQ(c.row, ColorRow(*screen, 0));
        EXPECT_EQ(c.blts, display.Hardware().CountCalls(Platform::DDrawCall::Blt));
    }
}

// Stretches onto a picture that may not be drawn in its surface are drawn
// in memory, and what they drew stays there.
TEST(SurfaceDrawTransformTest, StretchesOntoMemoryPicturesKeepWhatTheyDrew)
{
    const uint32_t translucent = 0x80404040;
    struct Case
    {
        const char* name;
        bool fast;
        bool mirrored;
        bool drawn; // memory pictures have no mirrored stretch
    };
    const Case cases[] = {
        {"fast", true, false, true}, {"smooth", false, false, true}, {"mirrored", true, true, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        SurfaceDrawDisplay display(k565);
        auto dest = display.MakeImage(4, 4, translucent);
        auto source = MakeSource(2, 2, std::vector<uint32_t>(4, 0xFFFFFFFF));
        if (c.mirrored)
        {
            dest->BlitStretchedMirrored(source.get(), Rect(0, 0, 4, 4), Rect(0, 0, 2, 2), Rect(0, 0, 4, 4),
                                        Color::White, DrawMode::Normal, c.fast);
        }
        else
        {
            dest->BlitStretched(source.get(), Rect(0, 0, 4, 4), Rect(0, 0, 2, 2), Rect(0, 0, 4, 4),
                                Color::White, DrawMode::Normal, c.fast);
        }
        EXPECT_EQ(nullptr, dest->mSurface);
        ASSERT_NE(nullptr, dest->mBits);
        if (c.drawn)
        {
            // White over alpha 128 grey by the memory composite.
            EXPECT_EQ(0xFFFEFEFEu, dest->mBits[5]);
        }
        else
        {
            EXPECT_EQ(translucent, dest->mBits[5]);
        }
    }
}

struct RotateCase
{
    const char* name;
    int depth;
    uint32_t background; // native
    int width;           // of the source
    int height;
    uint32_t pixel; // every source pixel; 0 for red 0x10 x (index + 1) and blue 0x80
    float x;
    float y;
    double angle;
    float centerX;
    float centerY;
    Color color;
    DrawMode mode;
    std::vector<std::vector<uint32_t>> drawn; // every drawn pixel: {x, y, native}
};

// Worked by hand. Each drawn pixel samples at whole source positions, so its
// own source pixel weighs 65534 x 255 >> 16 = 254 and the destination keeps
// 2 / 256. The span cuts leave out the source's first and last columns and
// its last row at angle 0; a quarter turn leaves out its first and last rows
// and its last column, so of a 3 x 3 picture only the centre is drawn. cos of
// a quarter turn is 6.1e-17, not 0: the 4 x 4 box's top comes out a hair
// under 2 (its rows start at 1 and stop at 4), and the source column falls
// a hair short of 2 (fraction 0xFFFF), which hands the 254 to the pixel on
// the right: source column 2 becomes destination row 4.
// clang-format off
const RotateCase kRotateCases[] = {
    {"quarter turn of 3 x 3", k888, 0x000000, 3, 3, 0, 2.0f, 2.0f, M_PI / 2, 1.5f, 1.5f,
     Color::White, DrawMode::Normal, {{3, 4, 0x4F007F}}},
    {"quarter turn of 4 x 4", k888, 0x000000, 4, 4, 0, 2.0f, 2.0f, M_PI / 2, 2.0f, 2.0f,
     Color::White, DrawMode::Normal, {{3, 4, 0x6F007F}, {4, 4, 0xAE007F}}},
    {"angle 0 black on white", k888, 0xFFFFFF, 4, 3, 0xFF000000, 1.0f, 1.0f, 0.0, 0.0f, 0.0f,
     Color::White, DrawMode::Normal, {{2, 1, 0x010101}, {3, 1, 0x010101}, {2, 2, 0x010101}, {3, 2, 0x010101}}},
    {"angle 0 white on 565", k565, 0x0000, 4, 3, 0xFFFFFFFF, 1.0f, 1.0f, 0.0, 0.0f, 0.0f,
     Color::White, DrawMode::Normal, {{2, 1, 0xFFFF}, {3, 1, 0xFFFF}, {2, 2, 0xFFFF}, {3, 2, 0xFFFF}}},
    {"angle 0 half red", k888, 0x000000, 4, 3, 0xFFFFFFFF, 1.0f, 1.0f, 0.0, 0.0f, 0.0f,
     Color(255, 0, 0, 128), DrawMode::Normal, {{2, 1, 0x7E0000}, {3, 1, 0x7E0000}, {2, 2, 0x7E0000}, {3, 2, 0x7E0000}}},
    {"angle 0 additive", k888, 0x102030, 4, 3, 0xFF404040, 1.0f, 1.0f, 0.0, 0.0f, 0.0f,
     Color::White, DrawMode::Additive, {{2, 1, 0x4E5E6E}, {3, 1, 0x4E5E6E}, {2, 2, 0x4E5E6E}, {3, 2, 0x4E5E6E}}},
};
// clang-format on

TEST(SurfaceDrawTransformTest, RotationsWriteHandComputedPixels)
{
    for (const RotateCase& c : kRotateCases)
    {
        SCOPED_TRACE(c.name);
        SurfaceDrawDisplay display(c.depth);
        auto screen = display.MakeScreen(10, 10, c.background);
        std::vector<uint32_t> pixels;
        for (int i = 0; i < c.width * c.height; ++i)
        {
            pixels.push_back(c.pixel != 0 ? c.pixel : 0xFF000080u | (uint32_t(0x10 * (i + 1)) << 16));
        }
        auto source = MakeSource(c.width, c.height, pixels);
        if (c.angle == 0.0)
        {
            screen->BlitF(source.get(), c.x, c.y, Rect(0, 0, c.width, c.height), Rect(0, 0, 10, 10), c.color,
                          c.mode);
        }
        else
        {
            screen->BlitRotated(source.get(), c.x, c.y, Rect(0, 0, c.width, c.height), Rect(0, 0, 10, 10),
                                c.color, c.mode, c.angle, c.centerX, c.centerY);
        }
        const uint32_t mask = c.depth == k888 ? kColorBits888 : 0xFFFF;
        for (int y = 0; y < 10; ++y)
        {
            for (int x = 0; x < 10; ++x)
            {
                uint32_t expected = c.background;
                for (const std::vector<uint32_t>& d : c.drawn)
                {
                    if (int(d[0]) == x && int(d[1]) == y)
                    {
                        expected = d[2];
                    }
                }
                EXPECT_EQ(expected, SurfaceDrawDisplay::RawPixel(*screen, x, y) & mask) << x << "," << y;
            }
        }
    }
}

// A source rectangle reaching past the picture is cut to it without moving
// what remains: the rotation reads nothing outside the source.
TEST(SurfaceDrawTransformTest, RotatedSourceRectanglesAreCutToThePicture)
{
    SurfaceDrawDisplay display(k888);
    auto whole = display.MakeScreen(10, 10, 0x000000);
    auto cut = display.MakeScreen(10, 10, 0x000000);
    std::vector<uint32_t> pixels;
    for (int i = 0; i < 16; ++i)
    {
        pixels.push_back(0xFF000000u | uint32_t(i * 0x0F0F0F));
    }
    auto source = MakeSource(4, 4, pixels);
    whole->BlitRotated(source.get(), 3.0f, 2.0f, Rect(0, 0, 4, 4), Rect(0, 0, 10, 10), Color::White,
                       DrawMode::Normal, 0.3, 2.0f, 2.0f);
    // The same picture asked for through a rectangle two pixels larger on
    // every side, placed and turned about the same point.
    cut->BlitRotated(source.get(), 1.0f, 0.0f, Rect(-2, -2, 8, 8), Rect(0, 0, 10, 10), Color::White,
                     DrawMode::Normal, 0.3, 4.0f, 4.0f);
    for (int y = 0; y < 10; ++y)
    {
        EXPECT_EQ(ColorRow(*whole, y), ColorRow(*cut, y)) << "row " << y;
    }
}

// A 4 x 4 image over a 16-bit surface with blue in the high bits, on a
// display of that layout.
std::unique_ptr<Tern::DDImage> MakeSwappedScreen(SurfaceDrawDisplay& display)
{
    DDSURFACEDESC2 desc = {};
    desc.dwSize = sizeof(desc);
    desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT;
    desc.dwWidth = 4;
    desc.dwHeight = 4;
    desc.ddpfPixelFormat.dwSize = sizeof(DDPIXELFORMAT);
    desc.ddpfPixelFormat.dwFlags = DDPF_RGB;
    desc.ddpfPixelFormat.dwRGBBitCount = 16;
    desc.ddpfPixelFormat.dwRBitMask = 0x001F;
    desc.ddpfPixelFormat.dwGBitMask = 0x07E0;
    desc.ddpfPixelFormat.dwBBitMask = 0xF800;
    desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY;
    IDirectDrawSurface7* made = nullptr;
    EXPECT_EQ(DD_OK, display.Get()->mDirectDraw7->CreateSurface(&desc, &made, nullptr));
    void* old = nullptr;
    if (made != nullptr)
    {
        EXPECT_EQ(DD_OK, made->QueryInterface(IID_IDirectDrawSurface, &old));
        made->Release();
    }
    display.Get()->SetPixelFormat(16, 0x001F, 0x07E0, 0xF800);
    auto screen = std::make_unique<Tern::DDImage>(display.Get());
    if (old != nullptr)
    {
        screen->SetSurface(static_cast<IDirectDrawSurface*>(old));
        static_cast<IDirectDrawSurface*>(old)->Release();
    }
    screen->SetForcedAlphaFlags(false, false);
    SurfaceDrawDisplay::FillRaw(*screen, 0);
    return screen;
}

// The rasteriser is given the code of the surface's layout: drawn white, a
// 555 pixel is 0x7FFF where a 565 one is 0xFFFF. A 16-bit layout it has no
// code for is not drawn at all (it would be written as 32-bit pixels), though
// the software writers, which read the masks, do draw on it.
TEST(SurfaceDrawTransformTest, MatrixAndTriangleDrawsPassTheSurfaceFormatToTheRasteriser)
{
    struct Case
    {
        const char* name;
        int depth;
        bool swapped; // blue in the high bits
        uint32_t white;
        uint32_t red;
    };
    const Case cases[] = {
        {"565", k565, false, 0xFFFF, 0xF800},
        {"555", k555, false, 0x7FFF, 0x7C00},
        {"888", k888, false, 0xFFFFFF, 0xFF0000},
        {"BGR 565", k565, true, 0x0000, 0x001F},
    };
    for (const Case& c : cases)
    {
        for (int triangles = 0; triangles < 2; ++triangles)
        {
            SCOPED_TRACE(testing::Message() << c.name << (triangles ? " triangles" : " matrix"));
            SurfaceDrawDisplay display(c.depth);
            std::unique_ptr<Tern::DDImage> screen =
                c.swapped ? MakeSwappedScreen(display) : display.MakeScreen(4, 4, 0);
            auto source = MakeSource(2, 2, std::vector<uint32_t>(4, 0xFFFFFFFF));
            if (triangles)
            {
                const Tern::TexturedVertex vertices[3] = {
                    {0.0f, 0.0f, 0.0f, 0.0f, 0}, {4.0f, 0.0f, 1.0f, 0.0f, 0}, {0.0f, 4.0f, 0.0f, 1.0f, 0}};
                screen->BlitTriangles(source.get(), vertices, 1, Rect(0, 0, 4, 4), Color::White,
                                      DrawMode::Normal, 0.0f, 0.0f, false);
            }
            else
            {
                screen->BlitWithMatrix(source.get(), 2.0f, 2.0f, Tern::Matrix3(true), Rect(0, 0, 4, 4),
                                       Color::White, DrawMode::Normal, Rect(0, 0, 2, 2), false);
            }
            const uint32_t mask = c.depth == k888 ? kColorBits888 : 0xFFFF;
            EXPECT_EQ(c.white, SurfaceDrawDisplay::RawPixel(*screen, 1, 1) & mask);
            EXPECT_EQ(0u, SurfaceDrawDisplay::RawPixel(*screen, 3, 3) & mask) << "outside the shape";
            screen->FillRect(Rect(0, 0, 1, 1), Color(255, 0, 0, 255), DrawMode::Normal);
            EXPECT_EQ(c.red, SurfaceDrawDisplay::RawPixel(*screen, 0, 0) & mask);
        }
    }
}

// Matrix and triangle draws onto a picture with partial alpha, one kept in
// memory, or one no surface can be made for, are drawn in memory.
TEST(SurfaceDrawTransformTest, MatrixAndTriangleDrawsFallBackToMemory)
{
    enum Setup
    {
        PartialAlpha,
        KeptInMemory,
        NoSurface,
    };
    const char* const names[] = {"partial alpha", "kept in memory", "no surface"};
    for (int setup = PartialAlpha; setup <= NoSurface; ++setup)
    {
        for (int triangles = 0; triangles < 2; ++triangles)
        {
            SCOPED_TRACE(testing::Message() << names[setup] << (triangles ? " triangles" : " matrix"));
            SurfaceDrawDisplay display(k565);
            const uint32_t start = setup == PartialAlpha ? 0x80404040 : 0xFF404040;
            auto dest = display.MakeImage(4, 4, start);
            dest->mKeepInMemory = setup == KeptInMemory;
            if (setup == NoSurface)
            {
                display.Hardware().QueueFailure(Platform::DDrawCall::CreateSurface, DDERR_OUTOFVIDEOMEMORY);
            }
            auto source = MakeSource(2, 2, std::vector<uint32_t>(4, 0xFFFFFFFF));
            if (triangles)
            {
                const Tern::TexturedVertex vertices[3] = {
                    {0.0f, 0.0f, 0.0f, 0.0f, 0}, {4.0f, 0.0f, 1.0f, 0.0f, 0}, {0.0f, 4.0f, 0.0f, 1.0f, 0}};
                dest->BlitTriangles(source.get(), vertices, 1, Rect(0, 0, 4, 4), Color::White,
                                    DrawMode::Normal, 0.0f, 0.0f, false);
            }
            else
            {
                dest->BlitWithMatrix(source.get(), 2.0f, 2.0f, Tern::Matrix3(true), Rect(0, 0, 4, 4),
                                     Color::White, DrawMode::Normal, Rect(0, 0, 2, 2), false);
            }
            EXPECT_EQ(nullptr, dest->mSurface);
            ASSERT_NE(nullptr, dest->mBits);
            EXPECT_EQ(0xFFFFFFu, dest->mBits[1 * 4 + 1] & 0xFFFFFF);
            EXPECT_EQ(start, dest->mBits[3 * 4 + 3]);
        }
    }
}

// ---- The surface paths against the memory paths ----

std::vector<uint32_t> Gradient(int width, int height)
{
    std::vector<uint32_t> pixels;
    for (int y = 0; y < height; ++y)
    {
        for (int x = 0; x < width; ++x)
        {
            pixels.push_back(0xFF000000u | (uint32_t(x * 255 / width) << 16) | (0x40u << 8) |
                             uint32_t(y * 255 / height));
        }
    }
    return pixels;
}

// A ball: opaque inside, a translucent rim, transparent corners.
std::vector<uint32_t> Ball(int size, bool keyedOnly)
{
    std::vector<uint32_t> pixels;
    const double r = size / 2.0;
    for (int y = 0; y < size; ++y)
    {
        for (int x = 0; x < size; ++x)
        {
            const double d = std::hypot(x + 0.5 - r, y + 0.5 - r);
            uint32_t alpha = d < r - 2.0 ? 255 : (d < r ? uint32_t(255 * (r - d) / 2.0) : 0);
            if (keyedOnly)
            {
                alpha = alpha >= 128 ? 255 : 0;
            }
            pixels.push_back((alpha << 24) | (uint32_t(40 + 20 * x) << 16) | (uint32_t(200 - 10 * y) << 8) |
                             0x60u);
        }
    }
    return pixels;
}

// The same scene of every unrotated operation with a white colour, drawn in
// memory and into a 32-bit surface: the two differ only by rounding. (Memory
// fills blend in either mode, and additive memory blits of pictures without
// partial alpha add the colour of their transparent pixels too; neither is
// in the scene.)
TEST(SurfaceDrawTransformTest, SurfaceAndMemoryPathsAgreeOn888)
{
    const int width = 64;
    const int height = 48;
    SurfaceDrawDisplay display(k888);
    Tern::MemoryImage memory(nullptr);
    memory.SetBits(Gradient(width, height).data(), width, height);
    auto surface = display.MakeImage(width, height, Gradient(width, height));

    auto opaque = MakeSource(8, 8, Gradient(8, 8));
    auto keyed = MakeSource(8, 8, Ball(8, true));
    auto ball = MakeSource(8, 8, Ball(8, false));

    using Step = std::function<void(Tern::Image&)>;
    const Rect all(0, 0, width, height);
    const Step steps[] = {
        [](Tern::Image& d) { d.FillRect(Rect(2, 2, 20, 10), Color(40, 80, 120), DrawMode::Normal); },
        [](Tern::Image& d) { d.FillRect(Rect(10, 5, 30, 20), Color(200, 100, 50, 100), DrawMode::Normal); },
        [](Tern::Image& d) { d.DrawLine(0.0, 40.0, 60.0, 10.0, Color(255, 255, 0), DrawMode::Normal); },
        [](Tern::Image& d) { d.DrawLine(5.0, 2.0, 25.0, 45.0, Color(128, 64, 255, 128), DrawMode::Normal); },
        [](Tern::Image& d) { d.DrawLine(2.0, 20.0, 50.0, 26.0, Color(0, 90, 40, 255), DrawMode::Additive); },
        [](Tern::Image& d) { d.DrawLine(3.0, 46.0, 60.0, 46.0, Color::White, DrawMode::Normal); },
        [&](Tern::Image& d)
        { d.Blit(opaque.get(), 5, 30, Rect(0, 0, 8, 8), Color::White, DrawMode::Normal); },
        [&](Tern::Image& d)
        { d.Blit(keyed.get(), 20, 30, Rect(0, 0, 8, 8), Color::White, DrawMode::Normal); },
        [&](Tern::Image& d) { d.Blit(ball.get(), 30, 5, Rect(0, 0, 8, 8), Color::White, DrawMode::Normal); },
        [&](Tern::Image& d)
        { d.Blit(ball.get(), 40, 20, Rect(0, 0, 8, 8), Color::White, DrawMode::Additive); },
        [&](Tern::Image& d)
        { d.Blit(opaque.get(), 50, 2, Rect(2, 2, 4, 4), Color::White, DrawMode::Additive); },
        [&](Tern::Image& d)
        {
            d.BlitStretched(ball.get(), Rect(44, 28, 16, 16), Rect(0, 0, 8, 8), all, Color::White,
                            DrawMode::Normal, true);
        },
        [&](Tern::Image& d)
        {
            d.BlitStretched(opaque.get(), Rect(36, 2, 16, 8), Rect(0, 0, 8, 4), all, Color::White,
                            DrawMode::Additive, true);
        },
        [&](Tern::Image& d)
        {
            d.BlitStretched(opaque.get(), Rect(2, 34, 12, 12), Rect(0, 0, 8, 8), all, Color::White,
                            DrawMode::Normal, false);
        },
    };
    int index = 0;
    for (const Step& step : steps)
    {
        step(memory);
        step(*surface);
        // Each step must have been drawn in the surface, not in memory.
        ASSERT_NE(nullptr, surface->mSurface) << "step " << index;
        ASSERT_EQ(nullptr, surface->mBits) << "step " << index;
        ++index;
    }

    const uint32_t* const expected = memory.GetBits();
    const uint32_t* const actual = surface->GetBits();
    int worst = 0;
    for (int i = 0; i < width * height; ++i)
    {
        for (int shift = 0; shift <= 16; shift += 8)
        {
            const int difference =
                std::abs(int((expected[i] >> shift) & 0xFF) - int((actual[i] >> shift) & 0xFF));
            worst = difference > worst ? difference : worst;
            if (difference > 2)
            {
                ADD_FAILURE() << "pixel " << i % width << "," << i / width << " memory " << std::hex
                              << expected[i] << " surface " << actual[i];
                return;
            }
        }
    }
    EXPECT_LE(worst, 2);
}

} // namespace
