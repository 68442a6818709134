// What the software device draws, pixel by pixel.

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

#include "platform/d3d/PixelMath.h"
#include "platform/d3d/SoftSpans.h"
#include "platform/ddraw/PixelFormats.h"
#include "tests/platform/d3d/D3DTestSupport.h"

namespace
{

using namespace D3DTest;

// Opaque black, the colour Begin clears to. Pixels of the 32-bit target read back with alpha 0xFF,
// so its bits are also merged into expected values that are written without alpha.
constexpr uint32_t kBlack = 0xFF000000u;

TEST(D3DPixelMathTest, DivisionBy255IsExactOverEveryBlendSum)
{
    // A blend sum is two products of at most 255 * 255 each plus 127 for rounding, so 130177 is
    // the largest value that Div255 has to get right.
    for (uint32_t x = 0; x <= 2u * 255u * 255u + 127u; ++x)
    {
        ASSERT_EQ(x / 255u, Platform::Div255(x)) << x;
    }
}

// Runs through 256 * 256 * 256 combinations, about 16.8 million, so no value of alpha, source or
// destination is left to chance. The assertions stop at the first mismatch and print its three
// inputs.
TEST(D3DPixelMathTest, AlphaBlendOfTwoChannelsAtOnceIsExactForEveryValue)
{
    for (uint32_t a = 0; a <= 255; ++a)
    {
        for (uint32_t s = 0; s <= 255; ++s)
        {
            for (uint32_t d = 0; d <= 255; ++d)
            {
                // Adding 127 before the division rounds to the nearest value. With a = 128, s =
                // 255 and d = 0 the sum is 32640 + 127 = 32767, and 32767 / 255 gives 128.
                const uint32_t expected = (s * a + d * (255 - a) + 127) / 255;
                // Green gets the complements of the values in red and blue, so a carry or a
                // leftover bit that crosses between neighbouring channels changes a result.
                const uint32_t green = ((255 - s) * a + (255 - d) * (255 - a) + 127) / 255;
                // Red and blue share a multiply; green sits between them.
                const uint32_t blended =
                    Platform::BlendAlpha(s << 16 | (255 - s) << 8 | s, d << 16 | (255 - d) << 8 | d, a);
                // There is no mask here on purpose: the comparison also requires that BlendAlpha
                // leaves the top byte zero.
                ASSERT_EQ(expected, blended >> 16) << a << " " << s << " " << d;
                ASSERT_EQ(green, (blended >> 8) & 0xFF) << a << " " << s << " " << d;
                ASSERT_EQ(expected, blended & 0xFF) << a << " " << s << " " << d;
            }
        }
    }
}

TEST(D3DPixelMathTest, BilinearSamplesWeighEveryChannelOfTheFourTexels)
{
    uint32_t seed = 77;
    auto next = [&seed]
    {
        // A linear congruential generator with a fixed start: each run sees the same texels and
        // coordinates, so a failure can be repeated. Unsigned overflow simply wraps, which the
        // sequence relies on.
        seed = seed * 1664525u + 1013904223u;
        return seed;
    };
    uint32_t texels[3 * 3];
    for (uint32_t& t : texels)
    {
        t = next();
    }
    Platform::RasterState state = {};
    // A row is three texels of four bytes, hence the 12.
    state.texture = {reinterpret_cast<const uint8_t*>(texels), 12, 3, 3, Platform::TexKind::A8888, nullptr};
    state.linear = true;
    for (int i = 0; i < 2000; ++i)
    {
        // Anywhere a bilinear read stays inside the 3 x 3 texels.
        const int32_t u = static_cast<int32_t>(next() % (2 << 16));
        const int32_t v = static_cast<int32_t>(next() % (2 << 16));
        // Coordinates are 16.16 fixed point. The whole part picks the left or upper texel, at most
        // 1 here so that its neighbour is at most 2; the top eight bits of the fraction give the
        // weight of that neighbour.
        const uint32_t fu = (u >> 8) & 0xFF;
        const uint32_t fv = (v >> 8) & 0xFF;
        const int x = u >> 16;
        const int y = v >> 16;
        const uint32_t four[4] = {texels[y * 3 + x], texels[y * 3 + x + 1], texels[(y + 1) * 3 + x],
                                  texels[(y + 1) * 3 + x + 1]};
        // The four weights add up to 256 * 256 = 65536, which is why the sum is shifted by 16
        // after adding half, 32768. With fu = 128 and fv = 0, texels 0 and 255 give 255 * 32768 +
        // 32768 = 8388608, and shifted that is 128.
        const uint32_t weights[4] = {(256 - fu) * (256 - fv), fu * (256 - fv), (256 - fu) * fv, fu * fv};
        uint32_t expected = 0;
        for (int shift = 0; shift < 32; shift += 8)
        {
            uint32_t sum = 32768;
            for (int k = 0; k < 4; ++k)
            {
                sum += ((four[k] >> shift) & 0xFF) * weights[k];
            }
            expected |= (sum >> 16) << shift;
        }
        using Platform::FilterKind;
        using Platform::TexKind;
        // Both settings of the last template argument have to agree here, because these
        // coordinates need no neighbour from beyond the texels.
        ASSERT_EQ(expected, (Platform::SampleTexel<TexKind::A8888, FilterKind::Linear, true>(state, u, v)))
            << i;
        ASSERT_EQ(expected, (Platform::SampleTexel<TexKind::A8888, FilterKind::Linear, false>(state, u, v)))
            << i;
    }
}

class D3DPixelTest : public D3DFixture
{
protected:
    // Each round starts from a freshly black target, so nothing drawn for an earlier case can pass
    // for the present one. An ASSERT in a helper leaves only the helper, so after a failure here
    // the calling test still goes on.
    void Begin()
    {
        ASSERT_EQ(D3D_OK, mDevice->BeginScene());
        ASSERT_EQ(D3D_OK, mDevice->Clear(0, nullptr, D3DCLEAR_TARGET, kBlack, 1.0f, 0));
    }
};

// The expected values are the low byte of the four pixels from left to right; the texture is grey,
// so one channel is enough.
struct TextureReadCase
{
    const char* name;
    DWORD filter;
    DWORD address;
    uint8_t expected[4];
};

TEST_F(D3DPixelTest, TwoTexelTextureOnFourPixelsFollowsTheFilterAndAddressRules)
{
    // Pixel centres fall at 0.25, 0.75, 1.25 and 1.75 texels. A linear read is taken from half a
    // texel less: -0.25, 0.25, 0.75 and 1.25, with black at 0 and white at 1. The inner pixels get
    // 255 * 0.25 = 64 and 255 * 0.75 = 191. Outside, clamp repeats the edge texel and gives 0 and
    // 255, while wrap mixes in a quarter of the opposite one and gives 64 and 191.
    const TextureReadCase cases[] = {
        {"point", D3DTFG_POINT, D3DTADDRESS_CLAMP, {0, 0, 255, 255}},
        {"linear clamp", D3DTFG_LINEAR, D3DTADDRESS_CLAMP, {0, 64, 191, 255}},
        {"linear wrap", D3DTFG_LINEAR, D3DTADDRESS_WRAP, {64, 64, 191, 191}},
    };
    MakeDevice(4, 1, Platform::MakeFormatX8R8G8B8());
    Ref<IDirectDrawSurface7> texture(MakeTexture(2, 1, Platform::MakeFormatA8R8G8B8(),
                                                 [](int x, int) { return x == 0 ? kBlack : 0xFFFFFFFFu; }));
    ASSERT_EQ(D3D_OK, mDevice->SetTexture(0, texture.Get()));
    ASSERT_EQ(D3D_OK, mDevice->SetRenderState(D3DRENDERSTATE_CULLMODE, D3DCULL_NONE));
    for (const TextureReadCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        Begin();
        // Both filters are set to the same value, so the result does not depend on whether the
        // quad counts as magnified or minified.
        ASSERT_EQ(D3D_OK, mDevice->SetTextureStageState(0, D3DTSS_MAGFILTER, c.filter));
        ASSERT_EQ(D3D_OK, mDevice->SetTextureStageState(0, D3DTSS_MINFILTER, c.filter));
        ASSERT_EQ(D3D_OK, mDevice->SetTextureStageState(0, D3DTSS_ADDRESSU, c.address));
        ASSERT_EQ(D3D_OK, mDevice->SetTextureStageState(0, D3DTSS_ADDRESSV, c.address));
        Draw(D3DPT_TRIANGLESTRIP, Quad(0, 0, 4, 1, 0xFFFFFFFF));
        ASSERT_EQ(D3D_OK, mDevice->EndScene());
        for (int x = 0; x < 4; ++x)
        {
            EXPECT_EQ(c.expected[x], Pixel(x, 0) & 0xFF) << "pixel " << x;
        }
    }
}

// The fills are texel values and the colours are those of the vertices. In the first scene red at
// alpha 0x80 over blue leaves red 128 and blue 127, 0x80007F; in 565 that is 16 << 11 | 15 =
// 0x800F. In the second, 0x40 + 0x40 = 0x80 in each channel, which packs to 16 << 11 | 32 << 5 |
// 16 = 0x8410.
struct BlendScene
{
    const char* name;
    D3DBLEND source;
    D3DBLEND dest;
    uint32_t firstFill;
    D3DCOLOR firstColor;
    uint32_t secondFill;
    D3DCOLOR secondColor;
    uint32_t expected8888;
    uint32_t expected565;
};

// The start-up test's scenes: a texture drawn twice over black, the second
// time blended.
const BlendScene kBlendScenes[] = {
    {"alpha", D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA, 0xFF0000FF, 0xFFFFFFFF, 0x80FF0000, 0xFFFFFFFF,
     0x80007F, 0x800F},
    {"additive", D3DBLEND_ONE, D3DBLEND_ONE, 0xFF404040, 0xFFFFFFFF, 0xFF404040, 0xFFFFFFFF, 0x808080,
     0x8410},
    {"alpha add", D3DBLEND_SRCALPHA, D3DBLEND_ONE, 0xFF404040, 0xFFFFFFFF, 0x80808080, 0xFFFFFFFF, 0x808080,
     0x8410},
    {"alpha modulate", D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA, 0xFF0000FF, 0xFFFFFFFF, 0xFFFF0000,
     0x80FFFFFF, 0x80007F, 0x800F},
};

// The parameter picks the target: true for R5G6B5, false for X8R8G8B8.
class D3DBlendTest : public D3DPixelTest, public ::testing::WithParamInterface<bool>
{
};

TEST_P(D3DBlendTest, StartUpScenesGiveTheBlendedColour)
{
    const bool is565 = GetParam();
    MakeDevice(100, 100, is565 ? Platform::MakeFormatR5G6B5() : Platform::MakeFormatX8R8G8B8());
    Ref<IDirectDrawSurface7> texture(MakeSurface(TextureDesc(64, 64, Platform::MakeFormatA8R8G8B8())));
    ASSERT_EQ(D3D_OK, mDevice->SetRenderState(D3DRENDERSTATE_CULLMODE, D3DCULL_NONE));
    for (const BlendScene& scene : kBlendScenes)
    {
        SCOPED_TRACE(scene.name);
        Begin();
        // One setting serves both draws. The first fill is opaque and goes over black, so either
        // kind of blend leaves it unchanged and just the second draw mixes two colours.
        SetBlend(scene.source, scene.dest);
        // A vertex colour other than white has an alpha that must count, and that takes the
        // modulate operation. In the last scene it turns the opaque red texture into red at 0x80,
        // so the result equals that of the first scene.
        if (scene.secondColor != 0xFFFFFFFF)
        {
            ASSERT_EQ(D3D_OK, mDevice->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE));
        }
        DDrawTest::FillSolid(texture.Get(), scene.firstFill);
        ASSERT_EQ(D3D_OK, mDevice->SetTexture(0, texture.Get()));
        Draw(D3DPT_TRIANGLESTRIP, Quad(0, 0, 64, 64, scene.firstColor));
        // The same texture is refilled while it stays set. The first draw must already have used
        // the old texels, and the second has to see the new ones.
        DDrawTest::FillSolid(texture.Get(), scene.secondFill);
        Draw(D3DPT_TRIANGLESTRIP, Quad(0, 0, 64, 64, scene.secondColor));
        ASSERT_EQ(D3D_OK, mDevice->EndScene());
        // The 32-bit target reads back with alpha 0xFF even where the blended alpha would be
        // lower; the 16-bit one has no alpha to add.
        const uint32_t expected = is565 ? scene.expected565 : (scene.expected8888 | kBlack);
        // The four corners and one inner point show that the quad fills pixels 0 to 63 both ways;
        // (64, 64) below is just past it.
        for (const auto& [x, y] : {std::pair{0, 0}, {63, 0}, {0, 63}, {63, 63}, {31, 17}})
        {
            EXPECT_EQ(expected, Pixel(x, y)) << x << "," << y;
        }
        EXPECT_EQ(is565 ? 0u : kBlack, Pixel(64, 64)) << "outside the quad";
    }
}

