// Throughput of RasterizeTriangles, side by side with SDL2's software
// renderer and pixman drawing the same scenes in the same run. Covered pixels
// per second (the pixels our rasteriser covers for the scene), median of the
// runs. Run it pinned to one core of a release build: see README.md.

#include <SDL.h>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <pixman.h>
#include <random>
#include <string>
#include <vector>

#include "bench/common/MedianRate.h"
#include "bench/common/TriangleScenes.h"
#include "framework/rasteriser/RasterizeTriangles.h"

namespace
{

using BenchScenes::kQuadH;
using BenchScenes::kQuadW;
using BenchScenes::kSpriteCount;
using BenchScenes::kSpriteSize;
const int kDestSize = BenchScenes::kQuadTargetSize;
const double kAngle = BenchScenes::kQuadAngle;
const int kTexSize = BenchScenes::kQuadTexSize;
const int kSpriteDestW = 800;
const int kSpriteDestH = 600;
int gRuns = 7;
double gRunSeconds = 0.15;
const char* gOnly = nullptr; // run only scenes whose name contains this

double MedianRate(const std::function<void()>& draw, const std::function<void()>& reset)
{
    return BenchScenes::MedianRate(draw, reset, gRuns, gRunSeconds);
}

// ---- scene geometry --------------------------------------------------------

struct Point
{
    double x;
    double y;
};

// Corners of the rotated quad: top-left, top-right, bottom-left, bottom-right.
void QuadCorners(Point (&corners)[4])
{
    const double c = std::cos(kAngle);
    const double s = std::sin(kAngle);
    const double half[4][2] = {{-kQuadW / 2.0, -kQuadH / 2.0},
                               {kQuadW / 2.0, -kQuadH / 2.0},
                               {-kQuadW / 2.0, kQuadH / 2.0},
                               {kQuadW / 2.0, kQuadH / 2.0}};
    for (int i = 0; i < 4; ++i)
    {
        corners[i] = {kDestSize / 2.0 + c * half[i][0] - s * half[i][1],
                      kDestSize / 2.0 + s * half[i][0] + c * half[i][1]};
    }
}

std::vector<uint32_t> MakeTexture(uint32_t alpha)
{
    std::vector<uint32_t> texels(size_t(kTexSize) * kTexSize);
    for (int y = 0; y < kTexSize; ++y)
    {
        for (int x = 0; x < kTexSize; ++x)
        {
            texels[size_t(y) * kTexSize + x] = BenchScenes::QuadTexel(x, y, alpha);
        }
    }
    return texels;
}

std::vector<uint32_t> MakeSpriteTexture()
{
    std::vector<uint32_t> texels(size_t(kSpriteSize) * kSpriteSize);
    for (int y = 0; y < kSpriteSize; ++y)
    {
        for (int x = 0; x < kSpriteSize; ++x)
        {
            texels[size_t(y) * kSpriteSize + x] = BenchScenes::SpriteTexel(x, y);
        }
    }
    return texels;
}

struct Sprite
{
    int x;
    int y;
};

std::vector<Sprite> MakeSprites()
{
    std::mt19937 rng(4242);
    std::uniform_int_distribution<int> px(0, kSpriteDestW - kSpriteSize);
    std::uniform_int_distribution<int> py(0, kSpriteDestH - kSpriteSize);
    std::vector<Sprite> sprites(kSpriteCount);
    for (Sprite& s : sprites)
    {
        s = {px(rng), py(rng)};
    }
    return sprites;
}

// ---- scenes ----------------------------------------------------------------

struct QuadScene
{
    const char* name;
    int format; // Tern::PixelFormat
    bool alpha; // texture alpha 0x80 everywhere over destination alpha 0x80
    bool bilinear;
};

struct Figures
{
    double ours;
    double sdl;    // 0 when not measured
    double pixman; // 0 when not measured
};

double CountCovered()
{
    // Every scene covers the pixels the opaque quad covers.
    std::vector<uint32_t> dest(size_t(kDestSize) * kDestSize, 0);
    std::vector<uint32_t> texels = MakeTexture(0xFF);
    const Tern::RasterTexture texture = {texels.data(), kTexSize, kTexSize, false, false};
    Point c[4];
    QuadCorners(c);
    const Tern::TexturedVertex v[4] = {{float(c[0].x), float(c[0].y), 0, 0, 0},
                                       {float(c[1].x), float(c[1].y), 1, 0, 0},
                                       {float(c[2].x), float(c[2].y), 0, 1, 0},
                                       {float(c[3].x), float(c[3].y), 1, 1, 0}};
    Tern::RasterizeTriangles(v, 4, &texture, 255, 255, 255, 255, 0, 0, 0, kDestSize, kDestSize, dest.data(),
                             kDestSize * 4, Tern::PixelFormat_8888, false, false);
    double n = 0;
    for (uint32_t p : dest)
    {
        n += p != 0 ? 1 : 0;
    }
    return n;
}

Figures RunQuad(const QuadScene& scene, double covered)
{
    const bool wide = scene.format == Tern::PixelFormat_8888 || scene.format == Tern::PixelFormat_888;
    const int bytes = wide ? 4 : 2;
    const int pitch = kDestSize * bytes;
    std::vector<uint32_t> texels = MakeTexture(scene.alpha ? 0x80 : 0xFF);
    std::vector<unsigned char> dest(size_t(pitch) * kDestSize);
    const uint32_t background = scene.alpha ? 0x80204060 : 0xFF204060;
    auto reset = [&]
    {
        for (size_t i = 0; i + bytes <= dest.size(); i += bytes)
        {
            if (bytes == 4)
            {
                std::memcpy(&dest[i], &background, 4);
            }
            else
            {
                const uint16_t d = 0x2104;
                std::memcpy(&dest[i], &d, 2);
            }
        }
    };
    Point c[4];
    QuadCorners(c);
    Figures f = {0, 0, 0};

    // Ours.
    {
        const Tern::RasterTexture texture = {texels.data(), kTexSize, kTexSize, false, scene.alpha};
        const Tern::TexturedVertex v[4] = {{float(c[0].x), float(c[0].y), 0, 0, 0},
                                           {float(c[1].x), float(c[1].y), 1, 0, 0},
                                           {float(c[2].x), float(c[2].y), 0, 1, 0},
                                           {float(c[3].x), float(c[3].y), 1, 1, 0}};
        f.ours = covered * MedianRate(
                               [&]
                               {
                                   Tern::RasterizeTriangles(v, 4, &texture, 255, 255, 255, 255, 0, 0, 0,
                                                            kDestSize, kDestSize, dest.data(), pitch,
                                                            scene.format, scene.bilinear, false);
                               },
                               reset);
    }

    // SDL2 software renderer.
    {
        SDL_Surface* surface =
            SDL_CreateRGBSurfaceWithFormatFrom(dest.data(), kDestSize, kDestSize, bytes * 8, pitch,
                                               wide ? SDL_PIXELFORMAT_ARGB8888 : SDL_PIXELFORMAT_RGB565);
        SDL_Renderer* renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
        SDL_Texture* texture = renderer ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                                            SDL_TEXTUREACCESS_STATIC, kTexSize, kTexSize)
                                        : nullptr;
        if (texture)
        {
            SDL_UpdateTexture(texture, nullptr, texels.data(), kTexSize * 4);
            SDL_SetTextureBlendMode(texture, scene.alpha ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
            SDL_SetTextureScaleMode(texture, scene.bilinear ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
            const SDL_Color white = {255, 255, 255, 255};
            const SDL_Vertex v[4] = {{{float(c[0].x), float(c[0].y)}, white, {0, 0}},
                                     {{float(c[1].x), float(c[1].y)}, white, {1, 0}},
                                     {{float(c[2].x), float(c[2].y)}, white, {0, 1}},
                                     {{float(c[3].x), float(c[3].y)}, white, {1, 1}}};
            const int indices[6] = {0, 1, 2, 1, 3, 2};
            bool ok = true;
            f.sdl = covered * MedianRate(
                                  [&]
                                  {
                                      ok = ok && SDL_RenderGeometry(renderer, texture, v, 4, indices, 6) == 0;
                                      SDL_RenderFlush(renderer);
                                  },
                                  reset);
            if (!ok)
            {
                f.sdl = 0;
            }
            SDL_DestroyTexture(texture);
        }
        if (renderer)
        {
            SDL_DestroyRenderer(renderer);
        }
        if (surface)
        {
            SDL_FreeSurface(surface);
        }
    }

    // pixman: OVER through the inverse of the quad's transform, over the
    // quad's bounding box.
    {
        pixman_image_t* src =
            pixman_image_create_bits(PIXMAN_a8r8g8b8, kTexSize, kTexSize, texels.data(), kTexSize * 4);
        pixman_image_t* dst =
            pixman_image_create_bits(wide ? PIXMAN_a8r8g8b8 : PIXMAN_r5g6b5, kDestSize, kDestSize,
                                     reinterpret_cast<uint32_t*>(dest.data()), pitch);
        const double cs = std::cos(kAngle);
        const double sn = std::sin(kAngle);
        const double sx = double(kTexSize) / kQuadW;
        const double sy = double(kTexSize) / kQuadH;
        const double cx = kDestSize / 2.0;
        const double cy = kDestSize / 2.0;
        // source = S^-1 (R(-a) (d - C) + half size)
        pixman_f_transform ft;
        ft.m[0][0] = sx * cs;
        ft.m[0][1] = sx * sn;
        ft.m[0][2] = sx * (-cs * cx - sn * cy + kQuadW / 2.0);
        ft.m[1][0] = -sy * sn;
        ft.m[1][1] = sy * cs;
        ft.m[1][2] = sy * (sn * cx - cs * cy + kQuadH / 2.0);
        ft.m[2][0] = 0;
        ft.m[2][1] = 0;
        ft.m[2][2] = 1;
        pixman_transform t;
        pixman_transform_from_pixman_f_transform(&t, &ft);
        pixman_image_set_transform(src, &t);
        pixman_image_set_filter(src, scene.bilinear ? PIXMAN_FILTER_BILINEAR : PIXMAN_FILTER_NEAREST, nullptr,
                                0);
        double minX = 1e9, minY = 1e9, maxX = -1e9, maxY = -1e9;
        for (const Point& p : c)
        {
            minX = std::min(minX, p.x);
            minY = std::min(minY, p.y);
            maxX = std::max(maxX, p.x);
            maxY = std::max(maxY, p.y);
        }
        const int x0 = int(std::floor(minX));
        const int y0 = int(std::floor(minY));
        const int w = int(std::ceil(maxX)) - x0;
        const int h = int(std::ceil(maxY)) - y0;
        f.pixman = covered * MedianRate(
                                 [&]
                                 {
                                     pixman_image_composite32(scene.alpha ? PIXMAN_OP_OVER : PIXMAN_OP_SRC,
                                                              src, nullptr, dst, x0, y0, 0, 0, x0, y0, w, h);
                                 },
                                 reset);
        pixman_image_unref(src);
        pixman_image_unref(dst);
    }
    return f;
}

// Triangles per second for the sprites.
Figures RunSprites()
{
    const std::vector<uint32_t> texels = MakeSpriteTexture();
    const std::vector<Sprite> sprites = MakeSprites();
    std::vector<uint32_t> dest(size_t(kSpriteDestW) * kSpriteDestH);
    auto reset = [&] { std::fill(dest.begin(), dest.end(), 0xFF102030u); };
    const double triangles = 2.0 * kSpriteCount;
    Figures f = {0, 0, 0};

    {
        const Tern::RasterTexture texture = {texels.data(), kSpriteSize, kSpriteSize, true, false};
        f.ours = triangles * MedianRate(
                                 [&]
                                 {
                                     for (const Sprite& s : sprites)
                                     {
                                         const float x = float(s.x);
                                         const float y = float(s.y);
                                         const float e = float(kSpriteSize);
                                         const Tern::TexturedVertex v[4] = {{x, y, 0, 0, 0},
                                                                            {x + e, y, 1, 0, 0},
                                                                            {x, y + e, 0, 1, 0},
                                                                            {x + e, y + e, 1, 1, 0}};
                                         Tern::RasterizeTriangles(v, 4, &texture, 255, 255, 255, 255, 0, 0, 0,
                                                                  kSpriteDestW, kSpriteDestH, dest.data(),
                                                                  kSpriteDestW * 4, Tern::PixelFormat_8888,
                                                                  false, false);
                                     }
                                 },
                                 reset);
    }
    {
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(dest.data(), kSpriteDestW, kSpriteDestH, 32,
                                                                  kSpriteDestW * 4, SDL_PIXELFORMAT_ARGB8888);
        SDL_Renderer* renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
        SDL_Texture* texture = renderer
                                   ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                                       SDL_TEXTUREACCESS_STATIC, kSpriteSize, kSpriteSize)
                                   : nullptr;
        if (texture)
        {
            SDL_UpdateTexture(texture, nullptr, texels.data(), kSpriteSize * 4);
            SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
            const SDL_Color white = {255, 255, 255, 255};
            const int indices[6] = {0, 1, 2, 1, 3, 2};
            f.sdl = triangles * MedianRate(
                                    [&]
                                    {
                                        for (const Sprite& s : sprites)
                                        {
                                            const float x = float(s.x);
                                            const float y = float(s.y);
                                            const float e = float(kSpriteSize);
                                            const SDL_Vertex v[4] = {{{x, y}, white, {0, 0}},
                                                                     {{x + e, y}, white, {1, 0}},
                                                                     {{x, y + e}, white, {0, 1}},
                                                                     {{x + e, y + e}, white, {1, 1}}};
                                            SDL_RenderGeometry(renderer, texture, v, 4, indices, 6);
                                        }
                                        SDL_RenderFlush(renderer);
                                    },
                                    reset);
            SDL_DestroyTexture(texture);
        }
        if (renderer)
        {
            SDL_DestroyRenderer(renderer);
        }
        if (surface)
        {
            SDL_FreeSurface(surface);
        }
    }
    {
        pixman_image_t* src = pixman_image_create_bits(PIXMAN_a8r8g8b8, kSpriteSize, kSpriteSize,
                                                       const_cast<uint32_t*>(texels.data()), kSpriteSize * 4);
        pixman_image_t* dst = pixman_image_create_bits(PIXMAN_a8r8g8b8, kSpriteDestW, kSpriteDestH,
                                                       dest.data(), kSpriteDestW * 4);
        f.pixman = triangles * MedianRate(
                                   [&]
                                   {
                                       for (const Sprite& s : sprites)
                                       {
                                           pixman_image_composite32(PIXMAN_OP_OVER, src, nullptr, dst, 0, 0,
                                                                    0, 0, s.x, s.y, kSpriteSize, kSpriteSize);
                                       }
                                   },
                                   reset);
        pixman_image_unref(src);
        pixman_image_unref(dst);
    }
    return f;
}

void PrintRow(const char* name, const char* unit, const Figures& f, bool unlikeSdl, double floor)
{
    char sdlRatio[32] = "n/a";
    char pixmanRatio[32] = "n/a";
    if (f.sdl > 0)
    {
        std::snprintf(sdlRatio, sizeof(sdlRatio), "%.2fx%s", f.ours / f.sdl,
                      unlikeSdl ? " (unlike work)" : "");
    }
    if (f.pixman > 0)
    {
        std::snprintf(pixmanRatio, sizeof(pixmanRatio), "%.2fx", f.ours / f.pixman);
    }
    std::printf("%-28s %9.1f %-7s %9.1f %9.1f   %-22s %-8s %s\n", name, f.ours / 1e6, unit, f.sdl / 1e6,
                f.pixman / 1e6, sdlRatio, pixmanRatio,
                floor > 0 ? (f.ours / 1e6 >= floor ? "floor met" : "FLOOR MISSED") : "");
}

} // namespace

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
    {
        if (std::strcmp(argv[i], "--quick") == 0)
        {
            gRuns = 5;
            gRunSeconds = 0.05;
        }
        else if (std::strcmp(argv[i], "--only") == 0 && i + 1 < argc)
        {
            gOnly = argv[++i];
        }
    }
    if (SDL_Init(0) != 0)
    {
        std::fprintf(stderr, "SDL_Init: %s\n", SDL_GetError());
    }
    const double covered = CountCovered();
    std::printf("raster_bench: median of %d runs; quad covers %.0f pixels; 16-bit destinations are 565\n",
                gRuns, covered);
    std::printf("%-28s %9s %-7s %9s %9s   %-22s %-8s\n", "scene", "ours", "", "SDL2", "pixman", "vs SDL2",
                "vs pixman");
    const QuadScene scenes[] = {
        {"quad point opaque", Tern::PixelFormat_8888, false, false},
        {"quad point alpha", Tern::PixelFormat_8888, true, false},
        {"quad bilinear alpha (0x19)", Tern::PixelFormat_8888, true, true},
        {"quad bilinear 565", Tern::PixelFormat_565, true, true},
    };
    const double floors[] = {400, 0, 60, 0};
    bool met = true;
    for (size_t i = 0; i < sizeof(scenes) / sizeof(scenes[0]); ++i)
    {
        if (gOnly != nullptr && std::strstr(scenes[i].name, gOnly) == nullptr)
        {
            continue;
        }
        const Figures f = RunQuad(scenes[i], covered);
        PrintRow(scenes[i].name, "Mpx/s", f, scenes[i].bilinear, floors[i]);
        met = met && (floors[i] <= 0 || f.ours / 1e6 >= floors[i]);
    }
    if (gOnly == nullptr || std::strstr("sprites", gOnly) != nullptr)
    {
        const Figures sprites = RunSprites();
        PrintRow("sprites 16x16 (point alpha)", "Mtri/s", sprites, false, 1.5);
        met = met && sprites.ours / 1e6 >= 1.5;
    }
    SDL_Quit();
    return met ? 0 : 1;
}
