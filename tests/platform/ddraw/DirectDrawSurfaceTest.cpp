/*
 * Checks blits, colour fills, colour keys, locks and device contexts of surfaces by reading pixels
 * back and comparing result codes. The geometry tests share one path: paint the source with
 * Pattern, whose values encode their position, flood the destination with kUntouched, blit, then
 * compare the pixels with what a small function per case expects. A wrong mapping and a stray
 * write therefore both show up. Locks, contexts, keys and clippers are state held by a surface, so
 * in those tests the order of the calls is part of what is checked.
 */
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "platform/gdi/Gdi.h"
#include "tests/platform/ddraw/DDrawTestSupport.h"

namespace
{

using DDrawTest::DDrawFixture;
using DDrawTest::FillSolid;
using DDrawTest::FillSurface;
using DDrawTest::OffscreenDesc;
using DDrawTest::ReadPixel;
using DDrawTest::Ref;

// Cannot be mistaken for a copied pixel: the high byte of a Pattern value runs from 1 to 4, here
// it is 0x5A. The value also fits in 15 bits, so it can be written at the smallest depth used.
constexpr uint32_t kUntouched = 0x5A5A;

// Source pixel (x, y) of the 4 x 4 pattern: distinct in the low 16 bits, so
// the same picture works at every depth.
uint32_t Pattern(int x, int y)
{
    // The row goes in the high byte and the column in the low one, both plus one so that no pixel
    // is zero. A wrong value in a failure can be read back: 0x0203 came from column 2, row 1.
    return 0x0100u * static_cast<uint32_t>(y + 1) + static_cast<uint32_t>(x + 1);
}

// One blit from a 4 x 4 source to an 8 x 8 destination, with a function that works out the
// expected picture independently of the blitter.
struct BltCase
{
    const char* name;
    // Both rectangles are half-open, as in Win32: right and bottom lie just outside.
    RECT dest;
    RECT source;
    // Added to DDBLT_WAIT. The mirror effects in ddfx count only when DDBLT_DDFX is set here, so
    // the two are given together.
    DWORD flags;
    DWORD ddfx;
    // The source pixel expected at destination (x, y), or false for untouched.
    std::function<bool(int x, int y, int* sx, int* sy)> expect;
};

// The fixture supplies the DirectDraw object, the scripted hardware and MakeSurface; this class
// adds the table-driven blit check.
class DirectDrawSurface : public DDrawFixture
{
protected:
    // Every pixel of an 8 x 8 destination against the case's expectation.
    void CheckBlt(const BltCase& c, const DDPIXELFORMAT& format)
    {
        // The ASSERT below leaves only this helper, not the test, so later cases still run. The
        // trace tells which case a failure belongs to.
        SCOPED_TRACE(c.name);
        Ref<IDirectDrawSurface7> source(MakeSurface(OffscreenDesc(4, 4, format)));
        Ref<IDirectDrawSurface7> dest(MakeSurface(OffscreenDesc(8, 8, format)));
        FillSurface(source.Get(), Pattern);
        FillSolid(dest.Get(), kUntouched);
        // The effects are passed in plain copies too, where the flags do not ask for them. The
        // size must be filled in, as for other DirectDraw structures.
        DDBLTFX fx = {};
        fx.dwSize = sizeof(fx);
        fx.dwDDFX = c.ddfx;
        // Blt takes pointers to non-const rectangles and the case is const, hence the copies.
        RECT destRect = c.dest;
        RECT sourceRect = c.source;
        ASSERT_EQ(DD_OK, dest->Blt(&destRect, source.Get(), &sourceRect, DDBLT_WAIT | c.flags, &fx));
        // The scan covers the whole destination, not just the target rectangle, so that a write
        // one pixel too far fails as well.
        for (int y = 0; y < 8; ++y)
        {
            for (int x = 0; x < 8; ++x)
            {
                int sx = 0;
                int sy = 0;
                // When expect returns false, the coordinates it wrote are ignored, which is why
                // the functions may compute them before testing the range.
                const uint32_t want = c.expect(x, y, &sx, &sy) ? Pattern(sx, sy) : kUntouched;
                EXPECT_EQ(want, ReadPixel(dest.Get(), x, y)) << "at " << x << "," << y;
            }
        }
    }
};

// Right and bottom are excluded: {2, 3, 5, 5} holds columns 2 to 4 and rows 3 and 4, six pixels,
// as many as the source {1, 0, 4, 2} of the copy case.
bool Inside(int x, int y, const RECT& r)
{
    return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

TEST_F(DirectDrawSurface, BltCopiesStretchesAndMirrorsAtEveryDepth)
{
    // The rectangles sit away from the origin in several cases, so that mixing up source and
    // destination offsets changes the picture.
    const std::vector<BltCase> cases = {
        {"copy",
         {2, 3, 5, 5},
         {1, 0, 4, 2},
         0,
         0,
         [](int x, int y, int* sx, int* sy)
         {
             *sx = x - 2 + 1;
             *sy = y - 3;
             // Column 2 shows source column 1 and column 4 shows 3; row 3 shows source row 0.
             return Inside(x, y, {2, 3, 5, 5});
         }},
        // Two columns onto four: each is sampled twice, 0, 0, 1, 1.
        {"stretch",
         {0, 0, 4, 2},
         {0, 0, 2, 1},
         0,
         0,
         [](int x, int y, int* sx, int* sy)
         {
             *sx = x / 2;
             *sy = 0;
             return Inside(x, y, {0, 0, 4, 2});
         }},
        {"shrink",
         {1, 1, 3, 3},
         {0, 0, 4, 4},
         0,
         0,
         [](int x, int y, int* sx, int* sy)
         {
             *sx = (x - 1) * 2;
             *sy = (y - 1) * 2;
             // Four columns onto two take the first of each pair, with no averaging: destination
             // column 1 shows source 0 and column 2 shows source 2.
             return Inside(x, y, {1, 1, 3, 3});
         }},
        {"mirror left-right",
         {0, 0, 3, 1},
         {0, 0, 3, 1},
         DDBLT_DDFX,
         DDBLTFX_MIRRORLEFTRIGHT,
         [](int x, int y, int* sx, int* sy)
         {
             *sx = 2 - x;
             *sy = 0;
             // Destination columns 0, 1, 2 show source columns 2, 1, 0. The odd width leaves the
             // middle column in place, which catches a mirror that is off by one.
             return Inside(x, y, {0, 0, 3, 1});
         }},
        {"mirror up-down",
         {4, 4, 6, 7},
         {0, 0, 2, 3},
         DDBLT_DDFX,
         DDBLTFX_MIRRORUPDOWN,
         [](int x, int y, int* sx, int* sy)
         {
             *sx = x - 4;
             *sy = 2 - (y - 4);
             // The mirroring is relative to the rectangle, not to the surface: row 4 shows source
             // row 2 and row 6 shows row 0, while the columns keep their order.
             return Inside(x, y, {4, 4, 6, 7});
         }},
    };
    // Covers pixels of 4, 2 and 3 bytes. The 3-byte format matters because its pixels cannot be
    // moved as one machine word.
    const DDPIXELFORMAT formats[] = {Platform::MakeFormatX8R8G8B8(), Platform::MakeFormatR5G6B5(),
                                     Platform::MakeFormatX1R5G5B5(), Platform::MakeFormatR8G8B8()};
    for (const DDPIXELFORMAT& format : formats)
    {
        SCOPED_TRACE(testing::Message() << format.dwRGBBitCount << " bits");
        for (const BltCase& c : cases)
        {
            CheckBlt(c, format);
        }
    }
}

// Pixel 0 of a 2 x 1 source matches the key and pixel 1 differs from it in the lowest blue bit
// only, so a comparison that is too loose fails as much as one that is too strict.
TEST_F(DirectDrawSurface, SourceColourKeyComparesTheColourBitsOnly)
{
    struct KeyCase
    {
        DDPIXELFORMAT format;
        uint32_t key;
        uint32_t keyedPixel;
        uint32_t opaquePixel;
    };
    const KeyCase cases[] = {
        // The unused top byte differs from the key's: still transparent.
        {Platform::MakeFormatX8R8G8B8(), 0x00FF00FF, 0xAAFF00FF, 0x00FF00FE},
        {Platform::MakeFormatR5G6B5(), 0xF81F, 0xF81F, 0xF81E},
        // 555 has a spare top bit: it does not count.
        {Platform::MakeFormatX1R5G5B5(), 0x7C1F, 0xFC1F, 0x7C1E},
    };
    for (const KeyCase& c : cases)
    {
        // Two of the formats have 16 bits, so the red mask is printed to tell them apart.
        SCOPED_TRACE(testing::Message()
                     << c.format.dwRGBBitCount << " bits, mask 0x" << std::hex << c.format.dwRBitMask);
        Ref<IDirectDrawSurface7> source(MakeSurface(OffscreenDesc(2, 1, c.format)));
        Ref<IDirectDrawSurface7> dest(MakeSurface(OffscreenDesc(2, 1, c.format)));
        FillSurface(source.Get(), [&c](int x, int) { return x == 0 ? c.keyedPixel : c.opaquePixel; });
        FillSolid(dest.Get(), 0x1234);

        // Asking for a keyed blit without a key is an error and not a plain copy.
        EXPECT_EQ(DDERR_NOCOLORKEY,
                  dest->Blt(nullptr, source.Get(), nullptr, DDBLT_WAIT | DDBLT_KEYSRC, nullptr))
            << "no key set yet";
        // A key is a range from low to high; equal ends make it a single colour.
        DDCOLORKEY key = {c.key, c.key};
        ASSERT_EQ(DD_OK, source->SetColorKey(DDCKEY_SRCBLT, &key));
        ASSERT_EQ(DD_OK, dest->Blt(nullptr, source.Get(), nullptr, DDBLT_WAIT | DDBLT_KEYSRC, nullptr));
        // The keyed pixel leaves the destination's 0x1234 in place; its neighbour is copied.
        EXPECT_EQ(0x1234u, ReadPixel(dest.Get(), 0, 0));
        EXPECT_EQ(c.opaquePixel, ReadPixel(dest.Get(), 1, 0));

        // Without the key flag everything is copied.
        ASSERT_EQ(DD_OK, dest->Blt(nullptr, source.Get(), nullptr, DDBLT_WAIT, nullptr));
        // The copy keeps the unused bits too: at 32 bits the whole 0xAAFF00FF arrives, although
        // the key ignored its top byte.
        EXPECT_EQ(c.keyedPixel, ReadPixel(dest.Get(), 0, 0));

        // An override key from the effects replaces the surface's.
        FillSolid(dest.Get(), 0x1234);
        DDBLTFX fx = {};
        fx.dwSize = sizeof(fx);
        // The override names the other pixel, so the roles swap: pixel 0, which the surface's own
        // key would drop, is now copied, and pixel 1 is skipped.
        fx.ddckSrcColorkey = {c.opaquePixel, c.opaquePixel};
        ASSERT_EQ(DD_OK, dest->Blt(nullptr, source.Get(), nullptr, DDBLT_WAIT | DDBLT_KEYSRCOVERRIDE, &fx));
        EXPECT_EQ(c.keyedPixel, ReadPixel(dest.Get(), 0, 0));
        EXPECT_EQ(0x1234u, ReadPixel(dest.Get(), 1, 0));

        // The description reports the key; removing it stops keyed blits.
        DDSURFACEDESC2 desc = {};
        desc.dwSize = sizeof(desc);
        ASSERT_EQ(DD_OK, source->GetSurfaceDesc(&desc));
        EXPECT_NE(0u, desc.dwFlags & DDSD_CKSRCBLT);
        EXPECT_EQ(c.key, desc.ddckCKSrcBlt.dwColorSpaceLowValue);
        // A null key removes the one that was set, and the keyed blit is refused again as at the
        // start.
        ASSERT_EQ(DD_OK, source->SetColorKey(DDCKEY_SRCBLT, nullptr));
        EXPECT_EQ(DDERR_NOCOLORKEY,
                  dest->Blt(nullptr, source.Get(), nullptr, DDBLT_WAIT | DDBLT_KEYSRC, nullptr));
    }
}

TEST_F(DirectDrawSurface, RectanglesOutsideTheSurfacesFailAndWriteNothing)
{
    Ref<IDirectDrawSurface7> source(MakeSurface(OffscreenDesc(4, 4)));
    Ref<IDirectDrawSurface7> dest(MakeSurface(OffscreenDesc(8, 8)));
    FillSurface(source.Get(), Pattern);
    // Three rules are pinned down: a rectangle outside its surface or inverted is refused, an
    // empty one succeeds and draws nothing, and emptiness counts before position, since {20, 20,
    // 20, 20} is accepted on an 8 x 8 surface. In the extreme cases right minus left is
    // 4294967295, which would wrap to -1 in 32-bit signed arithmetic.
    const struct
    {
        const char* name;
        RECT dest;
        RECT source;
        HRESULT result;
    } cases[] = {
        // The cursor's save relies on this: a source reaching past its
        // surface is refused whole, so the retry can cut it.
        {"source past the right edge", {0, 0, 3, 3}, {2, 0, 5, 3}, DDERR_INVALIDRECT},
        {"source above the top", {0, 0, 3, 3}, {0, -1, 3, 2}, DDERR_INVALIDRECT},
        {"destination past the bottom, no clipper", {0, 6, 4, 10}, {0, 0, 4, 4}, DDERR_INVALIDRECT},
        {"inverted destination", {4, 4, 2, 6}, {0, 0, 2, 2}, DDERR_INVALIDRECT},
        {"empty destination", {3, 3, 3, 5}, {0, 0, 2, 2}, DD_OK},
        {"empty source", {0, 0, 2, 2}, {1, 1, 1, 1}, DD_OK},
        {"empty and outside", {20, 20, 20, 20}, {0, 0, 0, 0}, DD_OK},
        {"source wider than 32 bits", {0, 0, 2, 2}, {INT32_MIN, 0, INT32_MAX, 2}, DDERR_INVALIDRECT},
        {"destination wider than 32 bits", {INT32_MIN, 0, INT32_MAX, 2}, {0, 0, 2, 2}, DDERR_INVALIDRECT},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Refilled per case, so that a stray write is blamed on the case that made it.
        FillSolid(dest.Get(), kUntouched);
        RECT destRect = c.dest;
        RECT sourceRect = c.source;
        EXPECT_EQ(c.result, dest->Blt(&destRect, source.Get(), &sourceRect, DDBLT_WAIT, nullptr));
        for (int y = 0; y < 8; ++y)
        {
            for (int x = 0; x < 8; ++x)
            {
                // Successful cases are checked like the refused ones, because an empty blit must
                // not write either. ASSERT ends the test at the first wrong pixel instead of
                // reporting up to 64.
                ASSERT_EQ(kUntouched, ReadPixel(dest.Get(), x, y)) << "at " << x << "," << y;
            }
        }
    }

    // Blt does not convert between formats: a source of another depth is refused. So are a null
    // source without a colour fill and an effects flag without effects.
    Ref<IDirectDrawSurface7> other(MakeSurface(OffscreenDesc(4, 4, Platform::MakeFormatR5G6B5())));
    EXPECT_EQ(DDERR_INVALIDPIXELFORMAT, dest->Blt(nullptr, other.Get(), nullptr, DDBLT_WAIT, nullptr));
    EXPECT_EQ(DDERR_INVALIDPARAMS, dest->Blt(nullptr, nullptr, nullptr, DDBLT_WAIT, nullptr));
    EXPECT_EQ(DDERR_INVALIDPARAMS,
              dest->Blt(nullptr, source.Get(), nullptr, DDBLT_WAIT | DDBLT_DDFX, nullptr));
}

TEST_F(DirectDrawSurface, AClipperCutsTheDestinationToTheSurface)
{
    Ref<IDirectDrawSurface7> source(MakeSurface(OffscreenDesc(4, 4)));
    Ref<IDirectDrawSurface7> dest(MakeSurface(OffscreenDesc(8, 8)));
    FillSurface(source.Get(), Pattern);
    Ref<IDirectDrawClipper> clipper;
    ASSERT_EQ(DD_OK, mDirectDraw->CreateClipper(0, clipper.Out(), nullptr));
    // The clipper has neither a window nor a clip list, so only the surface's own bounds limit the
    // drawing.
    ASSERT_EQ(DD_OK, dest->SetClipper(clipper.Get()));

    const struct
    {
        const char* name;
        RECT dest;
        RECT source;
        std::function<bool(int x, int y, int* sx, int* sy)> expect;
    } cases[] = {
        {"hanging off the top left",
         {-2, -1, 2, 3},
         {0, 0, 4, 4},
         [](int x, int y, int* sx, int* sy)
         {
             *sx = x + 2;
             *sy = y + 1;
             // Cutting two columns and one row off the destination must skip the same amount of
             // source: pixel (0, 0) shows source (2, 1).
             return x < 2 && y < 3;
         }},
        {"hanging off the bottom right",
         {6, 5, 10, 9},
         {0, 0, 4, 4},
         [](int x, int y, int* sx, int* sy)
         {
             *sx = x - 6;
             *sy = y - 5;
             // Here only the far end is cut, so the source still starts at (0, 0); columns 6 and 7
             // and rows 5 to 7 are drawn.
             return x >= 6 && y >= 5;
         }},
        // A stretch keeps its mapping when cut: column 7 shows source 1.
        {"stretched and cut",
         {4, 0, 12, 2},
         {0, 0, 4, 1},
         [](int x, int y, int* sx, int* sy)
         {
             *sx = (x - 4) / 2;
             *sy = 0;
             // The scale comes from the full rectangle, 8 columns for 4. Scaling the source onto
             // the 4 visible columns instead would show source 3 in column 7.
             return x >= 4 && y < 2;
         }},
        {"wholly outside", {8, 8, 12, 12}, {0, 0, 4, 4}, [](int, int, int*, int*) { return false; }},
        // Sizes past 32 bits: the middle of the source lands on the surface.
        {"absurdly large",
         {INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX},
         {0, 0, 4, 4},
         [](int, int, int* sx, int* sy)
         {
             *sx = 2;
             *sy = 2;
             // Column 0 lies 2147483648 into a width of 4294967295; times 4 source columns and
             // divided by the width this gives 2. The product needs more than 32 bits, and the 8
             // visible columns are too few to reach another source pixel.
             return true;
         }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        FillSolid(dest.Get(), kUntouched);
        RECT destRect = c.dest;
        RECT sourceRect = c.source;
        ASSERT_EQ(DD_OK, dest->Blt(&destRect, source.Get(), &sourceRect, DDBLT_WAIT, nullptr));
        for (int y = 0; y < 8; ++y)
        {
            for (int x = 0; x < 8; ++x)
            {
                int sx = 0;
                int sy = 0;
                const uint32_t want = c.expect(x, y, &sx, &sy) ? Pattern(sx, sy) : kUntouched;
                ASSERT_EQ(want, ReadPixel(dest.Get(), x, y)) << "at " << x << "," << y;
            }
        }
    }
}

TEST_F(DirectDrawSurface, OverlappingBltWithinOneSurfaceReadsTheOldPixels)
{
    Ref<IDirectDrawSurface7> surface(MakeSurface(OffscreenDesc(4, 4)));
    FillSurface(surface.Get(), Pattern);
    // The target lies one pixel down and right of the source. A plain forward copy would overwrite
    // (1, 1) before reading it, and (2, 2) would end up with 0x0101 instead of 0x0202.
    RECT destRect = {1, 1, 4, 4};
    RECT sourceRect = {0, 0, 3, 3};
    ASSERT_EQ(DD_OK, surface->Blt(&destRect, surface.Get(), &sourceRect, DDBLT_WAIT, nullptr));
    for (int y = 1; y < 4; ++y)
    {
        for (int x = 1; x < 4; ++x)
        {
            EXPECT_EQ(Pattern(x - 1, y - 1), ReadPixel(surface.Get(), x, y)) << "at " << x << "," << y;
        }
    }
    // Outside the target, so it keeps its own value.
    EXPECT_EQ(Pattern(3, 0), ReadPixel(surface.Get(), 3, 0));
}

TEST_F(DirectDrawSurface, ColourFillIsCutByTheClipperLikeABlt)
{
    Ref<IDirectDrawSurface7> dest(MakeSurface(OffscreenDesc(4, 4, Platform::MakeFormatR5G6B5())));
    FillSolid(dest.Get(), 0);
    DDBLTFX fx = {};
    fx.dwSize = sizeof(fx);
    // The fill colour is a raw pixel in the surface's format, here full green in 565, and is not
    // converted.
    fx.dwFillColor = 0x07E0;
    RECT area = {2, 2, 6, 6};
    // Without a clipper a fill reaching past the edge is refused, as a blit is; with one, only
    // columns and rows 2 and 3 are filled.
    EXPECT_EQ(DDERR_INVALIDRECT, dest->Blt(&area, nullptr, nullptr, DDBLT_WAIT | DDBLT_COLORFILL, &fx));
    Ref<IDirectDrawClipper> clipper;
    ASSERT_EQ(DD_OK, mDirectDraw->CreateClipper(0, clipper.Out(), nullptr));
    ASSERT_EQ(DD_OK, dest->SetClipper(clipper.Get()));
    ASSERT_EQ(DD_OK, dest->Blt(&area, nullptr, nullptr, DDBLT_WAIT | DDBLT_COLORFILL, &fx));
    EXPECT_EQ(0u, ReadPixel(dest.Get(), 1, 1));
    EXPECT_EQ(0x07E0u, ReadPixel(dest.Get(), 2, 2));
    EXPECT_EQ(0x07E0u, ReadPixel(dest.Get(), 3, 3));
    // The clipper is still set and the area is accepted by now, so the wrong structure size alone
    // causes the refusal.
    fx.dwSize = 0;
    EXPECT_EQ(DDERR_INVALIDPARAMS, dest->Blt(&area, nullptr, nullptr, DDBLT_WAIT | DDBLT_COLORFILL, &fx));
}

TEST_F(DirectDrawSurface, LockMarksTheSurfaceBusyUntilUnlock)
{
    Ref<IDirectDrawSurface7> surface(MakeSurface(OffscreenDesc(8, 4)));
    Ref<IDirectDrawSurface7> other(MakeSurface(OffscreenDesc(8, 4)));
    DDSURFACEDESC2 desc = {};
    desc.dwSize = sizeof(desc);
    // Locking a part returns a pointer to that part's first pixel, here 1 * 32 + 2 * 4 = 40 bytes
    // in, while the width and pitch still describe the whole surface.
    RECT part = {2, 1, 4, 3};
    ASSERT_EQ(DD_OK, surface->Lock(&part, &desc, DDLOCK_WAIT, nullptr));
    EXPECT_EQ(8u, desc.dwWidth);
    EXPECT_EQ(32, desc.lPitch);
    EXPECT_NE(0u, desc.dwFlags & DDSD_LPSURFACE);
    *static_cast<uint32_t*>(desc.lpSurface) = 0xABCDEF;

    DDSURFACEDESC2 again = {};
    again.dwSize = sizeof(again);
    // DDLOCK_WAIT and DDBLT_WAIT do not wait for a lock to end: the call returns busy at once,
    // whether the locked surface is the source or the destination.
    EXPECT_EQ(DDERR_SURFACEBUSY, surface->Lock(nullptr, &again, DDLOCK_WAIT, nullptr));
    EXPECT_EQ(DDERR_SURFACEBUSY, other->Blt(nullptr, surface.Get(), nullptr, DDBLT_WAIT, nullptr));
    EXPECT_EQ(DDERR_SURFACEBUSY, surface->Blt(nullptr, other.Get(), nullptr, DDBLT_WAIT, nullptr));
    ASSERT_EQ(DD_OK, surface->Unlock(nullptr));
    EXPECT_EQ(DDERR_NOTLOCKED, surface->Unlock(nullptr));
    EXPECT_EQ(0xABCDEFu, ReadPixel(surface.Get(), 2, 1));

    // Both refused locks must leave the surface unlocked; the blit at the end would report busy
    // otherwise.
    RECT outside = {6, 0, 9, 2};
    EXPECT_EQ(DDERR_INVALIDRECT, surface->Lock(&outside, &again, DDLOCK_WAIT, nullptr));
    again.dwSize = 12;
    EXPECT_EQ(DDERR_INVALIDPARAMS, surface->Lock(nullptr, &again, DDLOCK_WAIT, nullptr));
    EXPECT_EQ(DD_OK, other->Blt(nullptr, surface.Get(), nullptr, DDBLT_WAIT, nullptr)) << "no lock was left";
}

TEST_F(DirectDrawSurface, OriginalInterfaceSeesTheSameSurface)
{
    Ref<IDirectDrawSurface7> surface(MakeSurface(OffscreenDesc(6, 3, Platform::MakeFormatR5G6B5())));
    Ref<IDirectDrawSurface> old;
    ASSERT_EQ(DD_OK, surface->QueryInterface(IID_IDirectDrawSurface, reinterpret_cast<void**>(old.Out())));

    // Two sizes of the older description are accepted, and the size the caller gave comes back
    // unchanged. The larger DDSURFACEDESC2 is refused on this interface.
    for (const DWORD size : {DWORD(sizeof(DDSURFACEDESC)), DDSURFACEDESC_DESIGN_SIZE})
    {
        DDSURFACEDESC desc = {};
        desc.dwSize = size;
        ASSERT_EQ(DD_OK, old->GetSurfaceDesc(&desc));
        EXPECT_EQ(6u, desc.dwWidth);
        EXPECT_EQ(3u, desc.dwHeight);
        EXPECT_EQ(16u, desc.ddpfPixelFormat.dwRGBBitCount);
        EXPECT_EQ(0x07E0u, desc.ddpfPixelFormat.dwGBitMask);
        EXPECT_NE(0u, desc.ddsCaps.dwCaps & DDSCAPS_SYSTEMMEMORY);
        EXPECT_EQ(size, desc.dwSize);
    }
    DDSURFACEDESC wrong = {};
    wrong.dwSize = sizeof(DDSURFACEDESC2);
    EXPECT_EQ(DDERR_INVALIDPARAMS, old->GetSurfaceDesc(&wrong));

    DDSURFACEDESC locked = {};
    locked.dwSize = sizeof(locked);
    ASSERT_EQ(DD_OK, old->Lock(nullptr, &locked, DDLOCK_WAIT, nullptr));
    // Index 1 of 16-bit pixels is (1, 0); the write through the old interface is then read through
    // the new one.
    static_cast<uint16_t*>(locked.lpSurface)[1] = 0xF800;
    ASSERT_EQ(DD_OK, old->Unlock(nullptr));
    EXPECT_EQ(0xF800u, ReadPixel(surface.Get(), 1, 0));

    // Blits across the two interfaces reach the same memory.
    Ref<IDirectDrawSurface7> copy(MakeSurface(OffscreenDesc(6, 3, Platform::MakeFormatR5G6B5())));
    Ref<IDirectDrawSurface> copyOld;
    ASSERT_EQ(DD_OK, copy->QueryInterface(IID_IDirectDrawSurface, reinterpret_cast<void**>(copyOld.Out())));
    ASSERT_EQ(DD_OK, copyOld->Blt(nullptr, old.Get(), nullptr, DDBLT_WAIT, nullptr));
    EXPECT_EQ(0xF800u, ReadPixel(copy.Get(), 1, 0));
}

TEST_F(DirectDrawSurface, DeviceContextDrawsIntoTheSurfaceMemoryWhileItIsLocked)
{
    Ref<IDirectDrawSurface7> surface(MakeSurface(OffscreenDesc(40, 30, Platform::MakeFormatR5G6B5())));
    FillSolid(surface.Get(), 0);
    HDC dc = nullptr;
    ASSERT_EQ(DD_OK, surface->GetDC(&dc));
    ASSERT_NE(nullptr, dc);
    EXPECT_EQ(40, GetDeviceCaps(dc, HORZRES));
    HDC second = nullptr;
    // A context also keeps Lock out, but it does not count as a lock: Unlock reports that nothing
    // is locked.
    EXPECT_EQ(DDERR_DCALREADYCREATED, surface->GetDC(&second));
    DDSURFACEDESC2 desc = {};
    desc.dwSize = sizeof(desc);
    EXPECT_EQ(DDERR_SURFACEBUSY, surface->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr));
    EXPECT_EQ(DDERR_NOTLOCKED, surface->Unlock(nullptr));

    SetBkMode(dc, OPAQUE);
    SetBkColor(dc, RGB(255, 0, 0));
    SetTextColor(dc, RGB(0, 0, 255));
    ASSERT_TRUE(TextOutA(dc, 0, 0, "W", 1));
    // Releasing a foreign handle fails and leaves the real context in place, so the next ReleaseDC
    // still succeeds, once.
    EXPECT_EQ(DDERR_NODC, surface->ReleaseDC(reinterpret_cast<HDC>(0x1234)));
    ASSERT_EQ(DD_OK, surface->ReleaseDC(dc));
    EXPECT_EQ(DDERR_NODC, surface->ReleaseDC(dc));
    // The opaque cell's corner is background, in the surface's own masks.
    EXPECT_EQ(0xF800u, ReadPixel(surface.Get(), 0, 0));

    Ref<IDirectDrawSurface7> indexed(MakeSurface(OffscreenDesc(4, 4, Platform::MakeFormatPalette8())));
    EXPECT_EQ(DDERR_CANTCREATEDC, indexed->GetDC(&dc));
    // dc still held the released handle, so a null here shows that the failing call cleared it.
    EXPECT_EQ(nullptr, dc);
}

TEST_F(DirectDrawSurface, SurfacesLeftLockedOrWithAContextStillGoAwayCleanly)
{
    Ref<IDirectDrawSurface7> locked(MakeSurface(OffscreenDesc(4, 4)));
    DDSURFACEDESC2 desc = {};
    desc.dwSize = sizeof(desc);
    ASSERT_EQ(DD_OK, locked->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr));
    Ref<IDirectDrawSurface7> drawn(MakeSurface(OffscreenDesc(4, 4)));
    HDC dc = nullptr;
    ASSERT_EQ(DD_OK, drawn->GetDC(&dc));
    // Neither Unlock nor ReleaseDC has been called; dropping the last reference must still take
    // both surfaces out of the live count.
    locked.Reset();
    drawn.Reset();
    EXPECT_EQ(0, mHardware->GetLiveObjects().surfaces);
}

} // namespace

