// Throughput of the software Direct3D device on the renderer's scenes:
// covered pixels or triangles per second, median of the runs, on a 32-bit
// and a 16-bit render target, each beside the surface image's software
// drawing of the same scene; then a play frame through both paths, in ms.
// Run it pinned to one core of a release build: see README.md.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "bench/common/BenchScenes.h"
#include "bench/common/MedianRate.h"
#include "bench/common/SurfaceImage.h"
#include "bench/common/TriangleScenes.h"
#include "framework/display/D3DInterface.h"
#include "framework/display/DDInterface.h"
#include "framework/graphics/DDImage.h"
#include "framework/graphics/Matrix3.h"
#include "framework/graphics/MemoryImage.h"
#include "platform/d3d/D3D.h"
#include "platform/ddraw/PixelFormats.h"
#include "tests/support/HeadlessDisplay.h"

namespace
{

using namespace BenchScenes;

// Rate hands this and gRunSeconds to MedianRate for each scene on both paths. Five runs give a
// true middle value, rates[2] after sorting, so one disturbed run cannot move the result far. At
// 0.15 s a run, a scene takes about 0.75 s plus one calibrating draw.
int gRuns = 5;
double gRunSeconds = 0.15;
// Null runs all scenes. It points into argv, so nothing has to free it.
const char* gOnly = nullptr; // run only scenes whose name contains this
bool gFrameParts = false;    // time each part of the play frame alone too

// The first draw, with whatever it builds on first use, only sets the repetition count and is not
// in the median. The reset is empty, so repetitions blend over what earlier ones left in the
// target.
double Rate(const std::function<void()>& draw)
{
    return MedianRate(
        draw, [] {}, gRuns, gRunSeconds);
}

// Takes the pointer by reference so the owner's own copy becomes null, and a second call on it
// does nothing.
template <class T> void ReleaseAndClear(T*& object)
{
    if (object != nullptr)
    {
        object->Release();
        object = nullptr;
    }
}

// A DirectDraw object, a render target of one format and a device on it,
// in a scene with the renderer's states.
class Bench
{
public:
    // A chain of steps where mOk short-circuits: after the first failure no later step runs, so no
    // null pointer is called through. What was made before the failure stays in the members for
    // the destructor to release. Callers must check Ok() before using the device or making
    // textures.
    explicit Bench(const DDPIXELFORMAT& targetFormat)
    {
        void* object = nullptr;
        mOk = SUCCEEDED(DirectDrawCreateEx(nullptr, &object, IID_IDirectDraw7, nullptr));
        mDirectDraw = static_cast<IDirectDraw7*>(object);
        mOk = mOk && SUCCEEDED(mDirectDraw->SetCooperativeLevel(nullptr, DDSCL_NORMAL));
        DDSURFACEDESC2 desc = {};
        desc.dwSize = sizeof(desc);
        desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT;
        desc.dwWidth = kQuadTargetSize;
        desc.dwHeight = kQuadTargetSize;
        desc.ddpfPixelFormat = targetFormat;
        // Direct3D accepts a surface as a render target only when it was created with the 3DDEVICE
        // capability, so this must be set before CreateDevice gets mTarget.
        desc.ddsCaps.dwCaps = DDSCAPS_3DDEVICE | DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY;
        mOk = mOk && SUCCEEDED(mDirectDraw->CreateSurface(&desc, &mTarget, nullptr));
        mOk = mOk && SUCCEEDED(mDirectDraw->QueryInterface(IID_IDirect3D7, reinterpret_cast<void**>(&mD3D)));
        mOk = mOk && SUCCEEDED(mD3D->CreateDevice(IID_IDirect3DHALDevice, mTarget, &mDevice));
        if (!mOk)
        {
            return;
        }
        mDevice->BeginScene();
        // The same colour, 20 30 40 in hex, that RunSoftware fills its target with, so translucent
        // texels blend over equal backgrounds on both paths.
        mDevice->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF203040, 1.0f, 0);
        // With these factors the result is source x alpha + target x (1 - alpha): an alpha of 0xFF
        // replaces the target, 0 leaves it, and 0x80 mixes about half of each.
        mDevice->SetRenderState(D3DRENDERSTATE_ALPHABLENDENABLE, TRUE);
        mDevice->SetRenderState(D3DRENDERSTATE_SRCBLEND, D3DBLEND_SRCALPHA);
        mDevice->SetRenderState(D3DRENDERSTATE_DESTBLEND, D3DBLEND_INVSRCALPHA);
        // The scenes send plain strips with no care for winding; with culling on, triangles facing
        // the wrong way would be dropped and not measured.
        mDevice->SetRenderState(D3DRENDERSTATE_CULLMODE, D3DCULL_NONE);
        // Texture alpha is multiplied by vertex alpha. The vertices here are all 0xFFFFFFFF, so
        // the texture's alpha comes through unchanged.
        mDevice->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
        // Without clamping, a bilinear sample at the quad's border would mix in texels from the
        // opposite edge of the texture.
        mDevice->SetTextureStageState(0, D3DTSS_ADDRESSU, D3DTADDRESS_CLAMP);
        mDevice->SetTextureStageState(0, D3DTSS_ADDRESSV, D3DTADDRESS_CLAMP);
    }