// The runs are named after their format, so a failure says which target is wrong.
INSTANTIATE_TEST_SUITE_P(Targets, D3DBlendTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info)
                         { return info.param ? "R5G6B5" : "X8R8G8B8"; });

struct TexelCase
{
    const char* name;
    DDPIXELFORMAT format;
    uint32_t texel;
    // Drawn with alpha blending over opaque blue.
    uint32_t expected;
};

TEST_F(D3DPixelTest, EveryTextureFormatIsReadAsItsColourAndAlpha)
{
    // In the 4444 row alpha 0x88 is 136, so red becomes 255 * 136 / 255 = 0x88 and the blue
    // beneath keeps 255 * 119 / 255 = 0x77. The opaque 565 texel leaves no trace of that blue.
    const TexelCase cases[] = {
        {"8888", Platform::MakeFormatA8R8G8B8(), 0x80FF0000, 0xFF80007F},
        // Nibbles times 17: alpha 0x88, red 0xFF.
        {"4444", Platform::MakeFormatA4R4G4B4(), 0x8F00, 0xFF880077},
        // Bit replication: 5-bit 16 reads 0x84, 6-bit 1 reads 0x04; opaque.
        {"565", Platform::MakeFormatR5G6B5(), 0x8030, 0xFF840484},
    };
    MakeDevice(8, 8, Platform::MakeFormatX8R8G8B8());
    ASSERT_EQ(D3D_OK, mDevice->SetRenderState(D3DRENDERSTATE_CULLMODE, D3DCULL_NONE));
    for (const TexelCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        Ref<IDirectDrawSurface7> texture(MakeTexture(4, 4, c.format, [&](int, int) { return c.texel; }));
        ASSERT_NE(nullptr, texture.Get());
        Begin();
        // Source one and destination zero overwrite the target, laying down the opaque blue that
        // the textured quad is then blended over.
        SetBlend(D3DBLEND_ONE, D3DBLEND_ZERO);
        Draw(D3DPT_TRIANGLESTRIP, Quad(0, 0, 8, 8, 0xFF0000FF));
        SetBlend(D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA);
        ASSERT_EQ(D3D_OK, mDevice->SetTexture(0, texture.Get()));
        Draw(D3DPT_TRIANGLESTRIP, Quad(0, 0, 8, 8, 0xFFFFFFFF));
        // Emptying the stage lets the next round draw its blue quad untextured, and the device
        // gives up its hold on a texture that goes out of scope with this round.
        ASSERT_EQ(D3D_OK, mDevice->SetTexture(0, nullptr));
        ASSERT_EQ(D3D_OK, mDevice->EndScene());
        EXPECT_EQ(c.expected, Pixel(3, 5));
    }
}