// A new surface is black everywhere, also when it takes the memory of one
// just filled and released: small ones come from the heap, screen-sized ones
// as fresh pages.
TEST_F(DirectDrawSurface, NewSurfacesStartBlackEvenInReusedMemory)
{
    const struct
    {
        int width;
        int height;
    } sizes[] = {{1, 1}, {3, 5}, {64, 64}, {800, 600}, {1024, 768}};
    for (const auto& size : sizes)
    {
        SCOPED_TRACE(std::to_string(size.width) + " x " + std::to_string(size.height));
        // The surface is released at the end of a round, so the second round can be handed the
        // memory that the first one filled with 0xA5.
        for (int round = 0; round < 2; ++round)
        {
            Ref<IDirectDrawSurface7> surface(MakeSurface(OffscreenDesc(size.width, size.height)));
            ASSERT_NE(nullptr, surface.Get());
            DDSURFACEDESC2 desc = {};
            desc.dwSize = sizeof(desc);
            ASSERT_EQ(DD_OK, surface->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr));
            const uint8_t* const bytes = static_cast<const uint8_t*>(desc.lpSurface);
            // Pitch times height covers padding at the end of the rows too, not just visible
            // pixels.
            const size_t count = static_cast<size_t>(desc.lPitch) * desc.dwHeight;
            size_t nonZero = 0;
            for (size_t i = 0; i < count; ++i)
            {
                // Counted and compared once, so that a dirty surface gives one failure and not one
                // per byte.
                nonZero += bytes[i] != 0 ? 1 : 0;
            }
            EXPECT_EQ(0u, nonZero) << "round " << round;
            // Dirty it, so the next round's surface may get this memory back.
            memset(desc.lpSurface, 0xA5, count);
            ASSERT_EQ(DD_OK, surface->Unlock(nullptr));
        }
    }
}
