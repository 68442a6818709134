#include <gtest/gtest.h>
#include <memory>
#include <vector>

#include "framework/graphics/DDImage.h"
#include "framework/graphics/SurfaceDraw.h"
#include "tests/framework/graphics/SurfaceDrawSupport.h"

namespace
{

using SurfaceDrawTest::k888;
using SurfaceDrawTest::SurfaceDrawDisplay;
using Tern::Color;
using Tern::DrawMode;
using Tern::SurfaceDraw::ChooseRoute;
using Tern::SurfaceDraw::FindWriter;
using Tern::SurfaceDraw::Op;
using Tern::SurfaceDraw::Route;
using Tern::SurfaceDraw::RuleOf;
using Tern::SurfaceDraw::SourceForm;

const Op kOps[] = {Op::FillPolygon,
                   Op::FillRect,
                   Op::DrawLine,
                   Op::Blit,
                   Op::BlitMirrored,
                   Op::BlitF,
                   Op::BlitRotated,
                   Op::BlitStretchedFast,
                   Op::BlitStretchedSmooth,
                   Op::BlitStretchedMirrored,
                   Op::BlitWithMatrix,
                   Op::BlitTriangles};

const uint32_t kOpaque = 0xFF336699u;
const uint32_t kClear = 0x00000000u;

TEST(SurfaceDrawRouteTable, OneRowPerOperationInOrder)
{
    ASSERT_EQ(sizeof(kOps) / sizeof(kOps[0]), size_t(Op::Count));
    for (Op op : kOps)
    {
        EXPECT_EQ(RuleOf(op).op, op) << int(op);
        // Every operation that can draw in memory names how.
        EXPECT_EQ(RuleOf(op).fallback == Tern::SurfaceDraw::Fallback::Nothing,
                  RuleOf(op).drawInMemory == nullptr)
            << int(op);
    }
}

// The picture each case routes, set up as the case says.
enum Picture
{
    Plain,        // opaque pixels in memory
    CornerKeyed,  // a transparent corner, keyed from the corner
    Keyed,        // transparent pixels
    KeptInMemory, // opaque, but kept in memory
    NoSoftware,   // opaque, with a surface that may not be drawn in software
    CursorArea3D, // the display's cursor save area while the display is in 3D
    Plain3D,      // opaque, while the display is in 3D
};

struct RouteCase
{
    Picture picture;
    Op op;
    Route expected;
};

std::unique_ptr<Tern::DDImage> MakePicture(SurfaceDrawDisplay& display, Picture picture)
{
    const bool keyed = picture == CornerKeyed || picture == Keyed;
    std::vector<uint32_t> pixels(16, kOpaque);
    if (keyed)
    {
        pixels[0] = kClear;
    }
    std::unique_ptr<Tern::DDImage> image = display.MakeImage(4, 4, pixels);
    // Lines do not scan: the flags are known before the route is asked.
    image->ScanAlpha();
    image->mKeyFromCorner = picture == CornerKeyed;
    image->mKeepInMemory = picture == KeptInMemory;
    if (picture == NoSoftware)
    {
        EXPECT_TRUE(image->GenerateSurface());
        image->mNoSoftwareAccess = true;
    }
    return image;
}

TEST(SurfaceDrawRouteTable, EachOperationFollowsItsOwnRow)
{
    const RouteCase cases[] = {
        {Plain, Op::FillRect, Route::SurfaceWriter},
        {Plain, Op::BlitWithMatrix, Route::SurfaceWriter},
        {Plain, Op::FillPolygon, Route::Nothing},
        // A corner key survives fills, blits and fast stretches, not lines
        // or smooth stretches.
        {CornerKeyed, Op::FillRect, Route::SurfaceWriter},
        {CornerKeyed, Op::Blit, Route::SurfaceWriter},
        {CornerKeyed, Op::BlitStretchedFast, Route::SurfaceWriter},
        {CornerKeyed, Op::DrawLine, Route::Memory},
        {CornerKeyed, Op::BlitStretchedSmooth, Route::Memory},
        // Other keys go to memory, except for the rasteriser's draws.
        {Keyed, Op::Blit, Route::Memory},
        {Keyed, Op::BlitWithMatrix, Route::SurfaceWriter},
        {KeptInMemory, Op::BlitTriangles, Route::Memory},
        {KeptInMemory, Op::BlitMirrored, Route::Memory},
        // Only the rotations refuse a surface that may not be drawn in
        // software before looking further.
        {NoSoftware, Op::BlitRotated, Route::Nothing},
        {NoSoftware, Op::BlitF, Route::Nothing},
        {NoSoftware, Op::FillRect, Route::SurfaceWriter},
        // A 3D display keeps software away, except from the cursor areas'
        // blits and the rasteriser's draws.
        {Plain3D, Op::FillRect, Route::Memory},
        {Plain3D, Op::BlitWithMatrix, Route::SurfaceWriter},
        {CursorArea3D, Op::Blit, Route::SurfaceWriter},
        {CursorArea3D, Op::BlitMirrored, Route::SurfaceWriter},
        // Elsewhere they fall back to their pixels, read back.
        {CursorArea3D, Op::FillRect, Route::Memory},
    };
    for (const RouteCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "picture " << c.picture << ", operation " << int(c.op));
        SurfaceDrawDisplay display(k888);
        const bool threeD = c.picture == Plain3D || c.picture == CursorArea3D;
        std::unique_ptr<Tern::DDImage> made;
        Tern::DDImage* image = nullptr;
        if (c.picture == CursorArea3D)
        {
            image = display.Get()->mOldCursorAreaImage;
        }
        else
        {
            made = MakePicture(display, c.picture);
            image = made.get();
        }
        ASSERT_NE(nullptr, image);
        display.Get()->mIs3D = threeD;
        EXPECT_EQ(c.expected, ChooseRoute(*image, c.op, nullptr, DrawMode::Normal, Color::White));
        display.Get()->mIs3D = false;
    }
}