TEST_F(D3DPixelTest, PalettisedTexturesTakeAlphaFromTheEntriesOnlyWhenThePaletteCarriesIt)
{
    MakeDevice(8, 8, Platform::MakeFormatX8R8G8B8());
    ASSERT_EQ(D3D_OK, mDevice->SetRenderState(D3DRENDERSTATE_CULLMODE, D3DCULL_NONE));
    // Each texel is index 1, so the one palette entry filled in below decides the whole quad.
    Ref<IDirectDrawSurface7> texture(
        MakeTexture(4, 4, Platform::MakeFormatPalette8(), [](int, int) { return 1u; }));
    PALETTEENTRY entries[256] = {};
    // The fields are red, green, blue and flags; with an alpha palette the flags byte, here 0x80,
    // is the alpha.
    entries[1] = {0xFF, 0x00, 0x00, 0x80};
    // The entries and the texture stay the same in both rounds, so DDPCAPS_ALPHA alone accounts
    // for the different result.
    for (const DWORD alphaFlag : {DDPCAPS_ALPHA, DWORD(0)})
    {
        SCOPED_TRACE(alphaFlag != 0 ? "alpha palette" : "plain palette");
        Ref<IDirectDrawPalette> palette;
        ASSERT_EQ(DD_OK, mDirectDraw->CreatePalette(DDPCAPS_8BIT | DDPCAPS_ALLOW256 | alphaFlag, entries,
                                                    palette.Out(), nullptr));
        ASSERT_EQ(DD_OK, texture->SetPalette(palette.Get()));
        Begin();
        SetBlend(D3DBLEND_ONE, D3DBLEND_ZERO);
        // The first round leaves the texture set, and the blue quad has to be drawn without it.
        ASSERT_EQ(D3D_OK, mDevice->SetTexture(0, nullptr));
        Draw(D3DPT_TRIANGLESTRIP, Quad(0, 0, 8, 8, 0xFF0000FF));
        SetBlend(D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA);
        ASSERT_EQ(D3D_OK, mDevice->SetTexture(0, texture.Get()));
        Draw(D3DPT_TRIANGLESTRIP, Quad(0, 0, 8, 8, 0xFFFFFFFF));
        ASSERT_EQ(D3D_OK, mDevice->EndScene());
        // With the flag, red at 128 mixes with blue to 0xFF80007F. Without it the 0x80 is ignored,
        // the entry is opaque and red covers the blue completely.
        EXPECT_EQ(alphaFlag != 0 ? 0xFF80007Fu : 0xFFFF0000u, Pixel(2, 2));
    }
    ASSERT_EQ(D3D_OK, mDevice->SetTexture(0, nullptr));
}