    // Unbinds the texture and ends the scene while the device still exists, then releases in the
    // reverse order of creation. After a failed constructor the null members are passed over.
    ~Bench()
    {
        if (mDevice != nullptr)
        {
            mDevice->SetTexture(0, nullptr);
            mDevice->EndScene();
        }
        ReleaseAndClear(mDevice);
        ReleaseAndClear(mD3D);
        ReleaseAndClear(mTarget);
        ReleaseAndClear(mDirectDraw);
    }

    // The members are raw owning pointers, so a copy would release the same objects twice.
    Bench(const Bench&) = delete;
    Bench& operator=(const Bench&) = delete;

    bool Ok() const { return mOk; }

    // A managed 8888 texture filled by texel(x, y); null on failure.
    IDirectDrawSurface7* MakeTexture(int size, const std::function<uint32_t(int x, int y)>& texel)
    {
        DDSURFACEDESC2 desc = {};
        desc.dwSize = sizeof(desc);
        desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT;
        desc.dwWidth = DWORD(size);
        desc.dwHeight = DWORD(size);
        desc.ddpfPixelFormat = Platform::MakeFormatA8R8G8B8();
        desc.ddsCaps.dwCaps = DDSCAPS_TEXTURE;
        // Managed: Direct3D decides when the texture is copied to where the device samples it. The
        // caller owns the returned reference and must release it.
        desc.ddsCaps.dwCaps2 = DDSCAPS2_D3DTEXTUREMANAGE;
        IDirectDrawSurface7* texture = nullptr;
        if (FAILED(mDirectDraw->CreateSurface(&desc, &texture, nullptr)))
        {
            return nullptr;
        }
        DDSURFACEDESC2 locked = {};
        locked.dwSize = sizeof(locked);
        if (SUCCEEDED(texture->Lock(nullptr, &locked, DDLOCK_WAIT | DDLOCK_WRITEONLY, nullptr)))
        {
            for (int y = 0; y < size; ++y)
            {
                // Rows are stepped by lPitch, in bytes, because the surface may pad them beyond
                // size x 4.
                uint32_t* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(locked.lpSurface) +
                                                            size_t(y) * size_t(locked.lPitch));
                for (int x = 0; x < size; ++x)
                {
                    row[x] = texel(x, y);
                }
            }
            texture->Unlock(nullptr);
        }
        return texture;
    }

    IDirect3DDevice7* Device() { return mDevice; }

private:
    bool mOk = false;
    IDirectDraw7* mDirectDraw = nullptr;
    IDirectDrawSurface7* mTarget = nullptr;
    IDirect3D7* mD3D = nullptr;
    IDirect3DDevice7* mDevice = nullptr;
};

// The top left corner of a sprite, in target pixels.
struct Place
{
    int x;
    int y;
};

// count places in [0, width) x [0, height), the same every run.
std::vector<Place> Places(int count, int width, int height)
{
    // The callers pass the area less the sprite's size, so sprites lie wholly inside it. Equal
    // arguments give equal lists, which is how RunSprites and RunSoftware draw at the same places
    // without sharing data.
    std::vector<Place> places;
    uint32_t seed = 12345;
    for (int i = 0; i < count; ++i)
    {
        // A linear congruential step that relies on unsigned wrap-around. Its low bits repeat
        // after short cycles, so the lowest eight are dropped before the remainder. The first step
        // gives 3554416254; shifted by 8 that is 13884438, and modulo a width of 784 it gives x =
        // 582.
        seed = seed * 1103515245u + 12345u;
        const int x = int((seed >> 8) % uint32_t(width));
        seed = seed * 1103515245u + 12345u;
        const int y = int((seed >> 8) % uint32_t(height));
        places.push_back({x, y});
    }
    return places;
}

// Already in screen space: depth 0 and a reciprocal w of 1, so the device applies no transform and
// no perspective to the texture coordinates.
D3DTLVERTEX Vertex(double x, double y, float u, float v, D3DCOLOR color)
{
    return {float(x), float(y), 0.0f, 1.0f, color, 0, u, v};
}

