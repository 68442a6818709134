// Throughput of RasterizeTriangles, side by side with SDL2's software
// renderer and pixman drawing the same scenes in the same run. Covered pixels
// per second (the pixels our rasteriser covers for the scene), median of the
// runs. Run it pinned to one core of a release build: see README.md.

#include <SDL.h>
#include <algorithm>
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
#include "bench/common/OnlyScenes.h"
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
// Race reads these two settings for every scene. main changes them only while parsing its
// arguments, before the first scene runs, so all rows of one run are measured alike.
int gRuns = 7;
double gRunSeconds = 0.15;

using BenchScenes::Contender;
using BenchScenes::InterleavedRates;
using BenchScenes::Premultiply;
using BenchScenes::Spread;
using BenchScenes::SpreadOf;

// ---- scene geometry --------------------------------------------------------

struct Point
{
    double x;
    double y;
};

// Corners of the rotated quad: top-left, top-right, bottom-left, bottom-right.
void QuadCorners(Point (&corners)[4])
{
    // Each corner's offset from the centre is rotated and then moved to the middle of the square
    // destination. Y grows downwards, so a positive angle turns the quad clockwise on screen.
    // RunQuad builds the exact inverse of this mapping for pixman, so a change to the rotation or
    // the centre here has to be made there too.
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

// The texels have straight, not premultiplied, alpha. Our rasteriser and SDL take them as they
// are, while pixman gets a copy passed through Premultiply.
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

// The seed is fixed, so each call gives the same positions with a given standard library, and
// rates from different runs are for the same drawing work.
std::vector<Sprite> MakeSprites()
{
    std::mt19937 rng(4242);
    // The distribution's bounds are inclusive. For a 16-pixel sprite, x runs from 0 to 784, and
    // 784 + 16 = 800 still ends at the right edge, so no sprite needs clipping.
    std::uniform_int_distribution<int> px(0, kSpriteDestW - kSpriteSize);
    std::uniform_int_distribution<int> py(0, kSpriteDestH - kSpriteSize);
    std::vector<Sprite> sprites(kSpriteCount);
    for (Sprite& s : sprites)
    {
        // Braces evaluate their elements left to right, so x takes its random number before y.
        // Plain function arguments would leave that order to the compiler and could change the
        // layout.
        s = {px(rng), py(rng)};
    }
    return sprites;
}

// ---- scenes ----------------------------------------------------------------

struct QuadScene
{
    const char* name;
    int format; // Tern::PixelFormat
    bool alpha; // texture alpha 0x80 everywhere
    // Selects linear or nearest sampling for all three contenders, and in main also the "unlike"
    // mark on the SDL ratio.
    bool bilinear;
};

// Per contender: the median rate (covered pixels or triangles per second)
// and ours over it per round; rate 0 when not measured.
struct Figures
{
    // The rates are plain units per second, and PrintRow divides them by 1e6. A zero in sdl or
    // pixman makes PrintRow show "n/a" for that ratio.
    double ours = 0;
    double sdl = 0;
    double pixman = 0;
    Spread vsSdl = {0, 0, 0};
    Spread vsPixman = {0, 0, 0};
    // The output check against pixman: the share of covered pixels within
    // `tolerance` per channel.
    double agreeing = 0;
    int tolerance = 0;
};

// Rates of ours, SDL's and pixman's (in that order; a contender with no
// draw is skipped) as `units` per second, with ours over each per round.
Figures Race(const std::vector<Contender>& contenders, double units)
{
    std::vector<Contender> present;
    // Maps a fixed slot (0 ours, 1 SDL, 2 pixman) to its position in the compacted list, or -1
    // when absent. Without SDL the list holds ours and pixman, and index becomes {0, -1, 1}.
    std::vector<int> index(3, -1);
    for (size_t i = 0; i < contenders.size(); ++i)
    {
        if (contenders[i].draw)
        {
            index[i] = int(present.size());
            present.push_back(contenders[i]);
        }
    }
    // The result is indexed by contender first and round second, and the contender index is the
    // compacted one, so every lookup has to go through index.
    const std::vector<std::vector<double>> rates = InterleavedRates(present, gRuns, gRunSeconds * 3);
    Figures f;
    // A contender's rate counts draws per second, so multiplying by the units in one draw gives
    // units per second. For example, 2000 draws per second of 100000 covered pixels is 2e8,
    // printed as 200.0 Mpx/s.
    auto rateOf = [&](int which)
    { return index[which] < 0 ? 0.0 : units * SpreadOf(rates[index[which]]).median; };
    auto versus = [&](int which)
    {
        if (index[which] < 0)
        {
            return Spread{0, 0, 0};
        }
        std::vector<double> ratios;
        for (int r = 0; r < gRuns; ++r)
        {
            // The ratio is taken within a round and the median afterwards, so a slowdown that hits
            // a whole round cancels out. If ours runs at 100 then 50 and the other at 50 then 25,
            // both rounds give 2. Ours must be present, because index[0] is used without a test.
            ratios.push_back(rates[index[0]][r] / rates[index[which]][r]);
        }
        return SpreadOf(ratios);
    };
    f.ours = rateOf(0);
    f.sdl = rateOf(1);
    f.pixman = rateOf(2);
    f.vsSdl = versus(1);
    f.vsPixman = versus(2);
    return f;
}

// A destination of one pixel format as 0xRRGGBB per pixel; 565 widened by
// repeating each field's top bits.
uint32_t ReadPixel(const unsigned char* dest, int pitch, bool wide, int x, int y)
{
    // pitch is in bytes, while x counts pixels of 4 or 2 bytes.
    const unsigned char* p = dest + size_t(y) * pitch + size_t(x) * (wide ? 4 : 2);
    if (wide)
    {
        uint32_t v;
        std::memcpy(&v, p, 4);
        // The top byte is alpha or unused, depending on the format, so it is dropped and cannot
        // count as a difference.
        return v & 0xFFFFFFu;
    }
    uint16_t v;
    std::memcpy(&v, p, 2);
    const uint32_t r = (v >> 11) & 0x1F;
    const uint32_t g = (v >> 5) & 0x3F;
    const uint32_t b = v & 0x1F;
    // Repeating the top bits makes the full range reach both ends: a 5-bit 31 becomes 248 | 7 =
    // 255 and a 6-bit 63 becomes 252 | 3 = 255, while 0 stays 0. A 5-bit 16 becomes 128 | 4 = 132.
    return (((r << 3) | (r >> 2)) << 16) | (((g << 2) | (g >> 4)) << 8) | ((b << 3) | (b >> 2));
}

// The share of the mask's pixels on which a and b agree within tolerance
// per channel.
double Agreeing(const unsigned char* a, const unsigned char* b, int pitch, bool wide, int width, int height,
                const std::vector<uint8_t>& mask, int tolerance)
{
    size_t counted = 0;
    size_t within = 0;
    for (int y = 0; y < height; ++y)
    {
        for (int x = 0; x < width; ++x)
        {
            // The mask is packed with one byte per pixel, so its rows step by width and not by
            // pitch.
            if (mask[size_t(y) * width + x] == 0)
            {
                continue;
            }
            ++counted;
            const uint32_t pa = ReadPixel(a, pitch, wide, x, y);
            const uint32_t pb = ReadPixel(b, pitch, wide, x, y);
            bool close = true;
            // Shifts 0, 8 and 16 visit blue, green and red. One channel out of tolerance is enough
            // to make the whole pixel disagree.
            for (int shift = 0; shift < 24; shift += 8)
            {
                close = close && std::abs(int((pa >> shift) & 0xFF) - int((pb >> shift) & 0xFF)) <= tolerance;
            }
            within += close ? 1 : 0;
        }
    }
    // An empty mask gives 0 instead of dividing by zero, and a zero share fails any check that
    // needs more than 0.
    return counted == 0 ? 0.0 : double(within) / double(counted);
}

// The pixels our rasteriser covers for the quad, 1 where covered; every
// quad scene covers these.
std::vector<uint8_t> CoveredMask()
{
    // The buffer starts at zero and the texture is opaque, so a pixel counts as covered when the
    // rasteriser left it nonzero. This needs every drawn pixel to end up nonzero, which is why the
    // texture is made with alpha 0xFF.
    std::vector<uint32_t> dest(size_t(kDestSize) * kDestSize, 0);
    std::vector<uint32_t> texels = MakeTexture(0xFF);
    const Tern::RasterTexture texture = {texels.data(), kTexSize, kTexSize, false, false};
    Point c[4];
    QuadCorners(c);
    const Tern::TexturedVertex v[4] = {{float(c[0].x), float(c[0].y), 0, 0, 0},
                                       {float(c[1].x), float(c[1].y), 1, 0, 0},
                                       {float(c[2].x), float(c[2].y), 0, 1, 0},
                                       {float(c[3].x), float(c[3].y), 1, 1, 0}};
    // These are the same vertices and target size as in RunQuad. The mask is only valid for the
    // quad scenes while the two stay the same.
    Tern::RasterizeTriangles(v, 4, &texture, 255, 255, 255, 255, 0, 0, 0, kDestSize, kDestSize, dest.data(),
                             kDestSize * 4, Tern::PixelFormat_8888, false, false);
    std::vector<uint8_t> mask(dest.size());
    for (size_t i = 0; i < dest.size(); ++i)
    {
        mask[i] = dest[i] != 0 ? 1 : 0;
    }
    return mask;
}

// The mask's runs as a region, so pixman writes the covered pixels only.
void ClipToMask(pixman_image_t* image, const std::vector<uint8_t>& mask, int width, int height)
{
    std::vector<pixman_box32_t> boxes;
    for (int y = 0; y < height; ++y)
    {
        int x = 0;
        while (x < width)
        {
            // Skips to the start of the next covered run, and the loop below finds its end. A row
            // of 0 1 1 0 1 gives the boxes 1 to 3 and 4 to 5, with the right edge exclusive. When
            // the rest of the row is uncovered, start and x both stop at width and no box is
            // added.
            while (x < width && mask[size_t(y) * width + x] == 0)
            {
                ++x;
            }
            const int start = x;
            while (x < width && mask[size_t(y) * width + x] != 0)
            {
                ++x;
            }
            if (x > start)
            {
                boxes.push_back({start, y, x, y + 1});
            }
        }
    }
    pixman_region32_t region;
    // The region copies the boxes, and setting the clip copies the region, so both can go away
    // when this function ends while the image keeps its clip.
    pixman_region32_init_rects(&region, boxes.data(), int(boxes.size()));
    pixman_image_set_clip_region32(image, &region);
    pixman_region32_fini(&region);
}

// What the references' set-up made, null or not.
void Release(pixman_image_t* src, pixman_image_t* dst, SDL_Texture* texture, SDL_Renderer* renderer,
             SDL_Surface* surface)
{
    pixman_image_unref(src);
    pixman_image_unref(dst);
    // The order matters: the texture belongs to the renderer, which destroys its remaining
    // textures with itself, and the renderer draws into the surface. So the texture goes first and
    // the surface last.
    if (texture)
    {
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

// A destination buffer of the scene's format, filled with the background.
struct Destination
{
    // SDL's surface and pixman's image point straight into this storage, so once they exist the
    // vector must not be resized or replaced. Reset only overwrites it in place.
    std::vector<unsigned char> bytes;
    int bytesPerPixel;
    uint32_t background32;
    uint16_t background16;

    void Reset()
    {
        // Pixels are written with memcpy because the storage is a byte vector that holds either
        // 16-bit or 32-bit pixels.
        for (size_t i = 0; i + bytesPerPixel <= bytes.size(); i += bytesPerPixel)
        {
            if (bytesPerPixel == 4)
            {
                std::memcpy(&bytes[i], &background32, 4);
            }
            else
            {
                std::memcpy(&bytes[i], &background16, 2);
            }
        }
    }
};

// Sets up the same quad for three contenders, each with its own destination, then checks our
// output against pixman's and only then races them. The mask supplies the pixel count behind the
// rates, pixman's clip and the pixels compared.
Figures RunQuad(const QuadScene& scene, const std::vector<uint8_t>& covered)
{
    // Both 8888 and 888 use four bytes per pixel here, and 565 uses two.
    const bool wide = scene.format == Tern::PixelFormat_8888 || scene.format == Tern::PixelFormat_888;
    const int bytes = wide ? 4 : 2;
    const int pitch = kDestSize * bytes;
    double coveredCount = 0;
    for (uint8_t m : covered)
    {
        coveredCount += m;
    }
    std::vector<uint32_t> texels = MakeTexture(scene.alpha ? 0x80 : 0xFF);
    std::vector<uint32_t> premultiplied = Premultiply(texels.data(), texels.size());
    // The background opaque: the screen's pixels carry no alpha.
    Destination destinations[3];
    for (Destination& d : destinations)
    {
        d = {std::vector<unsigned char>(size_t(pitch) * kDestSize), bytes, 0xFF204060u, 0x2104};
        d.Reset();
    }
    Point c[4];
    QuadCorners(c);
    std::vector<Contender> contenders(3);
    for (int i = 0; i < 3; ++i)
    {
        // i is captured by value because the loop variable is gone when the reset runs. The
        // destinations are captured by reference and outlive the last call, which is inside Race.
        contenders[size_t(i)].reset = [&destinations, i] { destinations[i].Reset(); };
    }

    // Ours.
    const Tern::RasterTexture texture = {texels.data(), kTexSize, kTexSize, false, scene.alpha};
    const Tern::TexturedVertex v[4] = {{float(c[0].x), float(c[0].y), 0, 0, 0},
                                       {float(c[1].x), float(c[1].y), 1, 0, 0},
                                       {float(c[2].x), float(c[2].y), 0, 1, 0},
                                       {float(c[3].x), float(c[3].y), 1, 1, 0}};
    contenders[0].draw = [&]
    {
        Tern::RasterizeTriangles(v, 4, &texture, 255, 255, 255, 255, 0, 0, 0, kDestSize, kDestSize,
                                 destinations[0].bytes.data(), pitch, scene.format, scene.bilinear, false);
    };

    // SDL2's software renderer.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        destinations[1].bytes.data(), kDestSize, kDestSize, bytes * 8, pitch,
        scene.format == Tern::PixelFormat_8888 ? SDL_PIXELFORMAT_ARGB8888
        : wide                                 ? SDL_PIXELFORMAT_RGB888
                                               : SDL_PIXELFORMAT_RGB565);
    // Each step runs only if the one before it succeeded. If any fails, sdlTexture stays null,
    // slot 1 gets no draw function, Race skips it and the row shows "n/a" for SDL.
    SDL_Renderer* renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    SDL_Texture* sdlTexture = renderer ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                                           SDL_TEXTUREACCESS_STATIC, kTexSize, kTexSize)
                                       : nullptr;
    const SDL_Color white = {255, 255, 255, 255};
    const SDL_Vertex sdlVertices[4] = {{{float(c[0].x), float(c[0].y)}, white, {0, 0}},
                                       {{float(c[1].x), float(c[1].y)}, white, {1, 0}},
                                       {{float(c[2].x), float(c[2].y)}, white, {0, 1}},
                                       {{float(c[3].x), float(c[3].y)}, white, {1, 1}}};
    // Corners 0, 1, 2 and 1, 3, 2 form two triangles that share the diagonal from top-right to
    // bottom-left and together fill the quad.
    const int indices[6] = {0, 1, 2, 1, 3, 2};
    if (sdlTexture)
    {
        SDL_UpdateTexture(sdlTexture, nullptr, texels.data(), kTexSize * 4);
        // SDL's blend mode expects straight alpha, which is why it gets the unmodified texels
        // here.
        SDL_SetTextureBlendMode(sdlTexture, scene.alpha ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
        SDL_SetTextureScaleMode(sdlTexture, scene.bilinear ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
        contenders[1].draw = [&]
        {
            SDL_RenderGeometry(renderer, sdlTexture, sdlVertices, 4, indices, 6);
            // SDL may queue geometry instead of drawing it at once. The flush makes the drawing
            // happen inside the timed call.
            SDL_RenderFlush(renderer);
        };
    }

    // pixman: through the inverse of the quad's transform, premultiplied
    // texels, clipped to the pixels our quad covers.
    pixman_image_t* src =
        pixman_image_create_bits(PIXMAN_a8r8g8b8, kTexSize, kTexSize, premultiplied.data(), kTexSize * 4);
    pixman_image_t* dst = pixman_image_create_bits(
        scene.format == Tern::PixelFormat_8888 ? PIXMAN_a8r8g8b8
        : wide                                 ? PIXMAN_x8r8g8b8
                                               : PIXMAN_r5g6b5,
        kDestSize, kDestSize, reinterpret_cast<uint32_t*>(destinations[2].bytes.data()), pitch);
    // pixman composites a whole bounding rectangle, and outside the texture it reads transparent
    // pixels. Without the clip, the SRC operator would write those over the background around the
    // quad, and pixman would do work that the pixel count leaves out.
    ClipToMask(dst, covered, kDestSize, kDestSize);
    {
        const double cs = std::cos(kAngle);
        const double sn = std::sin(kAngle);
        const double sx = double(kTexSize) / kQuadW;
        const double sy = double(kTexSize) / kQuadH;
        const double cx = kDestSize / 2.0;
        const double cy = kDestSize / 2.0;
        // source = S^-1 (R(-a) (d - C) + half size)
        pixman_f_transform ft;
        // pixman transforms go from destination to source, so this undoes QuadCorners: remove the
        // centre, rotate back, add half the quad size, then scale to texels. As a check, the
        // destination centre (cx, cy) cancels the cs and sn terms and leaves sx * kQuadW / 2,
        // which is kTexSize / 2, the middle of the texture.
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
        // The conversion rounds the matrix to 16.16 fixed point, so a texel coordinate can come
        // out slightly different from a floating-point calculation.
        pixman_transform_from_pixman_f_transform(&t, &ft);
        pixman_image_set_transform(src, &t);
        pixman_image_set_filter(src, scene.bilinear ? PIXMAN_FILTER_BILINEAR : PIXMAN_FILTER_NEAREST, nullptr,
                                0);
    }
    double minX = 1e9, minY = 1e9, maxX = -1e9, maxY = -1e9;
    for (const Point& p : c)
    {
        minX = std::min(minX, p.x);
        minY = std::min(minY, p.y);
        maxX = std::max(maxX, p.x);
        maxY = std::max(maxY, p.y);
    }
    // The box is rounded outwards so that no partly covered column or row is lost. With x from
    // 10.3 to 20.2, x0 is 10 and w is 21 - 10 = 11, which covers columns 10 to 20.
    const int x0 = int(std::floor(minX));
    const int y0 = int(std::floor(minY));
    const int w = int(std::ceil(maxX)) - x0;
    const int h = int(std::ceil(maxY)) - y0;
    contenders[2].draw = [&]
    {
        // The source origin is the same x0, y0 as the destination origin. The transform is written
        // in destination coordinates, so passing 0, 0 as the source origin would shift the
        // picture.
        pixman_image_composite32(scene.alpha ? PIXMAN_OP_OVER : PIXMAN_OP_SRC, src, nullptr, dst, x0, y0, 0,
                                 0, x0, y0, w, h);
    };

    // One draw each on the background: ours against pixman's.
    for (int i : {0, 2})
    {
        // The alpha scenes blend with what is already there, so each buffer needs a fresh
        // background before its single draw for the outputs to be comparable.
        contenders[size_t(i)].reset();
        contenders[size_t(i)].draw();
    }
    // Both sample the same points; where they round a texel coordinate
    // apart, neighbouring texels differ by a step of the ramps.
    const int tolerance = wide ? 8 : 16;
    // This comparison comes before Race, while both buffers still hold exactly one draw on the
    // background.
    const double agreeing = Agreeing(destinations[0].bytes.data(), destinations[2].bytes.data(), pitch, wide,
                                     kDestSize, kDestSize, covered, tolerance);
    Figures f = Race(contenders, coveredCount);
    // Race returns a new Figures with these two fields at their defaults, so they are filled in
    // afterwards.
    f.tolerance = tolerance;
    f.agreeing = agreeing;

    // The draw functions still hold these handles, so none of them may be called after this point.
    Release(src, dst, sdlTexture, renderer, surface);
    return f;
}

// Triangles per second for the sprites.
Figures RunSprites()
{
    const std::vector<uint32_t> texels = MakeSpriteTexture();
    std::vector<uint32_t> premultiplied = Premultiply(texels.data(), texels.size());
    const std::vector<Sprite> sprites = MakeSprites();
    std::vector<uint32_t> dest[3];
    std::vector<Contender> contenders(3);
    for (int i = 0; i < 3; ++i)
    {
        // The buffers get their full size here, before SDL and pixman take pointers to them. The
        // resets then fill them in place, so those pointers stay valid.
        dest[i].assign(size_t(kSpriteDestW) * kSpriteDestH, 0xFF102030u);
        contenders[size_t(i)].reset = [&dest, i] { std::fill(dest[i].begin(), dest[i].end(), 0xFF102030u); };
    }
    const Tern::RasterTexture texture = {texels.data(), kSpriteSize, kSpriteSize, true, false};
    contenders[0].draw = [&]
    {
        for (const Sprite& s : sprites)
        {
            const float x = float(s.x);
            const float y = float(s.y);
            const float e = float(kSpriteSize);
            // The corners lie on whole pixels and the sprite is drawn at its texture's size, so
            // each texel lands on one pixel.
            const Tern::TexturedVertex v[4] = {
                {x, y, 0, 0, 0}, {x + e, y, 1, 0, 0}, {x, y + e, 0, 1, 0}, {x + e, y + e, 1, 1, 0}};
            Tern::RasterizeTriangles(v, 4, &texture, 255, 255, 255, 255, 0, 0, 0, kSpriteDestW, kSpriteDestH,
                                     dest[0].data(), kSpriteDestW * 4, Tern::PixelFormat_8888, false, false);
        }
    };
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(dest[1].data(), kSpriteDestW, kSpriteDestH, 32,
                                                              kSpriteDestW * 4, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    SDL_Texture* sdlTexture = renderer ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                                           SDL_TEXTUREACCESS_STATIC, kSpriteSize, kSpriteSize)
                                       : nullptr;
    if (sdlTexture)
    {
        SDL_UpdateTexture(sdlTexture, nullptr, texels.data(), kSpriteSize * 4);
        SDL_SetTextureBlendMode(sdlTexture, SDL_BLENDMODE_BLEND);
        contenders[1].draw = [&]
        {
            const SDL_Color white = {255, 255, 255, 255};
            const int indices[6] = {0, 1, 2, 1, 3, 2};
            for (const Sprite& s : sprites)
            {
                const float x = float(s.x);
                const float y = float(s.y);
                const float e = float(kSpriteSize);
                const SDL_Vertex v[4] = {{{x, y}, white, {0, 0}},
                                         {{x + e, y}, white, {1, 0}},
                                         {{x, y + e}, white, {0, 1}},
                                         {{x + e, y + e}, white, {1, 1}}};
                SDL_RenderGeometry(renderer, sdlTexture, v, 4, indices, 6);
            }
            // A single flush after the last sprite lets SDL batch the whole set, while still
            // finishing the work inside the timed call.
            SDL_RenderFlush(renderer);
        };
    }
    pixman_image_t* src = pixman_image_create_bits(PIXMAN_a8r8g8b8, kSpriteSize, kSpriteSize,
                                                   premultiplied.data(), kSpriteSize * 4);
    pixman_image_t* dst = pixman_image_create_bits(PIXMAN_a8r8g8b8, kSpriteDestW, kSpriteDestH,
                                                   dest[2].data(), kSpriteDestW * 4);
    contenders[2].draw = [&]
    {
        for (const Sprite& s : sprites)
        {
            // No transform is set on the source, so this is a plain unscaled composite at the
            // sprite's position.
            pixman_image_composite32(PIXMAN_OP_OVER, src, nullptr, dst, 0, 0, 0, 0, s.x, s.y, kSpriteSize,
                                     kSpriteSize);
        }
    };
    for (int i : {0, 2})
    {
        contenders[size_t(i)].reset();
        contenders[size_t(i)].draw();
    }
    // Each sprite is two triangles, so one draw of the scene counts as 2 * kSpriteCount units and
    // the rates come out in triangles per second. pixman draws rectangles but is counted the same
    // way.
    Figures f = Race(contenders, 2.0 * kSpriteCount);
    // Opaque and clear texels only: the two must agree exactly.
    const std::vector<uint8_t> all(dest[0].size(), 1);
    f.tolerance = 0;
    // The mask is all ones, so untouched background pixels are compared as well, and a pixel drawn
    // outside a sprite by only one side would lower the share.
    f.agreeing = Agreeing(reinterpret_cast<const unsigned char*>(dest[0].data()),
                          reinterpret_cast<const unsigned char*>(dest[2].data()), kSpriteDestW * 4, true,
                          kSpriteDestW, kSpriteDestH, all, 0);
    Release(src, dst, sdlTexture, renderer, surface);
    return f;
}

// One row; false when its floor or its output check fails.
bool PrintRow(const char* name, const char* unit, const Figures& f, bool unlikeSdl, double floor,
              double needed)
{
    char sdlRatio[48] = "n/a";
    char pixmanRatio[48] = "n/a";
    if (f.sdl > 0)
    {
        std::snprintf(sdlRatio, sizeof(sdlRatio), "%.2f (%.2f-%.2f)%s", f.vsSdl.median, f.vsSdl.low,
                      f.vsSdl.high, unlikeSdl ? " unlike" : "");
    }
    if (f.pixman > 0)
    {
        std::snprintf(pixmanRatio, sizeof(pixmanRatio), "%.2f (%.2f-%.2f)", f.vsPixman.median, f.vsPixman.low,
                      f.vsPixman.high);
    }
    // The floor is in millions of units per second, and 0 or less means there is none. A floor of
    // 400 on a quad row needs at least 4e8 covered pixels per second from our rasteriser.
    const bool floorMet = floor <= 0 || f.ours / 1e6 >= floor;
    const bool checked = f.agreeing >= needed;
    std::printf("%-28s %8.1f %-6s %8.1f %8.1f  %-26s %-18s %5.1f%% within %-2d %-6s %s\n", name, f.ours / 1e6,
                unit, f.sdl / 1e6, f.pixman / 1e6, sdlRatio, pixmanRatio, f.agreeing * 100.0, f.tolerance,
                checked ? "ok" : "FAILED", floor > 0 ? (floorMet ? "floor met" : "FLOOR MISSED") : "");
    return floorMet && checked;
}

} // namespace

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
    {
        // Arguments that match neither option are ignored, and so is an --only with no word after
        // it. The ++i below steps over the word so that it is not read as an option itself.
        if (std::strcmp(argv[i], "--quick") == 0)
        {
            gRuns = 5;
            gRunSeconds = 0.05;
        }
        else if (std::strcmp(argv[i], "--only") == 0 && i + 1 < argc)
        {
            BenchScenes::OnlyScenes() = argv[++i];
        }
    }
    if (SDL_Init(0) != 0)
    {
        std::fprintf(stderr, "SDL_Init: %s\n", SDL_GetError());
    }
    // The quad's geometry is the same in every quad scene, so the mask is made once and shared by
    // all of them.
    const std::vector<uint8_t> covered = CoveredMask();
    double coveredCount = 0;
    for (uint8_t m : covered)
    {
        coveredCount += m;
    }
    std::printf("raster_bench: median of %d interleaved rounds by thread time; quad covers %.0f pixels; "
                "16-bit destinations are 565; ratios are ours / theirs (range)\n",
                gRuns, coveredCount);
    std::printf("%-28s %8s %-6s %8s %8s  %-26s %-18s %s\n", "scene", "ours", "", "SDL2", "pixman",
                "ours/SDL2", "ours/pixman", "output check against pixman");
    struct Row
    {
        QuadScene scene;
        // The lowest acceptable rate of ours in millions per second, or 0 for none. needed is the
        // share of compared pixels, from 0 to 1, that must agree with pixman.
        double floor;
        double needed;
    };
    // Sampling points agree; where the two round a texel coordinate apart,
    // the checkerboard's edges differ (bilinear: two pixels wide).
    const Row rows[] = {
        {{"quad point opaque", Tern::PixelFormat_8888, false, false}, 400, 0.97},
        {{"quad point alpha", Tern::PixelFormat_8888, true, false}, 0, 0.97},
        {{"quad point alpha 888", Tern::PixelFormat_888, true, false}, 0, 0.97},
        {{"quad bilinear alpha (0x19)", Tern::PixelFormat_8888, true, true}, 60, 0.9},
        {{"quad bilinear alpha 888", Tern::PixelFormat_888, true, true}, 0, 0.9},
        {{"quad bilinear 565", Tern::PixelFormat_565, true, true}, 0, 0.9},
    };
    bool met = true;
    for (const Row& row : rows)
    {
        // A scene left out by the filter does not touch met, so it cannot fail the run.
        if (!BenchScenes::Wanted(row.scene.name))
        {
            continue;
        }
        const Figures f = RunQuad(row.scene, covered);
        // PrintRow stands to the left of && so that it still runs after an earlier row has failed.
        // With met first, the remaining rows would be measured but not printed.
        met = PrintRow(row.scene.name, "Mpx/s", f, row.scene.bilinear, row.floor, row.needed) && met;
    }
    if (BenchScenes::Wanted("sprites"))
    {
        const Figures sprites = RunSprites();
        // The floor is 1.5 million triangles per second, and 99% of all destination pixels must
        // match pixman's exactly, because RunSprites compares with tolerance 0.
        met = PrintRow("sprites 16x16 (point alpha)", "Mtri/s", sprites, false, 1.5, 0.99) && met;
    }
    SDL_Quit();
    return met ? 0 : 1;
}
