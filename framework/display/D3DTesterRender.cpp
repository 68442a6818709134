// The render tests of the 3D start-up test: five small scenes drawn into the
// tester's render target and read back. A wrong colour fails Direct3D; an
// uneven but correct one, or a wrong clipped edge, only warns.

#include <algorithm>
#include <cstring>

#include "framework/display/D3DTester.h"

namespace Tern
{

namespace
{

const uint32_t kClearColor = 0xFF000000;
// Equal to the side of the textures made in TestDevice, so one piece fills a texture exactly.
const int32_t kPieceSize = 64;
const int32_t kComparedSide = 10;
// The piece's 64 pixels less the 2 that TestClipping pushes past the left and top edges.
const int32_t kClipSide = 62;

} // namespace

// One blend test as data. The first fill is drawn over the black target and the second over the
// first, each with its own vertex colour. The result is then compared with the expected colour.
// The two blend texts serve only as operation names in error messages.
struct D3DTester::BlendScene
{
    DWORD sourceBlend;
    const char* sourceText;
    DWORD destBlend;
    const char* destText;
    bool modulateAlpha;
    // Fills and vertex colours are written as alpha, red, green, blue from the high byte down, so
    // 0x80FF0000 is half-transparent red.
    uint32_t firstFill;
    uint32_t firstVertexColor;
    uint32_t secondFill;
    uint32_t secondVertexColor;
    uint32_t expected;
    const char* failure;
    const char* warning;
};

namespace
{

const char kSrcAlphaText[] = "D3DRENDERSTATE_SRCBLEND, D3DBLEND_SRCALPHA";
const char kInvSrcAlphaText[] = "D3DRENDERSTATE_DESTBLEND, D3DBLEND_INVSRCALPHA";
const char kSrcOneText[] = "D3DRENDERSTATE_SRCBLEND, D3DBLEND_ONE";
const char kDestOneText[] = "D3DRENDERSTATE_DESTBLEND, D3DBLEND_ONE";

} // namespace

// CopyPrimary uses this to find where a colour channel ends. The mask 0xF800 gives 15 and 0x07E0
// gives 10. A mask of 1 and an empty mask both give 0, so the caller cannot tell these two apart.
int32_t GetHighestBit(uint32_t mask)
{
    for (int32_t bit = 31; bit >= 1; --bit)
    {
        if ((mask >> bit) & 1u)
        {
            return bit;
        }
    }
    return 0;
}

// The chain stops at the first failure, so later scenes are not drawn. The order also matters for
// device state: the alpha operation set by TestAlphaModulate is not put back by the code here and
// still holds in TestClipping, whose opaque white vertices leave the texture's alpha unchanged.
bool D3DTester::RunRenderTests()
{
    return TestAlphaBlend() && TestAdditiveBlend() && TestAlphaAddBlend() && TestAlphaModulate() &&
           TestClipping();
}

// Red at alpha 0x80 over opaque blue: red becomes 255 * 128 / 255 = 128 and blue keeps 255 * 127 /
// 255 = 127, which is 0x7F007F to within one step of red.
bool D3DTester::TestAlphaBlend()
{
    static const BlendScene scene = {D3DBLEND_SRCALPHA,
                                     kSrcAlphaText,
                                     D3DBLEND_INVSRCALPHA,
                                     kInvSrcAlphaText,
                                     false,
                                     0xFF0000FF,
                                     0xFFFFFFFF,
                                     0x80FF0000,
                                     0xFFFFFFFF,
                                     0x7F007F,
                                     "Alpha blend Not Supported",
                                     "Alpha blend test not uniform."};
    return RunBlendTest(scene);
}

// Both factors are one, so alpha plays no part: 0x00 + 0x40 gives 0x40 after the first piece, and
// 0x40 + 0x40 gives 0x80 in each channel after the second.
bool D3DTester::TestAdditiveBlend()
{
    static const BlendScene scene = {D3DBLEND_ONE,
                                     kSrcOneText,
                                     D3DBLEND_ONE,
                                     kDestOneText,
                                     false,
                                     0xFF404040,
                                     0xFFFFFFFF,
                                     0xFF404040,
                                     0xFFFFFFFF,
                                     0x808080,
                                     "Additive blend not supported.",
                                     "Additive blend test not uniform."};
    return RunBlendTest(scene);
}

// The source is scaled by its alpha and the target kept whole. The first piece is opaque and
// leaves 0x40; the second adds 0x80 * 128 / 255, about 0x40, for 0x80 in each channel.
bool D3DTester::TestAlphaAddBlend()
{
    static const BlendScene scene = {D3DBLEND_SRCALPHA,
                                     kSrcAlphaText,
                                     D3DBLEND_ONE,
                                     kDestOneText,
                                     false,
                                     0xFF404040,
                                     0xFFFFFFFF,
                                     0x80808080,
                                     0xFFFFFFFF,
                                     0x808080,
                                     "AlphaAdd blend not supported.",
                                     "AlphaAdd blend test not uniform."};
    return RunBlendTest(scene);
}

// Same colours as TestAlphaBlend, but the half transparency comes from the vertex colour while the
// texture is opaque. A card that ignores vertex alpha would leave pure red instead of the even
// mix.
bool D3DTester::TestAlphaModulate()
{
    static const BlendScene scene = {D3DBLEND_SRCALPHA,
                                     kSrcAlphaText,
                                     D3DBLEND_INVSRCALPHA,
                                     kInvSrcAlphaText,
                                     true,
                                     0xFF0000FF,
                                     0xFFFFFFFF,
                                     0xFFFF0000,
                                     0x80FFFFFF,
                                     0x7F007F,
                                     "AlphaModulated blend not supported.",
                                     "AlphaModulated blend test not uniform."};
    return RunBlendTest(scene);
}

// Opens the scene and leaves it open, so the caller has to end it, also when a later call here
// throws. Both callers therefore make this call inside their try block.
void D3DTester::BeginBlendScene(DWORD sourceBlend, const char* sourceText, DWORD destBlend,
                                const char* destText)
{
    ThrowDXError(mD3DDevice->BeginScene(), "");
    ThrowDXError(mD3DDevice->Clear(0, nullptr, D3DCLEAR_TARGET, kClearColor, 1.0f, 0), "Clear");
    // Without blending switched on the second piece would simply replace the first, and the two
    // factors below would have no effect.
    ThrowDXError(mD3DDevice->SetRenderState(D3DRENDERSTATE_ALPHABLENDENABLE, TRUE),
                 "D3DRENDERSTATE_ALPHABLENDENABLE, TRUE");
    ThrowDXError(mD3DDevice->SetRenderState(D3DRENDERSTATE_SRCBLEND, sourceBlend), sourceText);
    ThrowDXError(mD3DDevice->SetRenderState(D3DRENDERSTATE_DESTBLEND, destBlend), destText);
    // With culling off a piece is drawn whichever way its corners wind.
    ThrowDXError(mD3DDevice->SetRenderState(D3DRENDERSTATE_CULLMODE, D3DCULL_NONE),
                 "D3DRENDERSTATE_CULLMODE, D3DCULL_NONE");
}

// Draws the two pieces over each other at the same place, reads the target back and judges the
// colour. A DirectX failure on the way and a wrong colour both fail the test; they differ only in
// the text recorded.
bool D3DTester::RunBlendTest(const BlendScene& scene)
{
    try
    {
        BeginBlendScene(scene.sourceBlend, scene.sourceText, scene.destBlend, scene.destText);
        if (scene.modulateAlpha)
        {
            // By default the first stage takes alpha from the texture alone. Multiplying brings in
            // the vertex alpha, which is what this scene measures.
            ThrowDXError(mD3DDevice->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE),
                         "D3DTSS_ALPHAOP, D3DTOP_MODULATE");
        }
        D3DTestImage image(kPieceSize, kPieceSize);
        image.FillRect(0, 0, kPieceSize, kPieceSize, scene.firstFill);
        image.Draw(mD3DDevice, mTextureSurface1, 0, 0, scene.firstVertexColor);
        // The same image and texture serve both pieces, so the first must be drawn before the
        // image is refilled.
        image.FillRect(0, 0, kPieceSize, kPieceSize, scene.secondFill);
        image.Draw(mD3DDevice, mTextureSurface1, 0, 0, scene.secondVertexColor);
        // The scene is ended before the target is locked for reading in CopyPrimary.
        mD3DDevice->EndScene();
        CopyPrimary();
    }
    catch (const TestException& error)
    {
        // Closes a scene that a failed call left open. If CopyPrimary was what threw, the scene
        // has already been ended, and the result of this extra call is not looked at.
        mD3DDevice->EndScene();
        return Fail(error.mMessage);
    }