// Counts the pixels of each value in the red channel.
std::vector<int> RedHistogram(IDirectDrawSurface7* surface, int width, int height)
{
    // One counter for each value a byte can take. The shift by 16 below finds red in a 32-bit
    // pixel, so the surface has to be of such a format.
    std::vector<int> counts(256, 0);
    for (int y = 0; y < height; ++y)
    {
        for (int x = 0; x < width; ++x)
        {
            ++counts[(DDrawTest::ReadPixel(surface, x, y) >> 16) & 0xFF];
        }
    }
    return counts;
}

TEST_F(D3DPixelTest, NeighbouringTrianglesCoverEachPixelOnce)
{
    struct Shape
    {
        const char* name;
        D3DPRIMITIVETYPE type;
        std::vector<D3DTLVERTEX> vertices;
        int pixels;
    };
    // Drawn with additive blending over black, this adds 1 to each channel, so a pixel's red value
    // tells how many times it was drawn.
    const D3DCOLOR one = 0x01010101;
    // A wheel of eight triangles around a centre with fractional corners.
    std::vector<D3DTLVERTEX> wheel = {Vertex(20.3f, 19.7f, 0, 0, one)};
    for (int i = 0; i < 8; ++i)
    {
        // 0.785398 is an eighth of a full turn in radians. The extra 0.2 turns the wheel so that
        // its spokes are neither upright nor level.
        const float angle = static_cast<float>(i) * 0.785398f + 0.2f;
        wheel.push_back(Vertex(20.3f + 15.2f * std::cos(angle), 19.7f + 15.2f * std::sin(angle), 0, 0, one));
    }
    // The first corner is repeated to close the fan: a centre and nine rim points make eight
    // triangles.
    wheel.push_back(wheel[1]);
    // A pixel count of zero marks a shape whose exact coverage is not worked out and whose area is
    // checked instead. The half-pixel quad has edges running exactly through the boundaries
    // between pixels and still has to fill 10 * 7 = 70 of them.
    const Shape shapes[] = {
        // Centres x 1..37 and y 1..21 lie inside.
        {"strip pair",
         D3DPT_TRIANGLESTRIP,
         {Vertex(0.3f, 0.7f, 0, 0, one), Vertex(0.3f, 21.2f, 0, 0, one), Vertex(37.6f, 0.7f, 0, 0, one),
          Vertex(37.6f, 21.2f, 0, 0, one)},
         37 * 21},
        {"half-pixel edges", D3DPT_TRIANGLESTRIP, Quad(2, 3, 10, 7, one), 70},
        {"wheel fan", D3DPT_TRIANGLEFAN, wheel, 0},
    };
    MakeDevice(48, 40, Platform::MakeFormatX8R8G8B8());
    ASSERT_EQ(D3D_OK, mDevice->SetRenderState(D3DRENDERSTATE_CULLMODE, D3DCULL_NONE));
    for (const Shape& shape : shapes)
    {
        SCOPED_TRACE(shape.name);
        Begin();
        SetBlend(D3DBLEND_ONE, D3DBLEND_ONE);
        Draw(shape.type, shape.vertices);
        ASSERT_EQ(D3D_OK, mDevice->EndScene());
        const std::vector<int> counts = RedHistogram(mTarget.Get(), 48, 40);
        // Two checks work together: no pixel at 2 means that shared edges do not overlap, and the
        // right number at 1 means that they leave no gaps. For the wheel the area is 2 * sqrt(2) *
        // 15.2 * 15.2, about 653 pixels.
        EXPECT_EQ(0, counts[2]) << "a pixel was drawn twice";
        if (shape.pixels > 0)
        {
            EXPECT_EQ(shape.pixels, counts[1]);
        }
        else
        {
            // The octagon's area, give or take its rim.
            EXPECT_NEAR(2.0 * std::sqrt(2.0) * 15.2 * 15.2, counts[1], 40.0);
        }
    }
}