// The rotated quad as the renderer's matrix blit sends it: a strip of four
// corners, shifted by half a pixel.
std::vector<D3DTLVERTEX> RotatedQuad()
{
    // Each corner is turned about the origin, then moved to the target's middle. The corner (-400,
    // -300) becomes x = 512 - 346.41 + 150 - 0.5 = 315.09 and y = 512 - 200 - 259.81 - 0.5 =
    // 51.69. The turned quad reaches at most 496.4 pixels from the middle, so nothing is clipped.
    const double c = std::cos(kQuadAngle);
    const double s = std::sin(kQuadAngle);
    // Strip order: corners 0, 1, 2 make one triangle and 1, 2, 3 the other. Going round the edge
    // instead would leave part of the quad uncovered. The entries of uv follow the same order.
    const double corners[4][2] = {{-kQuadW / 2.0, -kQuadH / 2.0},
                                  {-kQuadW / 2.0, kQuadH / 2.0},
                                  {kQuadW / 2.0, -kQuadH / 2.0},
                                  {kQuadW / 2.0, kQuadH / 2.0}};
    const float uv[4][2] = {{0, 0}, {0, 1}, {1, 0}, {1, 1}};
    std::vector<D3DTLVERTEX> quad;
    for (int i = 0; i < 4; ++i)
    {
        quad.push_back(Vertex(kQuadTargetSize / 2.0 + c * corners[i][0] - s * corners[i][1] - 0.5,
                              kQuadTargetSize / 2.0 + s * corners[i][0] + c * corners[i][1] - 0.5, uv[i][0],
                              uv[i][1], 0xFFFFFFFF));
    }
    return quad;
}

// Covered pixels per second of the rotated quad.
double RunQuad(Bench& bench, uint32_t alpha, bool linear)
{
    // Returns 0 when the texture cannot be made, which Report then shows as a missed floor.
    IDirectDrawSurface7* texture =
        bench.MakeTexture(kQuadTexSize, [alpha](int x, int y) { return QuadTexel(x, y, alpha); });
    if (texture == nullptr)
    {
        return 0;
    }
    IDirect3DDevice7* device = bench.Device();
    const DWORD magnify = linear ? D3DTFG_LINEAR : D3DTFG_POINT;
    const DWORD minify = linear ? D3DTFN_LINEAR : D3DTFN_POINT;
    // The 512 texels are enlarged to 800 x 600, which calls for the magnifying filter; setting
    // both keeps the choice of point or linear independent of how the device classes the scale.
    device->SetTextureStageState(0, D3DTSS_MAGFILTER, magnify);
    device->SetTextureStageState(0, D3DTSS_MINFILTER, minify);
    std::vector<D3DTLVERTEX> quad = RotatedQuad();
    const double rate = Rate(
        [&]
        {
            // Binding is part of the timed step, as a renderer pays for it with its draws too.
            device->SetTexture(0, texture);
            device->DrawPrimitive(D3DPT_TRIANGLESTRIP, D3DFVF_TLVERTEX, quad.data(), 4, 0);
        });
    // The device holds a reference to a bound texture, so it is unbound first; the Release after
    // it can then free the texture.
    device->SetTexture(0, nullptr);
    texture->Release();
    // Turning keeps the area, so one draw covers 800 x 600 = 480,000 pixels: 1,000 draws per
    // second are 480 Mpx/s.
    return rate * double(kQuadW) * kQuadH;
}

// Triangles per second of the sprites, each its own SetTexture and strip.
double RunSprites(Bench& bench)
{
    IDirectDrawSurface7* texture = bench.MakeTexture(kSpriteSize, SpriteTexel);
    if (texture == nullptr)
    {
        return 0;
    }
    IDirect3DDevice7* device = bench.Device();
    // Set again here because RunQuad may have left linear filtering on the same device.
    device->SetTextureStageState(0, D3DTSS_MAGFILTER, D3DTFG_POINT);
    device->SetTextureStageState(0, D3DTSS_MINFILTER, D3DTFN_POINT);
    std::vector<D3DTLVERTEX> sprites;
    for (const Place& place : Places(kSpriteCount, 800 - kSpriteSize, 600 - kSpriteSize))
    {
        // Pixel centres lie on whole coordinates in this Direct3D, so a strip from x - 0.5 to x +
        // 15.5 covers the pixels x to x + 15, one texel each. Without the shift, samples would
        // fall on texel borders.
        const double x = place.x - 0.5;
        const double y = place.y - 0.5;
        sprites.push_back(Vertex(x, y, 0, 0, 0xFFFFFFFF));
        sprites.push_back(Vertex(x, y + kSpriteSize, 0, 1, 0xFFFFFFFF));
        sprites.push_back(Vertex(x + kSpriteSize, y, 1, 0, 0xFFFFFFFF));
        sprites.push_back(Vertex(x + kSpriteSize, y + kSpriteSize, 1, 1, 0xFFFFFFFF));
    }
    const double rate = Rate(
        [&]
        {
            for (int i = 0; i < kSpriteCount; ++i)
            {
                device->SetTexture(0, texture);
                // Four vertices per sprite, so sprite 3 starts at index 12. The vertices are built
                // before timing; only the calls and the drawing are measured.
                device->DrawPrimitive(D3DPT_TRIANGLESTRIP, D3DFVF_TLVERTEX, &sprites[size_t(i) * 4], 4, 0);
            }
        });
    device->SetTexture(0, nullptr);
    texture->Release();
    // One repetition draws all 10,000 sprites, two triangles each: 100 repetitions per second are
    // 2 Mtri/s.
    return rate * 2.0 * kSpriteCount;
}

