// The renderer's drawing operations on the software device, read back
// from the draw surface.

#include <cmath>
#include <gtest/gtest.h>

#include "framework/graphics/Matrix3.h"
#include "framework/graphics/Point.h"
#include "framework/rasteriser/TexturedVertex.h"
#include "tests/framework/display/D3DInterfaceTestSupport.h"

namespace RendererTest
{
namespace
{

using Platform::DDrawCall;
using Tern::Color;
using Tern::DrawMode;
using Tern::MemoryImage;
using Tern::Rect;

// A different opaque colour for every pixel of a picture up to 256 x 256.
uint32_t Distinct(int x, int y)
{
    // Red holds x and green holds y, so a misplaced pixel names its source point in the failure
    // text; blue mixes both. Distinct(2, 1) is 0xFF02010B, its blue being 2 * 3 + 1 * 5 = 11.
    return 0xFF000000u | uint32_t(x & 0xFF) << 16 | uint32_t(y & 0xFF) << 8 |
           uint32_t((x * 3 + y * 5) & 0xFF);
}

const Rect kWholeScreen(0, 0, 640, 480);

// Adds an exact pixel comparison to the renderer's fixture. The expected colours come from a
// function of the position inside the area, not of the screen position.
class RendererDraw : public RendererFixture
{
protected:
    // Where the picture shows: every pixel of a w x h area at (x, y) must be
    // picture(sx, sy) for the source point the mapping gives.
    void ExpectPicture(int x, int y, int w, int h, const std::function<uint32_t(int, int)>& expected)
    {
        int wrong = 0;
        for (int py = 0; py < h; ++py)
        {
            for (int px = 0; px < w; ++px)
            {
                const uint32_t want = expected(px, py);
                const uint32_t got = Pixel(x + px, y + py);
                // Every mismatch is counted but the first five alone are printed, so a wholly
                // wrong picture doesn't flood the log; the count is checked at the end.
                if (want != got && ++wrong <= 5)
                {
                    ADD_FAILURE() << "at (" << x + px << ", " << y + py << ") " << std::hex << got << " not "
                                  << want;
                }
            }
        }
        EXPECT_EQ(0, wrong);
    }
};

TEST_F(RendererDraw, ABlitOfManyPiecesPutsEveryPixelInPlace)
{
    StartIn3D();
    // Lowered after the start, because the start sets these limits from the device. The textures
    // are laid out at the first draw, which then cuts 100 x 70 into columns of 64 and 36 and rows
    // of 64 and 6 pixels.
    Tern::gMaxTextureWidth = Tern::gMaxTextureHeight = 64;
    MemoryImage* image = MakeImage(100, 70, Distinct, Tern::TextureFlag_Keep8888);
    StartLog();
    Screen()->Blit(image, 10, 20, Rect(0, 0, 100, 70), Color::White, DrawMode::Normal);
    ASSERT_EQ(2, image->mImageTextures->mColumns);
    ASSERT_EQ(2, image->mImageTextures->mRows);
    EXPECT_EQ(4, CountCalls(DDrawCall::DrawPrimitive)) << "one strip per piece";
    ExpectPicture(10, 20, 100, 70, Distinct);
    // The picture covers x 10 to 109 and y 20 to 89; these points lie just outside its left, right
    // and bottom edges.
    EXPECT_EQ(0xFF000000u, Pixel(9, 20));
    EXPECT_EQ(0xFF000000u, Pixel(110, 89));
    EXPECT_EQ(0xFF000000u, Pixel(109, 90));
}

TEST_F(RendererDraw, SourceRectanglesAreCutToTheImage)
{
    StartIn3D();
    MemoryImage* image = MakeImage(16, 16, Distinct, Tern::TextureFlag_Keep8888);
    // From a data file: 10 columns and 5 rows before the image, 4 after.
    Screen()->Blit(image, 200, 100, Rect(-10, -5, 30, 25), Color::White, DrawMode::Normal);
    // Cutting the source on the left and top moves the target by the same amount: 200 + 10 and 100
    // + 5. The 16 x 16 texels stay at their own scale instead of being stretched over the 30 x 25
    // asked for.
    ExpectPicture(210, 105, 16, 16, Distinct);
    EXPECT_EQ(0xFF000000u, Pixel(209, 110));
    EXPECT_EQ(0xFF000000u, Pixel(215, 104));
    EXPECT_EQ(0xFF000000u, Pixel(226, 110));
    // Through a matrix the part keeps its place too.
    ClearScreen(0);
    Screen()->BlitF(image, 300.0f, 100.0f, Rect(-10, -5, 30, 25), kWholeScreen, Color::White,
                    DrawMode::Normal);
    ExpectPicture(310, 105, 16, 16, Distinct);
    // Wholly outside: nothing, and no crash.
    ClearScreen(0);
    Screen()->Blit(image, 0, 0, Rect(1000, 1000, 50, 50), Color::White, DrawMode::Normal);
    Screen()->BlitMirrored(image, 0, 0, Rect(-100, 0, 50, 50), Color::White, DrawMode::Normal);
    EXPECT_EQ(0xFF000000u, Pixel(0, 0));
}

TEST_F(RendererDraw, MirroredAndStretchedBlitsMapTheirTexels)
{
    StartIn3D();
    MemoryImage* image = MakeImage(100, 4, Distinct, Tern::TextureFlag_Keep8888);
    Screen()->BlitMirrored(image, 20, 10, Rect(0, 0, 100, 4), Color::White, DrawMode::Normal);
    // Target column 0 shows source column 99, and column 99 shows source column 0; rows keep their
    // order.
    ExpectPicture(20, 10, 100, 4, [](int x, int y) { return Distinct(99 - x, y); });
    ClearScreen(0);
    Screen()->BlitStretched(image, Rect(0, 50, 200, 8), Rect(0, 0, 100, 4), kWholeScreen, Color::White,
                            DrawMode::Normal, true);
    // At twice the size each texel fills 2 x 2 pixels, so target column 5 shows source column 2,
    // or column 97 when mirrored. The comparison is exact, so blending between neighbouring texels
    // would fail it.
    ExpectPicture(0, 50, 200, 8, [](int x, int y) { return Distinct(x / 2, y / 2); });
    ClearScreen(0);
    Screen()->BlitStretchedMirrored(image, Rect(0, 50, 200, 8), Rect(0, 0, 100, 4), kWholeScreen,
                                    Color::White, DrawMode::Normal, true);
    ExpectPicture(0, 50, 200, 8, [](int x, int y) { return Distinct(99 - x / 2, y / 2); });
}

// The same turned or centred draw in software, into a picture as big as the
// screen area compared.
class RendererMatchesSoftware : public RendererDraw
{
protected:
    // Runs the same callback on a software image and on the screen, then compares `area` alone.
    // The software image starts opaque black, so the screen must be black too: a test that calls
    // this again has to clear the screen first.
    void ExpectSameAsSoftware(const std::function<void(Tern::Image& target)>& draw, const Rect& area)
    {
        MemoryImage software(mApp.get());
        software.SetBits(std::vector<uint32_t>(640 * 480, 0xFF000000u).data(), 640, 480);
        draw(software);
        draw(*Screen());
        int wrong = 0;
        for (int y = area.mY; y < area.mY + area.mHeight; ++y)
        {
            for (int x = area.mX; x < area.mX + area.mWidth; ++x)
            {
                const uint32_t want = software.GetBits()[y * 640 + x];
                const uint32_t got = Pixel(x, y);
                int worst = 0;
                // The shifts 0, 8 and 16 cover blue, green and red; alpha is not compared. The two
                // paths round differently, so a channel may be off by up to 2.
                for (int shift = 0; shift < 24; shift += 8)
                {
                    const int d = std::abs(int((want >> shift) & 0xFF) - int((got >> shift) & 0xFF));
                    worst = d > worst ? d : worst;
                }
                if (worst > 2 && ++wrong <= 5)
                {
                    ADD_FAILURE() << "at (" << x << ", " << y << ") " << std::hex << got << " not " << want;
                }
            }
        }
        EXPECT_EQ(0, wrong);
    }
};

TEST_F(RendererMatchesSoftware, TurnedPicturesLandOnTheSamePixels)
{
    StartIn3D();
    MemoryImage* image = MakeImage(16, 12, Distinct, Tern::TextureFlag_Keep8888);
    // The arc cosine of 0 is half of pi, a quarter turn in radians.
    const double quarter = std::acos(0.0);
    // Turned about its middle and about a corner; the inner pixels must
    // match (the edges are cut by each path's own rule).
    ExpectSameAsSoftware(
        [&](Tern::Image& target)
        {
            // The point (8, 6) is the middle of the 16 x 12 picture and lands on (108, 106). After
            // a quarter turn the picture is 12 wide and 16 high, from about (102, 98) to (114,
            // 114), and the compared area lies within that.
            target.BlitRotated(image, 100.0f, 100.0f, Rect(0, 0, 16, 12), kWholeScreen, Color::White,
                               DrawMode::Normal, quarter, 8.0f, 6.0f);
        },
        Rect(103, 100, 10, 14));
    ClearScreen(0);
    ExpectSameAsSoftware(
        [&](Tern::Image& target)
        {
            // Half a turn about the top left corner throws the picture up and to the left of (300,
            // 200), so it spans about (284, 188) to (300, 200).
            target.BlitRotated(image, 300.0f, 200.0f, Rect(0, 0, 16, 12), kWholeScreen, Color::White,
                               DrawMode::Normal, 2 * quarter, 0.0f, 0.0f);
        },
        Rect(286, 190, 14, 10));
}

TEST_F(RendererMatchesSoftware, CentredMatrixDrawsLandOnTheSamePixels)
{
    StartIn3D();
    // An even and an odd width, because the middle of an odd one falls on half a texel, where the
    // two paths could round apart.
    for (int width : {16, 15})
    {
        MemoryImage* image = MakeImage(width, 10, Distinct, Tern::TextureFlag_Keep8888);
        Tern::Matrix3 matrix(true);
        matrix.Scale(2.0f, 2.0f);
        ClearScreen(0);
        // The matrix draw centres the picture on (200, 150). At double size a width of 16 spans x
        // 184 to 216 and the height y 140 to 160; the area leaves out two pixels along every edge.
        ExpectSameAsSoftware(
            [&](Tern::Image& target)
            {
                target.BlitWithMatrix(image, 200.0f, 150.0f, matrix, kWholeScreen, Color::White,
                                      DrawMode::Normal, Rect(0, 0, width, 10), false);
            },
            Rect(200 - width + 2, 142, 2 * width - 4, 16));
    }
}

TEST_F(RendererDraw, TriangleListsGoOutInBatchesOfAHundred)
{
    StartIn3D();
    MemoryImage* image = MakeImage(8, 8, [](int, int) { return 0xFFFFFFFFu; });
    std::vector<Tern::TexturedVertex> triangles;
    // Lays the triangles out in ten rows of 25, ten pixels apart and eight wide, so none touches
    // its neighbour. Only the first one has a vertex with a colour of its own.
    for (int i = 0; i < 250; ++i)
    {
        const float x = float(i % 25) * 10.0f;
        const float y = float(i / 25) * 10.0f;
        triangles.push_back({x, y, 0.0f, 0.0f, 0u});
        triangles.push_back({x + 8.0f, y, 1.0f, 0.0f, 0u});
        triangles.push_back({x, y + 8.0f, 0.0f, 1.0f, i == 0 ? 0xFF00FF00u : 0u});
    }
    // 250 triangles go out as 100, 100 and 50. Exactly 200 must make two calls, with no empty
    // third one.
    const struct
    {
        int count;
        int calls;
    } cases[] = {{250, 3}, {200, 2}, {1, 1}};
    // The screen is not cleared between the cases, so the last one, with a single triangle, leaves
    // the second triangle in place for the pixel check below.
    for (const auto& c : cases)
    {
        StartLog();
        Screen()->BlitTriangles(image, triangles.data(), c.count, kWholeScreen, Color(255, 0, 0),
                                DrawMode::Normal, 0.0f, 0.0f, false);
        EXPECT_EQ(c.calls, CountCalls(DDrawCall::DrawPrimitive)) << c.count;
    }
    // A vertex without a colour takes the call's; one with a colour keeps it.
    EXPECT_EQ(0xFFFF0000u, Pixel(11, 1));
    // This point is near the green corner at (0, 8). The call's colour is pure red, so any green
    // here must come from the vertex.
    EXPECT_NE(0u, Pixel(1, 6) & 0x0000FF00u);
}

TEST_F(RendererDraw, ATriangleOverTwoPiecesIsDrawnOnBoth)
{
    StartIn3D();
    Tern::gMaxTextureWidth = Tern::gMaxTextureHeight = 64;
    MemoryImage* image = MakeImage(128, 32, Distinct, Tern::TextureFlag_Keep8888);
    // The whole picture as two triangles, one texel per pixel.
    const Tern::TexturedVertex quad[6] = {
        {0.0f, 0.0f, 0.0f, 0.0f, 0u},   {128.0f, 0.0f, 1.0f, 0.0f, 0u},  {0.0f, 32.0f, 0.0f, 1.0f, 0u},
        {128.0f, 0.0f, 1.0f, 0.0f, 0u}, {128.0f, 32.0f, 1.0f, 1.0f, 0u}, {0.0f, 32.0f, 0.0f, 1.0f, 0u},
    };
    StartLog();
    // Direct3D 7 puts pixel centres on whole coordinates. The shift by half a pixel makes each
    // pixel sample the middle of its texel; without it the samples would fall on texel borders and
    // the exact comparison could fail.
    Screen()->BlitTriangles(image, quad, 2, kWholeScreen, Color::White, DrawMode::Normal, -0.5f, -0.5f,
                            false);
    // Both triangles cross the seam between the pieces at x = 64, so each is cut in two: 2 * 2
    // calls.
    EXPECT_EQ(4, CountCalls(DDrawCall::DrawPrimitive)) << "each triangle as one fan per piece";
    ExpectPicture(0, 0, 128, 32, Distinct);
}

TEST_F(RendererDraw, ShapesCoverTheirPixels)
{
    StartIn3D();
    ClearScreen(0xFF102030u);
    Screen()->FillRect(Rect(2, 3, 4, 5), Color(200, 0, 0), DrawMode::Normal);
    // The compared area is one pixel larger than the rectangle on every side, which also catches a
    // shape that spills over.
    ExpectPicture(1, 2, 6, 7,
                  [](int x, int y)
                  { return x >= 1 && x < 5 && y >= 1 && y < 6 ? 0xFFC80000u : 0xFF102030u; });
    Screen()->FillRect(Rect(2, 3, 1, 1), Color(100, 10, 10), DrawMode::Additive);
    // Red is 200 + 100 and stops at 255; green and blue are 0 + 10.
    EXPECT_EQ(0xFFFF0A0Au, Pixel(2, 3));
    Screen()->FillRect(Rect(20, 3, 1, 1), Color(0, 0, 0, 128), DrawMode::Normal);
    EXPECT_EQ(0xFF081018u, Pixel(20, 3)) << "half the background through";

    ClearScreen(0);
    Screen()->DrawLine(0.0, 0.0, 10.0, 0.0, Color::White, DrawMode::Normal);
    // A line includes its end point: x 0 to 10 makes eleven pixels. The second row shows that it
    // is one pixel thick.
    ExpectPicture(0, 0, 12, 2, [](int x, int y) { return y == 0 && x <= 10 ? 0xFFFFFFFFu : 0xFF000000u; });

    ClearScreen(0);
    const Tern::Point square[4] = {Tern::Point(0, 0), Tern::Point(10, 0), Tern::Point(10, 10),
                                   Tern::Point(0, 10)};
    EXPECT_TRUE(Screen()->FillPolygon(square, 2, kWholeScreen, Color::White, DrawMode::Normal, 0, 0, false));
    EXPECT_EQ(0xFF000000u, Pixel(5, 5)) << "two points draw nothing";
    Screen()->FillPolygon(square, 4, Rect(100, 100, 5, 5), Color::White, DrawMode::Normal, 100, 100, false);
    // The 10 x 10 square is moved by (100, 100) before the clip is applied, so the clip is in
    // screen coordinates and leaves 5 x 5 pixels.
    ExpectPicture(100, 100, 7, 7, [](int x, int y) { return x < 5 && y < 5 ? 0xFFFFFFFFu : 0xFF000000u; });
}

// On 565 an opaque shape stores the pixel an opaque 2D fill stores (the
// channel plus one, scaled over 256), not the device's plain truncation;
// blended shapes keep the device's own rule.
TEST_F(RendererDraw, OpaqueShapesOn16BitsStoreWhatA2DFillStores)
{
    StartIn3D(16);
    // For 200 the fill rule gives 201 * 31 / 256 = 24 and 201 * 63 / 256 = 49, which is 0xC638.
    // Truncation gives 200 / 8 = 25 and 200 / 4 = 50, which is 0xCE59.
    const struct
    {
        Color color;
        DrawMode mode;
        uint32_t raw;
    } cases[] = {
        {Color(200, 200, 200), DrawMode::Normal, 0xC638u},
        {Color(28, 32, 44), DrawMode::Normal, 0x1905u},
        {Color(255, 255, 255), DrawMode::Normal, 0xFFFFu},
        {Color(200, 200, 200), DrawMode::Additive, 0xCE59u},
    };
    const Tern::Point square[4] = {Tern::Point(0, 0), Tern::Point(4, 0), Tern::Point(4, 4),
                                   Tern::Point(0, 4)};
    for (const auto& c : cases)
    {
        // On black an additive draw yields the colour itself, so the additive case differs from
        // the normal one by its rounding alone.
        ClearScreen(0);
        Screen()->FillRect(Rect(0, 0, 2, 2), c.color, c.mode);
        Screen()->DrawLine(0.0, 10.0, 4.0, 10.0, c.color, c.mode);
        Screen()->FillPolygon(square, 4, kWholeScreen, c.color, c.mode, 20, 20, false);
        const auto raw = [&](int x, int y) { return DisplayTest::ReadPixel(Display().mDrawSurface, x, y); };
        EXPECT_EQ(c.raw, raw(1, 1)) << std::hex << c.raw << " fill";
        EXPECT_EQ(c.raw, raw(2, 10)) << std::hex << c.raw << " line";
        EXPECT_EQ(c.raw, raw(22, 22)) << std::hex << c.raw << " polygon";
    }
}

TEST_F(RendererDraw, BlitFIsCutByItsClipOnly)
{
    StartIn3D();
    MemoryImage* image = MakeImage(8, 8, Distinct, Tern::TextureFlag_Keep8888);
    StartLog();
    Screen()->BlitF(image, 5.0f, 5.0f, Rect(0, 0, 8, 8), Rect(0, 0, 640, 480), Color::White,
                    DrawMode::Normal);
    ExpectPicture(5, 5, 8, 8, Distinct);
    ClearScreen(0);
    Screen()->BlitF(image, 5.0f, 5.0f, Rect(0, 0, 8, 8), Rect(0, 0, 8, 8), Color::White, DrawMode::Normal);
    // The clip ends at 8 and the picture starts at 5, which leaves three columns and three rows.
    ExpectPicture(5, 5, 3, 3, Distinct);
    EXPECT_EQ(0xFF000000u, Pixel(8, 8));
    ClearScreen(0);
    StartLog();
    Screen()->BlitF(image, 50.0f, 50.0f, Rect(0, 0, 8, 8), Rect(0, 0, 8, 8), Color::White, DrawMode::Normal);
    // The picture starts at 50, past the clip's end at 8, so it is dropped before any call reaches
    // the device.
    EXPECT_EQ(0, CountCalls(DDrawCall::DrawPrimitive));
}

} // namespace
} // namespace RendererTest