TEST_F(D3DPixelTest, LineStripLightsItsEndPointButNoNeighbour)
{
    MakeDevice(16, 4, Platform::MakeFormatX8R8G8B8());
    Begin();
    // The long segment runs along row 0 to x = 10, and the short one from (10, 0) to (10.5, 0.5)
    // is too small to reach another pixel. Eleven pixels light up, 0 to 10, while (11, 0) and (10,
    // 1) must stay black.
    Draw(D3DPT_LINESTRIP, {Vertex(0, 0, 0, 0, 0xFFFFFFFF), Vertex(10, 0, 0, 0, 0xFFFFFFFF),
                           Vertex(10.5f, 0.5f, 0, 0, 0xFFFFFFFF)});
    ASSERT_EQ(D3D_OK, mDevice->EndScene());
    for (int y = 0; y < 4; ++y)
    {
        for (int x = 0; x < 16; ++x)
        {
            EXPECT_EQ(y == 0 && x <= 10 ? 0xFFFFFFFFu : kBlack, Pixel(x, y)) << x << "," << y;
        }
    }
}

TEST_F(D3DPixelTest, DrawingStaysInsideTheViewportAndDropsNonFinitePrimitives)
{
    MakeDevice(16, 16, Platform::MakeFormatX8R8G8B8());
    ASSERT_EQ(D3D_OK, mDevice->SetRenderState(D3DRENDERSTATE_CULLMODE, D3DCULL_NONE));
    Begin();
    // Set after Begin, whose clear therefore covers the whole target; pixels outside the small
    // viewport are known to be black. It spans x 2 to 6 and y 3 to 6, twenty pixels.
    D3DVIEWPORT7 viewport = {2, 3, 5, 4, 0.0f, 1.0f};
    ASSERT_EQ(D3D_OK, mDevice->SetViewport(&viewport));
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float huge = 1.0e9f;
    // A triangle far past the guard band covering everything, then one with
    // a NaN that must leave no trace.
    Draw(D3DPT_TRIANGLELIST, {Vertex(-huge, -huge, 0, 0, 0xFFFFFFFF), Vertex(huge, -1, 0, 0, 0xFFFFFFFF),
                              Vertex(-1, huge, 0, 0, 0xFFFFFFFF), Vertex(0, 0, 0, 0, 0xFFFF0000),
                              Vertex(nan, 0, 0, 0, 0xFFFF0000), Vertex(0, 16, 0, 0, 0xFFFF0000)});
    ASSERT_EQ(D3D_OK, mDevice->EndScene());
    for (int y = 0; y < 16; ++y)
    {
        for (int x = 0; x < 16; ++x)
        {
            // White in the viewport shows that the huge triangle was clipped and not dropped. Any
            // red would come from the triangle with the NaN, which shares the draw call but must
            // not spoil its neighbour.
            const bool inside = x >= 2 && x < 7 && y >= 3 && y < 7;
            EXPECT_EQ(inside ? 0xFFFFFFFFu : kBlack, Pixel(x, y)) << x << "," << y;
        }
    }
}