// ---- The 2D path: 3D off, the surface image's software drawing ----

// The headless display of one depth (32 = 888, 16 = 565), in 2D or with the
// renderer drawing its screen through the device.
class PathDisplay : public TestSupport::HeadlessDisplay
{
public:
    PathDisplay(int depth, bool is3D) : HeadlessDisplay(depth), mReady(IsReady())
    {
        if (mReady && is3D)
        {
            // Started again as the shell does when 3D is switched on.
            Tern::DDInterface* const display = Get();
            display->mIs3D = true;
            // An Init that succeeds is not enough: without a 3D device the path would not measure
            // the renderer, so that counts as not ready too.
            mReady = display->Init(display->mHWnd, true) == Tern::DDInterface::RESULT_OK &&
                     display->mD3DInterface->mD3DDevice != nullptr;
        }
    }

    // Callers stop when this is false, before they ask for the screen or a target.
    bool Ready() const { return mReady; }

    // An image over a new surface of the display's format, opaque by force,
    // filled with one colour; null when the surface cannot be made.
    std::unique_ptr<Tern::DDImage> MakeTarget(int width, int height, const Tern::Color& fill)
    {
        std::unique_ptr<Tern::DDImage> image = MakeSurfaceImage(*this, width, height);
        if (image != nullptr)
        {
            image->FillRect(Tern::Rect(0, 0, width, height), fill, Tern::DrawMode::Normal);
        }
        return image;
    }

    // A picture of the application from its ARGB pixels.
    std::unique_ptr<Tern::MemoryImage> MakePicture(const std::vector<uint32_t>& argb, int width, int height)
    {
        auto picture = std::make_unique<Tern::MemoryImage>(GetApp());
        picture->SetBits(argb.data(), width, height);
        return picture;
    }

private:
    bool mReady;
};

// Calls argb once per pixel, row by row from the top, and packs the rows without padding.
std::vector<uint32_t> Pixels(int width, int height, const std::function<uint32_t(int x, int y)>& argb)
{
    std::vector<uint32_t> pixels(size_t(width) * size_t(height));
    for (int y = 0; y < height; ++y)
    {
        for (int x = 0; x < width; ++x)
        {
            pixels[size_t(y) * size_t(width) + size_t(x)] = argb(x, y);
        }
    }
    return pixels;
}

// The figures of the scenes drawn in software; negative when not run.
struct SoftwareFigures
{
    // -1 marks a scene that was not asked for, as 0 could be read as a measured rate.
    double quadPoint = -1;
    double quadBilinear = -1;
    double sprites = -1;
};

