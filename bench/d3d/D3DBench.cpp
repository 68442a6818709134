// Throughput of the software Direct3D device on the renderer's scenes:
// covered pixels or triangles per second, median of the runs, on a 32-bit
// and a 16-bit render target. Run it pinned to one core of a release build:
// see README.md.

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "bench/common/MedianRate.h"
#include "bench/common/TriangleScenes.h"
#include "platform/d3d/D3D.h"
#include "platform/ddraw/PixelFormats.h"

namespace
{

using namespace BenchScenes;

int gRuns = 5;
double gRunSeconds = 0.15;
const char* gOnly = nullptr; // run only scenes whose name contains this

double Rate(const std::function<void()>& draw)
{
    return MedianRate(
        draw, [] {}, gRuns, gRunSeconds);
}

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
        desc.ddsCaps.dwCaps = DDSCAPS_3DDEVICE | DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY;
        mOk = mOk && SUCCEEDED(mDirectDraw->CreateSurface(&desc, &mTarget, nullptr));
        mOk = mOk && SUCCEEDED(mDirectDraw->QueryInterface(IID_IDirect3D7, reinterpret_cast<void**>(&mD3D)));
        mOk = mOk && SUCCEEDED(mD3D->CreateDevice(IID_IDirect3DHALDevice, mTarget, &mDevice));
        if (!mOk)
        {
            return;
        }
        mDevice->BeginScene();
        mDevice->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF203040, 1.0f, 0);
        mDevice->SetRenderState(D3DRENDERSTATE_ALPHABLENDENABLE, TRUE);
        mDevice->SetRenderState(D3DRENDERSTATE_SRCBLEND, D3DBLEND_SRCALPHA);
        mDevice->SetRenderState(D3DRENDERSTATE_DESTBLEND, D3DBLEND_INVSRCALPHA);
        mDevice->SetRenderState(D3DRENDERSTATE_CULLMODE, D3DCULL_NONE);
        mDevice->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
        mDevice->SetTextureStageState(0, D3DTSS_ADDRESSU, D3DTADDRESS_CLAMP);
        mDevice->SetTextureStageState(0, D3DTSS_ADDRESSV, D3DTADDRESS_CLAMP);
    }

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

D3DTLVERTEX Vertex(double x, double y, float u, float v, D3DCOLOR color)
{
    return {float(x), float(y), 0.0f, 1.0f, color, 0, u, v};
}

// The rotated quad as the renderer's matrix blit sends it: a strip of four
// corners, shifted by half a pixel.
std::vector<D3DTLVERTEX> RotatedQuad()
{
    const double c = std::cos(kQuadAngle);
    const double s = std::sin(kQuadAngle);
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
    IDirectDrawSurface7* texture =
        bench.MakeTexture(kQuadTexSize, [alpha](int x, int y) { return QuadTexel(x, y, alpha); });
    if (texture == nullptr)
    {
        return 0;
    }
    IDirect3DDevice7* device = bench.Device();
    const DWORD magnify = linear ? D3DTFG_LINEAR : D3DTFG_POINT;
    const DWORD minify = linear ? D3DTFN_LINEAR : D3DTFN_POINT;
    device->SetTextureStageState(0, D3DTSS_MAGFILTER, magnify);
    device->SetTextureStageState(0, D3DTSS_MINFILTER, minify);
    std::vector<D3DTLVERTEX> quad = RotatedQuad();
    const double rate = Rate(
        [&]
        {
            device->SetTexture(0, texture);
            device->DrawPrimitive(D3DPT_TRIANGLESTRIP, D3DFVF_TLVERTEX, quad.data(), 4, 0);
        });
    device->SetTexture(0, nullptr);
    texture->Release();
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
    device->SetTextureStageState(0, D3DTSS_MAGFILTER, D3DTFG_POINT);
    device->SetTextureStageState(0, D3DTSS_MINFILTER, D3DTFN_POINT);
    std::vector<D3DTLVERTEX> sprites;
    uint32_t seed = 12345;
    for (int i = 0; i < kSpriteCount; ++i)
    {
        seed = seed * 1103515245u + 12345u;
        const double x = double((seed >> 8) % (800 - kSpriteSize)) - 0.5;
        seed = seed * 1103515245u + 12345u;
        const double y = double((seed >> 8) % (600 - kSpriteSize)) - 0.5;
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
                device->DrawPrimitive(D3DPT_TRIANGLESTRIP, D3DFVF_TLVERTEX, &sprites[size_t(i) * 4], 4, 0);
            }
        });
    device->SetTexture(0, nullptr);
    texture->Release();
    return rate * 2.0 * kSpriteCount;
}

bool Wanted(const char* scene)
{
    return gOnly == nullptr || std::strstr(scene, gOnly) != nullptr;
}

bool Report(const char* scene, const char* target, double figure, const char* unit, double floor)
{
    const bool met = figure / 1e6 >= floor;
    std::printf("%-30s %-9s %9.1f %-7s floor %5.1f  %s\n", scene, target, figure / 1e6, unit, floor,
                met ? "met" : "MISSED");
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
        else if (std::strcmp(argv[i], "--only") == 0 && i + 1 < argc)
        {
            gOnly = argv[++i];
        }
    }
    std::printf("d3d_bench: median of %d runs; quad %dx%d rotated 30 degrees; %d sprites of %dx%d\n", gRuns,
                kQuadW, kQuadH, kSpriteCount, kSpriteSize, kSpriteSize);
    struct Target
    {
        const char* name;
        DDPIXELFORMAT format;
    };
    const Target targets[] = {{"X8R8G8B8", Platform::MakeFormatX8R8G8B8()},
                              {"R5G6B5", Platform::MakeFormatR5G6B5()}};
    bool met = true;
    for (const Target& target : targets)
    {
        Bench bench(target.format);
        if (!bench.Ok())
        {
            std::fprintf(stderr, "d3d_bench: no device on a %s target\n", target.name);
            return 1;
        }
        if (Wanted("quad point opaque"))
        {
            met = Report("quad point opaque", target.name, RunQuad(bench, 0xFF, false), "Mpx/s", 400) && met;
        }
        if (Wanted("quad bilinear alpha 0x80"))
        {
            met = Report("quad bilinear alpha 0x80", target.name, RunQuad(bench, 0x80, true), "Mpx/s", 60) &&
                  met;
        }
        if (Wanted("sprites 16x16 point"))
        {
            met = Report("sprites 16x16 point", target.name, RunSprites(bench), "Mtri/s", 1.5) && met;
        }
    }
    return met ? 0 : 1;
}