    int32_t badCount = 0;
    const bool uniform =
        mResultImage.CheckUniformColor(scene.expected, badCount, kComparedSide, kComparedSide);
    // Wrong pixels are judged before evenness, because they fail the test while unevenness only
    // warns.
    if (badCount != 0)
    {
        return Fail(scene.failure);
    }
    return uniform ? true : Warn(scene.warning);
}

// Draws a striped piece two pixels beyond the left and top edges, so its first two columns and
// rows must be cut off and the rest must arrive unshifted.
bool D3DTester::TestClipping()
{
    try
    {
        BeginBlendScene(D3DBLEND_SRCALPHA, kSrcAlphaText, D3DBLEND_INVSRCALPHA, kInvSrcAlphaText);
        D3DTestImage image(kPieceSize, kPieceSize);
        image.MakeVerticalStripes();
        image.Draw(mD3DDevice, mTextureSurface1, -2, -2, 0xFFFFFFFF);
        mD3DDevice->EndScene();
        CopyPrimary();
    }
    catch (const TestException& error)
    {
        mD3DDevice->EndScene();
        return Fail(error.mMessage);
    }
    return mResultImage.CountStripeErrors(kClipSide, kClipSide, 0, 0) == 0 ? true
                                                                           : Warn("Clip problem detected.");
}