// The same scenes as the device's, drawn by a surface image of the target's
// depth: the quad through the matrix blit, the sprites as plain blits.
bool RunSoftware(int depth, SoftwareFigures* figures, bool quadPoint, bool quadBilinear, bool sprites)
{
    using namespace Tern;
    // Declared before the target and the pictures, so it is destroyed after them. A display that
    // is not ready and a target that cannot be made both end in the null check below.
    PathDisplay display(depth, false);
    std::unique_ptr<DDImage> target =
        display.Ready() ? display.MakeTarget(kQuadTargetSize, kQuadTargetSize, Color(0x20, 0x30, 0x40))
                        : nullptr;
    if (target == nullptr)
    {
        return false;
    }
    const Rect all(0, 0, kQuadTargetSize, kQuadTargetSize);
    auto quad = [&](uint32_t alpha, bool linear)
    {
        std::unique_ptr<MemoryImage> texture = display.MakePicture(
            Pixels(kQuadTexSize, kQuadTexSize, [alpha](int x, int y) { return QuadTexel(x, y, alpha); }),
            kQuadTexSize, kQuadTexSize);
        // Scaled to 800 x 600 about the texture's middle, turned, centred.
        Matrix3 matrix(true);
        // The factors are 800 / 512 = 1.5625 and 600 / 512 = 1.171875. As they differ, the scaling
        // has to come before the turn: stretching a turned picture unevenly would skew it.
        matrix.Scale(float(kQuadW) / kQuadTexSize, float(kQuadH) / kQuadTexSize);
        matrix.Rotate(float(-kQuadAngle));
        const float centre = kQuadTargetSize / 2.0f;
        return Rate(
                   [&]
                   {
                       target->BlitWithMatrix(texture.get(), centre, centre, matrix, all, Color::White,
                                              DrawMode::Normal, Rect(0, 0, kQuadTexSize, kQuadTexSize),
                                              linear);
                   }) *
               double(kQuadW) * kQuadH;
    };
    if (quadPoint)
    {
        // Alpha and filter must match the RunQuad calls in main, opaque with point sampling here
        // and 0x80 with bilinear below, or the printed ratio compares different work.
        figures->quadPoint = quad(0xFF, false);
    }
    if (quadBilinear)
    {
        figures->quadBilinear = quad(0x80, true);
    }
    if (sprites)
    {
        std::unique_ptr<MemoryImage> sprite =
            display.MakePicture(Pixels(kSpriteSize, kSpriteSize, SpriteTexel), kSpriteSize, kSpriteSize);
        const std::vector<Place> places = Places(kSpriteCount, 800 - kSpriteSize, 600 - kSpriteSize);
        const Rect whole(0, 0, kSpriteSize, kSpriteSize);
        // A blit has no triangles, but it counts as two so that the figure has the same unit as
        // the one from RunSprites.
        figures->sprites =
            Rate(
                [&]
                {
                    for (const Place& place : places)
                    {
                        target->Blit(sprite.get(), place.x, place.y, whole, Color::White, DrawMode::Normal);
                    }
                }) *
            2.0 * kSpriteCount;
    }
    return true;
}

// ---- The play frame ----

const int kFrameW = 640; // the application's size
const int kFrameH = 480;
const int kFrameSprites = 100;
const int kFrameRotated = 20;
const int kFrameParticles = 300;
const int kFrameGlyphs = 2000;
const int kGlyphW = 10;
const int kGlyphH = 14;

// A glyph-like picture: a white ring with soft edges in alpha.
uint32_t GlyphTexel(int x, int y)
{
    // Distance from the middle of the 10 x 14 cell, scaled so the ring is an ellipse. Alpha is
    // full at d = 0.75 and falls to 0 at 0.5 and 1.0. At (1, 6) d is 0.879, so a = 1 - 0.129 x 4 =
    // 0.484 and alpha is 123.
    const double dx = (x - 4.5) / 4.0;
    const double dy = (y - 6.5) / 6.0;
    const double d = std::sqrt(dx * dx + dy * dy);
    double a = 1.0 - std::fabs(d - 0.75) * 4.0;
    a = a < 0.0 ? 0.0 : (a > 1.0 ? 1.0 : a);
    return uint32_t(a * 255.0) << 24 | 0xFFFFFFu;
}

// A soft dot for additive particles.
uint32_t ParticleTexel(int x, int y)
{
    // Alpha falls in a line from the middle to 0 at four pixels. At (3, 3) the distance is 0.707,
    // giving 0.823 and alpha 209; the corner (0, 0) is 4.95 away and is cut to 0. A distance is
    // not negative, so no upper limit is needed.
    const double dx = x - 3.5;
    const double dy = y - 3.5;
    double a = 1.0 - std::sqrt(dx * dx + dy * dy) / 4.0;
    a = a < 0.0 ? 0.0 : a;
    return uint32_t(a * 255.0) << 24 | 0xFFC080u;
}

const int kFrameParts = 5;
// The order must match the parts array in RunPlayFrame, since times are stored and printed by
// index.
const char* const kFramePartNames[kFrameParts] = {"background", "sprites", "rotated", "particles", "glyphs"};

// Milliseconds of the play frame and of each part alone; negative when
// not measured.
struct PlayFrameTimes
{
    double whole = -1;
    // All five are spelled out: entries left off the list would start at 0, not -1.
    double parts[kFrameParts] = {-1, -1, -1, -1, -1};
};