TEST_F(D3DPixelTest, FreshDeviceCullsCounterClockwiseTrianglesAndModulatesByTheVertexColour)
{
    MakeDevice(8, 8, Platform::MakeFormatX8R8G8B8());
    // White texels leave the vertex colour as it is when multiplied. Their alpha of 0x40 is there
    // to reveal blending: were it on, the drawn colour would come out at about a quarter over the
    // black.
    Ref<IDirectDrawSurface7> texture(
        MakeTexture(1, 1, Platform::MakeFormatA8R8G8B8(), [](int, int) { return 0x40FFFFFFu; }));
    ASSERT_EQ(D3D_OK, mDevice->SetTexture(0, texture.Get()));
    // No cull mode, blend or stage operation is set before this, because the defaults of a new
    // device are what is being tested.
    Begin();
    const D3DCOLOR color = 0xFF808040;
    // Clockwise on screen: drawn. Counter-clockwise: culled.
    Draw(D3DPT_TRIANGLELIST,
         {Vertex(0, 0, 0, 0, color), Vertex(8, 0, 0, 0, color), Vertex(0, 8, 0, 0, color),
          Vertex(8, 8, 0, 0, color), Vertex(8, 0, 0, 0, color), Vertex(0, 8, 0, 0, color)});
    ASSERT_EQ(D3D_OK, mDevice->EndScene());
    // Blending is off and alpha comes from the texture alone.
    EXPECT_EQ(0xFF808040u, Pixel(1, 1));
    // (6, 6) lies inside the second triangle, whose corners run the other way round, so black here
    // means that it was culled.
    EXPECT_EQ(kBlack, Pixel(6, 6));
    ASSERT_EQ(D3D_OK, mDevice->SetTexture(0, nullptr));
}

TEST_F(D3DPixelTest, VertexColoursAreInterpolatedAcrossTheTriangle)
{
    MakeDevice(11, 1, Platform::MakeFormatX8R8G8B8());
    // Culling is off so that the winding of the strip does not matter.
    ASSERT_EQ(D3D_OK, mDevice->SetRenderState(D3DRENDERSTATE_CULLMODE, D3DCULL_NONE));
    Begin();
    // Red runs from 0 at x = 0 to 250 at x = 10.
    Draw(D3DPT_TRIANGLESTRIP, {Vertex(0, -0.5f, 0, 0, 0xFF000000), Vertex(0, 0.5f, 0, 0, 0xFF000000),
                               Vertex(10, -0.5f, 0, 0, 0xFFFA0000), Vertex(10, 0.5f, 0, 0, 0xFFFA0000)});
    ASSERT_EQ(D3D_OK, mDevice->EndScene());
    // Red rises by 250 / 10 = 25 a pixel, so x = 3 reads 75. The loop stops before x = 10, which
    // lies on the right edge, and the fill rule leaves that edge to a neighbouring shape.
    for (int x = 0; x < 10; ++x)
    {
        EXPECT_EQ(static_cast<uint32_t>(25 * x), (Pixel(x, 0) >> 16) & 0xFF) << x;
    }
}

} // namespace