TEST(SurfaceDrawRouteTable, TheScreenUnder3DCopiesOnlyPlainSurfacePictures)
{
    SurfaceDrawDisplay display(k888);
    Tern::DDInterface* const d = display.Get();
    Tern::DDImage screen(d);
    screen.SetSurface(d->mDrawSurface);
    std::unique_ptr<Tern::DDImage> picture = display.MakeImage(4, 4, kOpaque);
    ASSERT_TRUE(picture->GenerateSurface());
    std::unique_ptr<Tern::DDImage> inMemory = display.MakeImage(4, 4, kOpaque);
    d->mIs3D = true;

    struct Case
    {
        Op op;
        Tern::Image* source;
        DrawMode mode;
        Color color;
        Route expected;
    };
    const Case cases[] = {
        {Op::Blit, picture.get(), DrawMode::Normal, Color::White, Route::DirectDrawCopy},
        {Op::Blit, picture.get(), DrawMode::Additive, Color::White, Route::Direct3D},
        {Op::Blit, picture.get(), DrawMode::Normal, Color(255, 0, 0), Route::Direct3D},
        {Op::Blit, inMemory.get(), DrawMode::Normal, Color::White, Route::Direct3D},
        {Op::BlitMirrored, picture.get(), DrawMode::Normal, Color::White, Route::Direct3D},
        {Op::FillPolygon, nullptr, DrawMode::Normal, Color::White, Route::Direct3D},
        {Op::BlitWithMatrix, picture.get(), DrawMode::Normal, Color::White, Route::Direct3D},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.expected, ChooseRoute(screen, c.op, c.source, c.mode, c.color)) << int(c.op);
    }
    d->mIs3D = false;
}

TEST(SurfaceDrawWriterTable, FormsAndModesPickTheirWriters)
{
    // Blits tell five source forms apart; keyed and translucent pictures
    // share the alpha runs.
    const SourceForm blitForms[] = {SourceForm::Volatile, SourceForm::Translucent, SourceForm::Surface,
                                    SourceForm::Opaque};
    for (size_t i = 0; i < 4; ++i)
    {
        ASSERT_NE(nullptr, FindWriter(Op::Blit, DrawMode::Normal, blitForms[i]));
        for (size_t j = 0; j < i; ++j)
        {
            EXPECT_NE(FindWriter(Op::Blit, DrawMode::Normal, blitForms[i]),
                      FindWriter(Op::Blit, DrawMode::Normal, blitForms[j]));
        }
    }
    EXPECT_EQ(FindWriter(Op::Blit, DrawMode::Normal, SourceForm::Keyed),
              FindWriter(Op::Blit, DrawMode::Normal, SourceForm::Translucent));

    struct Case
    {
        Op op;
        DrawMode mode;
        SourceForm form;
        bool found;
    };
    const Case cases[] = {
        {Op::Blit, DrawMode::Additive, SourceForm::Any, true},
        {Op::Blit, DrawMode::Additive, SourceForm::Opaque, false},
        {Op::Blit, DrawMode::Normal, SourceForm::Unusable, false},
        {Op::BlitStretchedFast, DrawMode::Additive, SourceForm::Surface, false},
        {Op::BlitWithMatrix, static_cast<DrawMode>(2), SourceForm::Any, true},
        {Op::BlitRotated, static_cast<DrawMode>(2), SourceForm::Any, false},
        {Op::FillPolygon, DrawMode::Normal, SourceForm::Any, false},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.found, FindWriter(c.op, c.mode, c.form) != nullptr) << int(c.op) << " " << int(c.form);
    }
}

} // namespace