// One play frame's times through one path, and the frame it leaves as
// opaque ARGB in `frame`; whole is negative when the path cannot be brought
// up.
PlayFrameTimes RunPlayFrame(int depth, bool is3D, std::vector<uint32_t>* frame)
{
    using namespace Tern;
    PathDisplay display(depth, is3D);
    if (!display.Ready())
    {
        // The default times carry whole = -1, which ReportPlayFrame tests for; the frame is left
        // as the caller passed it.
        return {};
    }
    DDInterface* const shell = display.Get();
    DDImage* const screen = shell->GetScreenImage();
    std::unique_ptr<MemoryImage> background =
        display.MakePicture(MakeBackground(kFrameW, kFrameH), kFrameW, kFrameH);
    std::unique_ptr<MemoryImage> ball = display.MakePicture(MakeSprite(Sprite_Alpha, 64), 64, 64);
    std::unique_ptr<MemoryImage> particle = display.MakePicture(Pixels(8, 8, ParticleTexel), 8, 8);
    std::unique_ptr<MemoryImage> glyph =
        display.MakePicture(Pixels(kGlyphW, kGlyphH, GlyphTexel), kGlyphW, kGlyphH);
    const std::vector<Place> sprites = Places(kFrameSprites, kFrameW - 64, kFrameH - 64);
    // The same seed and ranges as for the plain sprites, so the 20 turned balls lie over the first
    // 20 of those.
    const std::vector<Place> rotated = Places(kFrameRotated, kFrameW - 64, kFrameH - 64);
    const std::vector<Place> particles = Places(kFrameParticles, kFrameW - 8, kFrameH - 8);
    const Rect all(0, 0, kFrameW, kFrameH);
    const Color particleColor(255, 160, 64);
    const Color textColor(255, 240, 200);
    // 640 / 10 - 2 = 62 glyphs a row, leaving one cell free at either side. 2,000 glyphs need 33
    // rows; the last starts at y = 4 + 14 x 32 = 452 and ends at 466, inside the 480 lines.
    const int perRow = kFrameW / kGlyphW - 2;
    // In painting order, the background first. It is opaque and covers the whole screen, so a
    // whole frame does not depend on the one before it; otherwise the additive particles would
    // brighten from frame to frame.
    const std::function<void()> parts[kFrameParts] = {
        [&] { screen->Blit(background.get(), 0, 0, all, Color::White, DrawMode::Normal); },
        [&]
        {
            for (const Place& place : sprites)
            {
                screen->Blit(ball.get(), place.x, place.y, Rect(0, 0, 64, 64), Color::White,
                             DrawMode::Normal);
            }
        },
        [&]
        {
            for (int i = 0; i < kFrameRotated; ++i)
            {
                // The angles run from 0.3 to 5.81 radians, less than a full turn, so each ball has
                // its own; 32, 32 is the middle of the 64 x 64 picture.
                screen->BlitRotated(ball.get(), float(rotated[size_t(i)].x), float(rotated[size_t(i)].y),
                                    Rect(0, 0, 64, 64), all, Color::White, DrawMode::Normal, 0.3 + 0.29 * i,
                                    32.0f, 32.0f);
            }
        },
        [&]
        {
            for (const Place& place : particles)
            {
                screen->Blit(particle.get(), place.x, place.y, Rect(0, 0, 8, 8), particleColor,
                             DrawMode::Additive);
            }
        },
        [&]
        {
            for (int i = 0; i < kFrameGlyphs; ++i)
            {
                screen->Blit(glyph.get(), kGlyphW * (1 + i % perRow), 4 + kGlyphH * (i / perRow),
                             Rect(0, 0, kGlyphW, kGlyphH), textColor, DrawMode::Normal);
            }
        },
    };
    // Each part alone as a frame of its own, then the whole frame.
    auto frameOf = [&](int first, int last)
    {
        // first and last are copied because they end with the call to frameOf, while the returned
        // function runs later. What it takes by reference lives until RunPlayFrame returns. The
        // range excludes last.
        return [&, first, last]
        {
            for (int part = first; part < last; ++part)
            {
                parts[part]();
            }
            if (is3D)
            {
                // Inside the timed step, so the cost of ending a 3D frame counts. With the parts
                // timed alone, each pays for its own, so their sum can exceed the whole frame.
                shell->mD3DInterface->EndFrame();
            }
        };
    };
    PlayFrameTimes times;
    for (int part = 0; part < kFrameParts && gFrameParts; ++part)
    {
        // Frames per second turned into milliseconds: 250 per second are 4 ms.
        times.parts[part] = 1000.0 / Rate(frameOf(part, part + 1));
    }
    // Measured after the parts, so the surface read back below holds a complete frame and not just
    // the last part.
    times.whole = 1000.0 / Rate(frameOf(0, kFrameParts));
    frame->assign(size_t(kFrameW) * kFrameH, 0);
    DDSURFACEDESC desc = {};
    desc.dwSize = sizeof(desc);
    if (SUCCEEDED(shell->mDrawSurface->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr)))
    {
        const bool wide = desc.ddpfPixelFormat.dwRGBBitCount == 32;
        for (int y = 0; y < kFrameH; ++y)
        {
            const uint8_t* row =
                static_cast<const uint8_t*>(desc.lpSurface) + size_t(y) * size_t(desc.lPitch);
            for (int x = 0; x < kFrameW; ++x)
            {
                uint32_t argb = 0;
                if (wide)
                {
                    // Copied bytewise, which asks nothing of the row's alignment. The top byte may
                    // hold anything; it is overwritten with 0xFF when the pixel is stored.
                    std::memcpy(&argb, row + size_t(x) * 4, 4);
                }
                else
                {
                    uint16_t p = 0;
                    std::memcpy(&p, row + size_t(x) * 2, 2);
                    const uint32_t r = (p >> 11) & 0x1F;
                    const uint32_t g = (p >> 5) & 0x3F;
                    const uint32_t b = p & 0x1F;
                    // The top bits are repeated at the bottom so the full range is kept: 0x1F
                    // becomes 0xFF, and a red of 0x10 becomes 0x80 | 0x04 = 0x84. Shifting alone
                    // would leave white at 0xF8 and darken the comparison with 8-bit channels.
                    argb = (r << 3 | r >> 2) << 16 | (g << 2 | g >> 4) << 8 | (b << 3 | b >> 2);
                }
                (*frame)[size_t(y) * kFrameW + size_t(x)] = 0xFF000000u | argb;
            }
        }
        shell->mDrawSurface->Unlock(nullptr);
    }
    return times;
}