namespace
{

using namespace D3DTest;

TEST_F(D3DPixelTest, UprightQuadStripsDrawExactlyLikeTheirTwoTriangles)
{
    struct Case
    {
        const char* name;
        float x;
        float y;
        float w;
        float h;
        DWORD filter;
        D3DCOLOR color;
    };
    // The rows go from whole-pixel edges through fractional ones to a quad that sticks out of the
    // 20 x 16 target on each side, so that clipping is compared as well.
    const Case cases[] = {
        {"whole pixels, point", 3, 2, 9, 7, D3DTFG_POINT, 0xFFFFFFFF},
        {"fractions, bilinear", 2.3f, 1.8f, 10.45f, 8.2f, D3DTFG_LINEAR, 0xC0FF8040},
        {"past the edge", -3.7f, -2.2f, 30, 30, D3DTFG_LINEAR, 0x80FFFFFF},
    };
    MakeDevice(20, 16, Platform::MakeFormatX8R8G8B8());
    // Red follows the column and green the row, so a read from the wrong texel changes the colour.
    // The half alpha makes the result depend on blending too.
    Ref<IDirectDrawSurface7> texture(MakeTexture(5, 3, Platform::MakeFormatA8R8G8B8(),
                                                 [](int x, int y) {
                                                     return 0x80000000u |
                                                            static_cast<uint32_t>(x * 50) << 16 |
                                                            static_cast<uint32_t>(y * 90) << 8 | 0x33;
                                                 }));
    ASSERT_EQ(D3D_OK, mDevice->SetTexture(0, texture.Get()));
    ASSERT_EQ(D3D_OK, mDevice->SetRenderState(D3DRENDERSTATE_CULLMODE, D3DCULL_NONE));
    ASSERT_EQ(D3D_OK, mDevice->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE));
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(D3D_OK, mDevice->SetTextureStageState(0, D3DTSS_MAGFILTER, c.filter));
        const std::vector<D3DTLVERTEX> strip = Quad(c.x, c.y, c.w, c.h, c.color, 1.3f, 0.9f);
        // A strip of four corners stands for triangles 0-1-2 and 1-2-3. The list spells out the
        // same two, split along the same diagonal, so the passes have to agree to the last bit.
        const std::vector<D3DTLVERTEX> list = {strip[0], strip[1], strip[2], strip[2], strip[1], strip[3]};
        std::vector<uint32_t> drawn[2];
        for (int pass = 0; pass < 2; ++pass)
        {
            // Each pass clears first, so both blend over the same black.
            Begin();
            SetBlend(D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA);
            Draw(pass == 0 ? D3DPT_TRIANGLESTRIP : D3DPT_TRIANGLELIST, pass == 0 ? strip : list);
            ASSERT_EQ(D3D_OK, mDevice->EndScene());
            for (int y = 0; y < 16; ++y)
            {
                for (int x = 0; x < 20; ++x)
                {
                    drawn[pass].push_back(Pixel(x, y));
                }
            }
        }
        EXPECT_EQ(drawn[0], drawn[1]);
        // Pixels are stored row by row, 20 to a row, so this index is pixel (6, 5), which lies
        // inside each of the three quads. Without this check two empty pictures would count as
        // equal.
        EXPECT_NE(kBlack, drawn[0][20 * 5 + 6]) << "the quad was drawn";
    }
    ASSERT_EQ(D3D_OK, mDevice->SetTexture(0, nullptr));
}

} // namespace