// Converts each pixel to opaque 8-bit-per-channel form by moving every channel's highest bit to
// the top of its byte. The tests can then compare with one set of expected colours whatever the
// display format.
void D3DTester::CopyPrimary()
{
    DDSURFACEDESC2 desc;
    memset(&desc, 0, sizeof(desc));
    desc.dwSize = DDSURFACEDESC2_DESIGN_SIZE;
    // DDLOCK_WAIT makes the call wait while the surface is still busy with drawing instead of
    // failing at once.
    ThrowDXError(mPrimarySurface->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr), "CopyPrimary Lock");

    const DDPIXELFORMAT& format = desc.ddpfPixelFormat;
    const DWORD bits = format.dwRGBBitCount;
    if (bits != 32 && bits != 16)
    {
        // The surface must be unlocked before leaving by exception, since neither caller knows
        // that it is locked.
        mPrimarySurface->Unlock(nullptr);
        throw TestException(bits == 24 ? "Can't test 24-bit mode." : "Invalid Color Depth");
    }

    const uint32_t masks[3] = {format.dwRBitMask, format.dwGBitMask, format.dwBBitMask};
    // The top bit of red, green and blue in the converted pixel, in the same order as the masks.
    const int32_t tops[3] = {23, 15, 7};
    int32_t shifts[3];
    for (int i = 0; i < 3; ++i)
    {
        // For 5-6-5 pixels the highest bits are 15, 10 and 4, giving shifts of 8, 5 and 3. A
        // 32-bit format with red in the low byte gives 23 - 7 = 16 for red and 7 - 23 = -16 for
        // blue.
        shifts[i] = tops[i] - GetHighestBit(masks[i]);
    }

    // Never read past the target, whatever size the image was given.
    const int32_t height = std::min(mResultImage.mHeight, int32_t(desc.dwHeight));
    const int32_t width = std::min(mResultImage.mWidth, int32_t(desc.dwWidth));
    const uint8_t* const rows = static_cast<const uint8_t*>(desc.lpSurface);
    for (int32_t y = 0; y < height; ++y)
    {
        // Rows are stepped by the surface's pitch, which may be larger than the width in bytes.
        const uint8_t* const row = rows + ptrdiff_t(y) * ptrdiff_t(desc.lPitch);
        uint32_t* const out = mResultImage.mBits.get() + size_t(y) * size_t(mResultImage.mWidth);
        for (int32_t x = 0; x < width; ++x)
        {
            uint32_t pixel;
            if (bits == 32)
            {
                memcpy(&pixel, row + size_t(x) * 4, 4);
            }
            else
            {
                uint16_t narrow;
                memcpy(&narrow, row + size_t(x) * 2, 2);
                pixel = narrow;
            }
            uint32_t color = 0xFF000000;
            for (int i = 0; i < 3; ++i)
            {
                const uint32_t channel = pixel & masks[i];
                // Shifting by a negative count is undefined, hence the two directions. Low bits
                // are not filled in: white in 5-6-5, 0xFFFF, comes out as 0xFFF8FCF8.
                color |= shifts[i] >= 0 ? channel << shifts[i] : channel >> -shifts[i];
            }
            out[x] = color;
        }
    }

    mPrimarySurface->Unlock(nullptr);
}

} // namespace Tern