// The share of pixels whose channels differ by at most `tolerance`.
double Agreement(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b, int tolerance)
{
    // Also keeps the division at the end away from zero.
    if (a.size() != b.size() || a.empty())
    {
        return 0;
    }
    size_t same = 0;
    for (size_t i = 0; i < a.size(); ++i)
    {
        int worst = 0;
        for (int shift = 0; shift < 24; shift += 8)
        {
            // The worst of blue, green and red decides; alpha is not compared. The casts to int
            // come first because an unsigned difference would wrap round when b is the larger.
            worst = std::max(worst, std::abs(int((a[i] >> shift) & 0xFF) - int((b[i] >> shift) & 0xFF)));
        }
        same += worst <= tolerance ? 1 : 0;
    }
    return double(same) / double(a.size());
}

bool Wanted(const char* scene)
{
    // Any part of the name matches, with case: "quad" picks both quad scenes, "point" the opaque
    // quad and the sprites.
    return gOnly == nullptr || std::strstr(scene, gOnly) != nullptr;
}

// The device's figure against its floor, beside the 2D path's figure of the
// same scene and the ratio device / 2D (above 1: the device is faster).
bool Report(const char* scene, const char* target, double figure, const char* unit, double floor,
            double software)
{
    // The figures are per second and the floor is in millions: 480,000,000 against 400 is met.
    // Only the device is held to a floor; the 2D figure is printed for comparison.
    const bool met = figure / 1e6 >= floor;
    std::printf("%-30s %-9s %9.1f %-7s floor %5.1f  %-6s  2D %9.1f  device/2D %5.2f\n", scene, target,
                figure / 1e6, unit, floor, met ? "met" : "MISSED", software / 1e6,
                software > 0 ? figure / software : 0.0);
    return met;
}