namespace
{

using namespace D3DTest;

// Wild vertices and states must never read or write outside the surfaces
// (the sanitizers watch) nor touch pixels outside the viewport.
TEST_F(D3DPixelTest, RandomPrimitivesAndStatesStayInsideTheViewport)
{
    // The fixed start makes each run draw the same primitives, so a failure can be repeated.
    uint32_t seed = 20261214;
    auto next = [&seed]
    {
        seed = seed * 1664525u + 1013904223u;
        // The low bits of such a generator repeat after very few steps, the lowest one simply
        // alternating, and the remainders taken below would suffer. Dropping eight bits leaves 24
        // usable ones.
        return seed >> 8;
    };
    auto coordinate = [&next]() -> float
    {
        // One value in six is anywhere within a million either way, for the clipping; one in six
        // is a whole number from -12 to 27, for edges right on pixel centres. The rest run from -8
        // to 31.99 in hundredths, around a target of 24 x 20.
        switch (next() % 6)
        {
        case 0:
            return static_cast<float>(next() % 2000000) - 1.0e6f;
        case 1:
            return static_cast<float>(next() % 40) - 12.0f;
        default:
            return static_cast<float>(next() % 4000) / 100.0f - 8.0f;
        }
    };
    const DDPIXELFORMAT textureFormats[] = {Platform::MakeFormatA8R8G8B8(), Platform::MakeFormatA4R4G4B4(),
                                            Platform::MakeFormatR5G6B5(), Platform::MakeFormatPalette8()};
    const D3DPRIMITIVETYPE types[] = {D3DPT_TRIANGLELIST, D3DPT_TRIANGLESTRIP, D3DPT_TRIANGLEFAN,
                                      D3DPT_LINESTRIP};
    for (const DDPIXELFORMAT& target : {Platform::MakeFormatX8R8G8B8(), Platform::MakeFormatR5G6B5()})
    {
        MakeDevice(24, 20, target);
        Ref<IDirectDrawSurface7> textures[4];
        // The sides run from 1 to 9 texels independently, so single-texel and odd sizes occur
        // along with powers of two.
        for (int i = 0; i < 4; ++i)
        {
            *textures[i].Out() =
                MakeTexture(static_cast<int>(1 + next() % 9), static_cast<int>(1 + next() % 9),
                            textureFormats[i], [&next](int, int) { return next(); });
        }
        ASSERT_EQ(D3D_OK, mDevice->BeginScene());
        ASSERT_EQ(D3D_OK, mDevice->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF123456, 1.0f, 0));
        // Follows the clear, so that the background also fills the area outside. The viewport
        // spans x 3 to 17 and y 2 to 15, the bounds tested at the end.
        D3DVIEWPORT7 viewport = {3, 2, 15, 14, 0.0f, 1.0f};
        ASSERT_EQ(D3D_OK, mDevice->SetViewport(&viewport));
        for (int round = 0; round < 400; ++round)
        {
            // The results of these setters are not checked; what matters is that DrawPrimitive
            // copes with whichever states are in force. One round in five draws without a texture.
            mDevice->SetTexture(0, next() % 5 == 0 ? nullptr : textures[next() % 4].Get());
            mDevice->SetRenderState(D3DRENDERSTATE_ALPHABLENDENABLE, next() % 2);
            // Direct3D's enumerations start at 1, hence the added 1 here and in the lines below;
            // the ranges stay within defined values.
            mDevice->SetRenderState(D3DRENDERSTATE_SRCBLEND, 1 + next() % 11);
            mDevice->SetRenderState(D3DRENDERSTATE_DESTBLEND, 1 + next() % 11);
            mDevice->SetRenderState(D3DRENDERSTATE_CULLMODE, 1 + next() % 3);
            mDevice->SetRenderState(D3DRENDERSTATE_SHADEMODE, 1 + next() % 2);
            mDevice->SetTextureStageState(0, D3DTSS_MAGFILTER, 1 + next() % 2);
            mDevice->SetTextureStageState(0, D3DTSS_ADDRESS, 1 + next() % 4);
            mDevice->SetTextureStageState(0, D3DTSS_COLOROP, 1 + next() % 4);
            mDevice->SetTextureStageState(0, D3DTSS_ALPHAOP, 1 + next() % 4);
            // From 1 to 7 vertices: sometimes too few for a single triangle, sometimes not a
            // multiple of three. The draw still has to return D3D_OK.
            std::vector<D3DTLVERTEX> vertices(1 + next() % 7);
            for (D3DTLVERTEX& v : vertices)
            {
                // next() gives 24 bits, so a second value shifted up by 24 fills the alpha byte.
                v = Vertex(coordinate(), coordinate(), coordinate(), coordinate(), next() | next() << 24);
            }
            ASSERT_EQ(D3D_OK, mDevice->DrawPrimitive(types[next() % 4], D3DFVF_TLVERTEX, vertices.data(),
                                                     static_cast<DWORD>(vertices.size()), 0));
        }
        ASSERT_EQ(D3D_OK, mDevice->SetTexture(0, nullptr));
        ASSERT_EQ(D3D_OK, mDevice->EndScene());
        // The 16-bit target holds the clear colour in packed form, so the comparison value has to
        // be packed as well.
        const uint32_t background = target.dwRGBBitCount == 32 ? 0xFF123456u : Platform::Pack565(0xFF123456u);
        int changed = 0;
        for (int y = 0; y < 20; ++y)
        {
            for (int x = 0; x < 24; ++x)
            {
                if (x < 3 || x >= 18 || y < 2 || y >= 16)
                {
                    ASSERT_EQ(background, Pixel(x, y)) << x << "," << y;
                }
                else
                {
                    changed += Pixel(x, y) != background ? 1 : 0;
                }
            }
        }
        // The viewport has 15 * 14 = 210 pixels. Requiring more than 100 changed ones keeps the
        // test from passing when nothing is drawn.
        EXPECT_GT(changed, 100) << "the primitives drew";
        for (Ref<IDirectDrawSurface7>& texture : textures)
        {
            texture.Reset();
        }
        // The device and its target go before the next format gets its own, as the textures just
        // did.
        mDevice.Reset();
        mTarget.Reset();
    }
}

} // namespace