// The play frame through both paths; the device's frame may take at most
// kFrameFloor times the 2D frame.
bool ReportPlayFrame(const char* target, int depth)
{
    const double kFrameFloor = 1.5;
    std::vector<uint32_t> software;
    std::vector<uint32_t> device;
    // Run one after the other; the 2D display is gone before the 3D one is created.
    const PlayFrameTimes softwareTimes = RunPlayFrame(depth, false, &software);
    const PlayFrameTimes deviceTimes = RunPlayFrame(depth, true, &device);
    const double softwareMs = softwareTimes.whole;
    const double deviceMs = deviceTimes.whole;
    if (softwareMs < 0 || deviceMs < 0)
    {
        std::printf("%-30s %-9s no %s display\n", "play frame", target, softwareMs < 0 ? "2D" : "3D");
        return false;
    }
    const double ratio = deviceMs / softwareMs;
    // Times, not rates, so lower is better, the reverse of Report: 6 ms against 4 ms is just met.
    // The agreement of the pictures is printed but does not change the result.
    const bool met = ratio <= kFrameFloor;
    // 565 keeps fewer bits, so its frames may differ by more.
    const int tolerance = depth == 16 ? 16 : 8;
    std::printf("%-30s %-9s %9.2f ms      2D %7.2f ms  device/2D %5.2f  floor %4.2f  %-6s  %.1f%% of pixels "
                "within %d\n",
                "play frame", target, deviceMs, softwareMs, ratio, kFrameFloor, met ? "met" : "MISSED",
                100.0 * Agreement(software, device, tolerance), tolerance);
    for (int part = 0; part < kFrameParts && gFrameParts; ++part)
    {
        std::printf("  %-28s %-9s %9.2f ms      2D %7.2f ms  device/2D %5.2f\n", kFramePartNames[part],
                    target, deviceTimes.parts[part], softwareTimes.parts[part],
                    deviceTimes.parts[part] / softwareTimes.parts[part]);
    }
    return met;
}

} // namespace

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
    {
        if (std::strcmp(argv[i], "--quick") == 0)
        {
            gRunSeconds = 0.05;
        }
        else if (std::strcmp(argv[i], "--parts") == 0)
        {
            gFrameParts = true;
        }
        else if (std::strcmp(argv[i], "--only") == 0 && i + 1 < argc)
        {
            // Steps over the word so it is not read as an option itself.
            gOnly = argv[++i];
        }
    }
    // The displays of the 2D path and the renderer run without a window on
    // screen.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    std::printf("d3d_bench: median of %d runs; quad %dx%d rotated 30 degrees; %d sprites of %dx%d\n", gRuns,
                kQuadW, kQuadH, kSpriteCount, kSpriteSize, kSpriteSize);
    std::printf("2D: the same scene drawn by a surface image of the target's format, 3D off\n");
    std::printf(
        "play frame %dx%d: background, %d alpha sprites 64x64, %d rotated bilinear 64x64, %d additive "
        "8x8 particles, %d glyphs %dx%d (one alpha picture blitted in a colour, no font)\n",
        kFrameW, kFrameH, kFrameSprites, kFrameRotated, kFrameParticles, kFrameGlyphs, kGlyphW, kGlyphH);
    // Format and depth must describe the same pixels: the format makes the device's target, the
    // depth the display of the 2D path and the play frame.
    struct Target
    {
        const char* name;
        DDPIXELFORMAT format;
        int depth;
    };
    const Target targets[] = {{"X8R8G8B8", Platform::MakeFormatX8R8G8B8(), 32},
                              {"R5G6B5", Platform::MakeFormatR5G6B5(), 16}};
    bool met = true;
    for (const Target& target : targets)
    {
        const bool quadPoint = Wanted("quad point opaque");
        const bool quadBilinear = Wanted("quad bilinear alpha 0x80");
        const bool sprites = Wanted("sprites 16x16 point");
        double deviceFigures[3] = {0, 0, 0};
        {
            // In a block of its own, so the device and its target are released before the software
            // path starts.
            Bench bench(target.format);
            if (!bench.Ok())
            {
                std::fprintf(stderr, "d3d_bench: no device on a %s target\n", target.name);
                return 1;
            }
            deviceFigures[0] = quadPoint ? RunQuad(bench, 0xFF, false) : 0;
            deviceFigures[1] = quadBilinear ? RunQuad(bench, 0x80, true) : 0;
            deviceFigures[2] = sprites ? RunSprites(bench) : 0;
        }
        SoftwareFigures software;
        // When only the play frame is wanted the test stops here, and no 2D display is set up for
        // nothing.
        if ((quadPoint || quadBilinear || sprites) &&
            !RunSoftware(target.depth, &software, quadPoint, quadBilinear, sprites))
        {
            std::fprintf(stderr, "d3d_bench: no 2D display on a %s target\n", target.name);
            return 1;
        }
        if (quadPoint)
        {
            // Report stands before && so that it runs and prints its row even after an earlier
            // miss; with met first, one miss would silence the remaining rows.
            met = Report("quad point opaque", target.name, deviceFigures[0], "Mpx/s", 400,
                         software.quadPoint) &&
                  met;
        }
        if (quadBilinear)
        {
            met = Report("quad bilinear alpha 0x80", target.name, deviceFigures[1], "Mpx/s", 60,
                         software.quadBilinear) &&
                  met;
        }
        if (sprites)
        {
            met = Report("sprites 16x16 point", target.name, deviceFigures[2], "Mtri/s", 1.5,
                         software.sprites) &&
                  met;
        }
        if (Wanted("play frame"))
        {
            met = ReportPlayFrame(target.name, target.depth) && met;
        }
    }
    // Non-zero also when a floor is missed, so a script can tell from the exit code alone.
    return met ? 0 : 1;
}
