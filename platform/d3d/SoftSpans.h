#pragma once
// The span fillers of the rasteriser: one template instantiated per target
// format x texture format x filter x blend x colour source, and the pixel
// steps it is made of. Kinds named Generic read the state at run time, so
// one instantiation per target covers every rare combination.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "platform/d3d/PixelMath.h"
#include "platform/d3d/PixelQuad.h"
#include "platform/d3d/SoftRaster.h"

namespace Platform
{

// What one triangle's spans need: attribute planes and steps.
struct SpanJob
{
    const RasterState* state;
    // Planes: value(x, y) = base + dx * (x - originX) + dy * (y - originY).
    double originX;
    double originY;
    // Texture coordinates in texels (less half a texel when bilinear).
    double u;
    double dudx;
    double dudy;
    double v;
    double dvdx;
    double dvdy;
    int32_t uStep;
    int32_t vStep;
    // Vertex colour channels a, r, g, b, 0 to 255.
    double color[4];
    double colorDx[4];
    double colorDy[4];
    // The colour of a flat triangle, 0xAARRGGBB.
    uint32_t flatColor;
};

// Fills the pixels x0 to x1 of the rows y0 to y1, each row the same span.
typedef void (*SpanFunc)(const SpanJob& job, int y0, int y1, int x0, int x1);

// The per-pixel steps must melt into the span loops.
#define KRV_PIXEL_STEP [[gnu::always_inline]] inline

inline int64_t FloorDiv(int64_t a, int64_t b)
{
    const int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

inline int64_t CeilDiv(int64_t a, int64_t b)
{
    return -FloorDiv(-a, b);
}

// A texel coordinate in 16.16, rounded to nearest and saturated so any
// input stays defined.
KRV_PIXEL_STEP uint32_t ToFixed(double texels)
{
    const double scaled = std::clamp(texels * 65536.0 + 0.5, -2147483648.0, 2147483647.0);
    int64_t whole = static_cast<int64_t>(scaled);
    whole -= static_cast<double>(whole) > scaled ? 1 : 0;
    return static_cast<uint32_t>(static_cast<int32_t>(whole));
}

KRV_PIXEL_STEP int AddressTexel(int i, int size, bool wrap)
{
    if (static_cast<unsigned>(i) < static_cast<unsigned>(size))
    {
        return i;
    }
    if (wrap)
    {
        const int r = i % size;
        return r < 0 ? r + size : r;
    }
    return i < 0 ? 0 : size - 1;
}

// The texel under 16.16 coordinates (inside the texture) and those right of it.
template <typename Texel> KRV_PIXEL_STEP const Texel* TexelsAt(const RasterTexture& t, uint32_t u, uint32_t v)
{
    const uint8_t* const row = t.pixels + static_cast<ptrdiff_t>(static_cast<int32_t>(v) >> 16) * t.pitch;
    return reinterpret_cast<const Texel*>(row) + (static_cast<int32_t>(u) >> 16);
}

template <TexKind X> KRV_PIXEL_STEP uint32_t FetchTexel(const RasterTexture& t, int x, int y)
{
    const uint8_t* const row = t.pixels + static_cast<ptrdiff_t>(y) * t.pitch;
    if constexpr (X == TexKind::A8888)
    {
        return reinterpret_cast<const uint32_t*>(row)[x];
    }
    else if constexpr (X == TexKind::A4444)
    {
        return Expand4444(reinterpret_cast<const uint16_t*>(row)[x]);
    }
    else if constexpr (X == TexKind::R565)
    {
        return Expand565(reinterpret_cast<const uint16_t*>(row)[x]);
    }
    else if constexpr (X == TexKind::P8)
    {
        return t.palette[row[x]];
    }
    else if constexpr (X == TexKind::Generic)
    {
        switch (t.kind)
        {
        case TexKind::A8888:
            return FetchTexel<TexKind::A8888>(t, x, y);
        case TexKind::A4444:
            return FetchTexel<TexKind::A4444>(t, x, y);
        case TexKind::R565:
            return FetchTexel<TexKind::R565>(t, x, y);
        case TexKind::P8:
            return FetchTexel<TexKind::P8>(t, x, y);
        default:
            return 0xFFFFFFFFu;
        }
    }
    else
    {
        return 0xFFFFFFFFu;
    }
}

// Two 16-bit lanes moved 32 bits apart, so weighted sums cannot carry into
// each other.
KRV_PIXEL_STEP uint64_t WidenLanes(uint32_t lanes)
{
    return (lanes & 0xFFFFu) | (static_cast<uint64_t>(lanes >> 16) << 32);
}

// Inside: the caller knows every texel read lies in the texture, so no
// addressing is needed.
template <TexKind X, FilterKind F, bool Inside = false>
KRV_PIXEL_STEP uint32_t SampleTexel(const RasterState& s, int32_t u, int32_t v)
{
    if constexpr (X == TexKind::None)
    {
        return 0xFFFFFFFFu;
    }
    else
    {
        const RasterTexture& t = s.texture;
        if constexpr (X == TexKind::Generic)
        {
            if (t.kind == TexKind::None)
            {
                return 0xFFFFFFFFu;
            }
        }
        const bool linear = F == FilterKind::Linear || (F == FilterKind::Generic && s.linear);
        if (!linear)
        {
            if constexpr (Inside)
            {
                return FetchTexel<X>(t, u >> 16, v >> 16);
            }
            const int x = AddressTexel(u >> 16, t.width, s.wrapU);
            const int y = AddressTexel(v >> 16, t.height, s.wrapV);
            return FetchTexel<X>(t, x, y);
        }
        const int ui = u >> 16;
        const int vi = v >> 16;
        const uint32_t fu = (static_cast<uint32_t>(u) >> 8) & 0xFFu;
        const uint32_t fv = (static_cast<uint32_t>(v) >> 8) & 0xFFu;
        uint32_t t00, t10, t01, t11;
        if constexpr (Inside)
        {
            t00 = FetchTexel<X>(t, ui, vi);
            t10 = FetchTexel<X>(t, ui + 1, vi);
            t01 = FetchTexel<X>(t, ui, vi + 1);
            t11 = FetchTexel<X>(t, ui + 1, vi + 1);
        }
        else
        {
            const int x0 = AddressTexel(ui, t.width, s.wrapU);
            const int x1 = AddressTexel(ui + 1, t.width, s.wrapU);
            const int y0 = AddressTexel(vi, t.height, s.wrapV);
            const int y1 = AddressTexel(vi + 1, t.height, s.wrapV);
            t00 = FetchTexel<X>(t, x0, y0);
            t10 = FetchTexel<X>(t, x1, y0);
            t01 = FetchTexel<X>(t, x0, y1);
            t11 = FetchTexel<X>(t, x1, y1);
        }
        // Across each row first, two channels 16 bits apart (no rounding
        // yet: at most 255 * 256), then down, two channels 32 bits apart:
        // the sum of texel x weight over the four, rounded once.
        const uint32_t iu = 256 - fu;
        const uint32_t topRB = (t00 & 0xFF00FFu) * iu + (t10 & 0xFF00FFu) * fu;
        const uint32_t topAG = ((t00 >> 8) & 0xFF00FFu) * iu + ((t10 >> 8) & 0xFF00FFu) * fu;
        const uint32_t bottomRB = (t01 & 0xFF00FFu) * iu + (t11 & 0xFF00FFu) * fu;
        const uint32_t bottomAG = ((t01 >> 8) & 0xFF00FFu) * iu + ((t11 >> 8) & 0xFF00FFu) * fu;
        const uint64_t iv = 256 - fv;
        constexpr uint64_t half = 0x0000800000008000ull;
        const uint64_t rb = (WidenLanes(topRB) * iv + WidenLanes(bottomRB) * fv + half) >> 16;
        const uint64_t ag = (WidenLanes(topAG) * iv + WidenLanes(bottomAG) * fv + half) >> 16;
        // Each result now sits in the low byte of its 32-bit half.
        return static_cast<uint32_t>((rb & 0xFFu) | ((rb >> 16) & 0xFF0000u) | ((ag & 0xFFu) << 8) |
                                     ((ag >> 8) & 0xFF000000u));
    }
}

KRV_PIXEL_STEP uint32_t ModulateColor(uint32_t a, uint32_t b)
{
    return (Modulate8(a >> 24, b >> 24) << 24) | (Modulate8((a >> 16) & 0xFF, (b >> 16) & 0xFF) << 16) |
           (Modulate8((a >> 8) & 0xFF, (b >> 8) & 0xFF) << 8) | Modulate8(a & 0xFF, b & 0xFF);
}

KRV_PIXEL_STEP uint32_t PickSource(ColorSource source, uint32_t texel, uint32_t diffuse, uint32_t product)
{
    switch (source)
    {
    case ColorSource::Texel:
        return texel;
    case ColorSource::Diffuse:
        return diffuse;
    default:
        return product;
    }
}

template <CombineKind C>
KRV_PIXEL_STEP uint32_t CombineColor(const RasterState& s, uint32_t texel, uint32_t diffuse)
{
    if constexpr (C == CombineKind::Texel)
    {
        return texel;
    }
    else if constexpr (C == CombineKind::Generic)
    {
        const uint32_t product = ModulateColor(texel, diffuse);
        return (PickSource(s.colorSource, texel, diffuse, product) & 0x00FFFFFFu) |
               (PickSource(s.alphaSource, texel, diffuse, product) & 0xFF000000u);
    }
    else
    {
        return ModulateColor(texel, diffuse);
    }
}

template <TargetKind T> KRV_PIXEL_STEP int TargetBytes(TargetKind runtime)
{
    if constexpr (T == TargetKind::X8888)
    {
        return 4;
    }
    else if constexpr (T == TargetKind::R565 || T == TargetKind::R555)
    {
        return 2;
    }
    else if constexpr (T == TargetKind::R888)
    {
        return 3;
    }
    else
    {
        return runtime == TargetKind::X8888 ? 4 : runtime == TargetKind::R888 ? 3 : 2;
    }
}

// The pixel as 0xFFRRGGBB; 16-bit fields repeat their top bits below.
template <TargetKind T> KRV_PIXEL_STEP uint32_t ReadTarget(TargetKind runtime, const uint8_t* p)
{
    if constexpr (T == TargetKind::X8888)
    {
        return *reinterpret_cast<const uint32_t*>(p) | 0xFF000000u;
    }
    else if constexpr (T == TargetKind::R565)
    {
        return Expand565(*reinterpret_cast<const uint16_t*>(p));
    }
    else if constexpr (T == TargetKind::R555)
    {
        return Expand555(*reinterpret_cast<const uint16_t*>(p));
    }
    else if constexpr (T == TargetKind::R888)
    {
        return 0xFF000000u | (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[1]) << 8) | p[0];
    }
    else
    {
        switch (runtime)
        {
        case TargetKind::X8888:
            return ReadTarget<TargetKind::X8888>(runtime, p);
        case TargetKind::R565:
            return ReadTarget<TargetKind::R565>(runtime, p);
        case TargetKind::R555:
            return ReadTarget<TargetKind::R555>(runtime, p);
        default:
            return ReadTarget<TargetKind::R888>(runtime, p);
        }
    }
}

template <TargetKind T> KRV_PIXEL_STEP void WriteTarget(TargetKind runtime, uint8_t* p, uint32_t c)
{
    if constexpr (T == TargetKind::X8888)
    {
        *reinterpret_cast<uint32_t*>(p) = c | 0xFF000000u;
    }
    else if constexpr (T == TargetKind::R565)
    {
        *reinterpret_cast<uint16_t*>(p) = static_cast<uint16_t>(Pack565(c));
    }
    else if constexpr (T == TargetKind::R555)
    {
        *reinterpret_cast<uint16_t*>(p) = static_cast<uint16_t>(Pack555(c));
    }
    else if constexpr (T == TargetKind::R888)
    {
        p[0] = static_cast<uint8_t>(c);
        p[1] = static_cast<uint8_t>(c >> 8);
        p[2] = static_cast<uint8_t>(c >> 16);
    }
    else
    {
        switch (runtime)
        {
        case TargetKind::X8888:
            WriteTarget<TargetKind::X8888>(runtime, p, c);
            break;
        case TargetKind::R565:
            WriteTarget<TargetKind::R565>(runtime, p, c);
            break;
        case TargetKind::R555:
            WriteTarget<TargetKind::R555>(runtime, p, c);
            break;
        default:
            WriteTarget<TargetKind::R888>(runtime, p, c);
            break;
        }
    }
}

// One blend factor for one channel; targets carry no alpha, so their
// alpha reads as 255.
KRV_PIXEL_STEP uint32_t BlendFactor(DWORD factor, uint32_t s, uint32_t d, uint32_t sa)
{
    switch (factor)
    {
    case D3DBLEND_ZERO:
    case D3DBLEND_INVDESTALPHA:
    case D3DBLEND_SRCALPHASAT:
        return 0;
    case D3DBLEND_SRCCOLOR:
        return s;
    case D3DBLEND_INVSRCCOLOR:
        return 255 - s;
    case D3DBLEND_SRCALPHA:
        return sa;
    case D3DBLEND_INVSRCALPHA:
        return 255 - sa;
    case D3DBLEND_DESTCOLOR:
        return d;
    case D3DBLEND_INVDESTCOLOR:
        return 255 - d;
    default:
        return 255;
    }
}

template <TargetKind T, BlendKind B>
KRV_PIXEL_STEP void BlendPixel(const RasterState& s, uint8_t* p, uint32_t src)
{
    const TargetKind runtime = s.target.kind;
    if constexpr (B == BlendKind::Off)
    {
        WriteTarget<T>(runtime, p, src);
    }
    else if constexpr (B == BlendKind::Alpha)
    {
        const uint32_t a = src >> 24;
        if (a == 0)
        {
            return;
        }
        if (a == 255)
        {
            WriteTarget<T>(runtime, p, src);
            return;
        }
        WriteTarget<T>(runtime, p, BlendAlpha(src, ReadTarget<T>(runtime, p), a));
    }
    else if constexpr (B == BlendKind::AlphaAdd)
    {
        const uint32_t a = src >> 24;
        if (a == 0)
        {
            return;
        }
        const uint32_t d = ReadTarget<T>(runtime, p);
        const uint32_t r = std::min(255u, Div255(((src >> 16) & 0xFF) * a + ((d >> 16) & 0xFF) * 255 + 127));
        const uint32_t g = std::min(255u, Div255(((src >> 8) & 0xFF) * a + ((d >> 8) & 0xFF) * 255 + 127));
        const uint32_t b = std::min(255u, Div255((src & 0xFF) * a + (d & 0xFF) * 255 + 127));
        WriteTarget<T>(runtime, p, (r << 16) | (g << 8) | b);
    }
    else if constexpr (B == BlendKind::Add)
    {
        const uint32_t d = ReadTarget<T>(runtime, p);
        const uint32_t r = std::min(255u, ((src >> 16) & 0xFF) + ((d >> 16) & 0xFF));
        const uint32_t g = std::min(255u, ((src >> 8) & 0xFF) + ((d >> 8) & 0xFF));
        const uint32_t b = std::min(255u, (src & 0xFF) + (d & 0xFF));
        WriteTarget<T>(runtime, p, (r << 16) | (g << 8) | b);
    }
    else
    {
        if (!s.blend)
        {
            WriteTarget<T>(runtime, p, src);
            return;
        }
        const uint32_t d = ReadTarget<T>(runtime, p);
        const uint32_t sa = src >> 24;
        uint32_t out = 0;
        for (int shift = 0; shift <= 16; shift += 8)
        {
            const uint32_t sc = (src >> shift) & 0xFF;
            const uint32_t dc = (d >> shift) & 0xFF;
            const uint32_t sum =
                sc * BlendFactor(s.srcBlend, sc, dc, sa) + dc * BlendFactor(s.destBlend, sc, dc, sa);
            out |= std::min(255u, Div255(sum + 127)) << shift;
        }
        WriteTarget<T>(runtime, p, out);
    }
}

#if defined(KRV_PIXEL_QUADS)
// N (4 or 2) pixels of a picture: all-clear groups passed over, all-opaque
// ones under SRCALPHA, INVSRCALPHA stored unblended.
template <TargetKind T, BlendKind B, CombineKind C, int N = 4>
KRV_PIXEL_STEP void PictureQuad(uint8_t* p, const uint32_t* texels, uint32_t colour)
{
    PixelQuad source = LoadPixels<N>(texels);
    if constexpr (C == CombineKind::ModulateFlat)
    {
        source = ModulateQuad(source, colour);
    }
    if (AllClear(source))
    {
        return;
    }
    // The lanes past N hold clear texels, so only whole groups are opaque.
    const bool opaque = B == BlendKind::Alpha && N == 4 && AllOpaque(source);
    if constexpr (T == TargetKind::X8888)
    {
        uint32_t* const out = reinterpret_cast<uint32_t*>(p);
        if (opaque)
        {
            StorePixels<N>(out, source);
        }
        else
        {
            const PixelQuad dest = LoadPixels<N>(out);
            StorePixels<N>(out, B == BlendKind::Alpha ? BlendQuad(source, dest) : AddQuad(source, dest));
        }
    }
    else
    {
        uint16_t* const out = reinterpret_cast<uint16_t*>(p);
        if (opaque)
        {
            Pack565Quad<N>(out, source);
        }
        else
        {
            const PixelQuad dest = Expand565Quad<N>(out);
            Pack565Quad<N>(out, B == BlendKind::Alpha ? BlendQuad(source, dest) : AddQuad(source, dest));
        }
    }
}
#endif

// A row of a picture drawn one texel per pixel and blended by its alpha,
// as sprites, text and particles are: four pixels at a time where the
// processor allows.
template <TargetKind T, BlendKind B, CombineKind C>
inline void PictureRow(const RasterState& s, uint8_t* p, const uint32_t* texels, int count, uint32_t colour)
{
    constexpr int bytes = T == TargetKind::X8888 ? 4 : 2;
    int i = 0;
#if defined(KRV_PIXEL_QUADS)
    for (; i + 4 <= count; i += 4)
    {
        PictureQuad<T, B, C>(p + static_cast<ptrdiff_t>(i) * bytes, texels + i, colour);
    }
    if (i + 2 <= count)
    {
        PictureQuad<T, B, C, 2>(p + static_cast<ptrdiff_t>(i) * bytes, texels + i, colour);
        i += 2;
    }
#endif
    for (; i < count; ++i)
    {
        const uint32_t source = C == CombineKind::ModulateFlat ? ModulateColor(texels[i], colour) : texels[i];
        BlendPixel<T, B>(s, p + static_cast<ptrdiff_t>(i) * bytes, source);
    }
}

// The vertex colour at the span's first pixel and its step, 8.16 per
// channel; both ends are clamped so the steps stay inside 0 to 255.
inline void SpanColors(const SpanJob& job, int y, int x0, int x1, int32_t* start, int32_t* step)
{
    const double fy = y - job.originY;
    const double first = x0 - job.originX;
    const double last = (x1 - 1) - job.originX;
    const int count = x1 - x0;
    for (int i = 0; i < 4; ++i)
    {
        const double base = job.color[i] + job.colorDy[i] * fy;
        const double a = std::clamp((base + job.colorDx[i] * first) * 65536.0 + 32768.0, 0.0, 16777215.0);
        const double b = std::clamp((base + job.colorDx[i] * last) * 65536.0 + 32768.0, 0.0, 16777215.0);
        start[i] = static_cast<int32_t>(a);
        step[i] = count > 1 ? (static_cast<int32_t>(b) - start[i]) / (count - 1) : 0;
    }
}

// Narrows [*first, *end) to the steps k at which c0 + d * k stays within
// 0 to hi.
inline void NarrowInside(int64_t c0, int64_t d, int64_t hi, int64_t* first, int64_t* end)
{
    if (d == 0)
    {
        if (c0 < 0 || c0 > hi)
        {
            *end = *first;
        }
    }
    else if (d > 0)
    {
        *first = std::max(*first, CeilDiv(-c0, d));
        *end = std::min(*end, FloorDiv(hi - c0, d) + 1);
    }
    else
    {
        *first = std::max(*first, CeilDiv(c0 - hi, -d));
        *end = std::min(*end, FloorDiv(c0, -d) + 1);
    }
}

// The pixels [*first, *end) of a span of `count` whose texel reads all lie
// in the texture; bilinear reads one texel further right and down.
inline void InsidePart(const RasterTexture& t, bool linear, uint32_t u, uint32_t du, uint32_t v, uint32_t dv,
                       int count, int* first, int* end)
{
    const int64_t reach = linear ? 1 : 0;
    // Most spans lie wholly inside: their two ends tell without dividing.
    const int64_t u0 = static_cast<int32_t>(u);
    const int64_t v0 = static_cast<int32_t>(v);
    const int64_t u1 = u0 + static_cast<int64_t>(static_cast<int32_t>(du)) * (count - 1);
    const int64_t v1 = v0 + static_cast<int64_t>(static_cast<int32_t>(dv)) * (count - 1);
    if (std::min(u0, u1) >= 0 && std::min(v0, v1) >= 0 && (std::max(u0, u1) >> 16) + reach < t.width &&
        (std::max(v0, v1) >> 16) + reach < t.height)
    {
        *first = 0;
        *end = count;
        return;
    }
    int64_t a = 0;
    int64_t b = count;
    NarrowInside(static_cast<int32_t>(u), static_cast<int32_t>(du), ((t.width - reach) << 16) - 1, &a, &b);
    NarrowInside(static_cast<int32_t>(v), static_cast<int32_t>(dv), ((t.height - reach) << 16) - 1, &a, &b);
    *first = static_cast<int>(a);
    *end = static_cast<int>(std::max(a, b));
}

template <TargetKind T, TexKind X, FilterKind F, BlendKind B, CombineKind C>
KRV_PIXEL_STEP void FillSpanRow(const RasterState& s, const SpanJob& job, int y, int x0, int x1)
{
    const uint32_t flatColor = job.flatColor;
    const int bytes = TargetBytes<T>(s.target.kind);
    uint8_t* p =
        s.target.pixels + static_cast<ptrdiff_t>(y) * s.target.pitch + static_cast<ptrdiff_t>(x0) * bytes;
    uint32_t u = 0;
    uint32_t v = 0;
    uint32_t du = 0;
    uint32_t dv = 0;
    if constexpr (X != TexKind::None)
    {
        const double fx = x0 - job.originX;
        const double fy = y - job.originY;
        u = ToFixed(job.u + job.dudx * fx + job.dudy * fy);
        v = ToFixed(job.v + job.dvdx * fx + job.dvdy * fy);
        du = static_cast<uint32_t>(job.uStep);
        dv = static_cast<uint32_t>(job.vStep);
    }
    constexpr bool gouraud = C == CombineKind::ModulateGouraud || C == CombineKind::Generic;
    int32_t color[4] = {};
    int32_t colorStep[4] = {};
    if constexpr (gouraud)
    {
        SpanColors(job, y, x0, x1, color, colorStep);
    }
    // Row: the span keeps to one texel row, so its address stays put.
    auto pixels = [&]<bool Inside, bool Row>(int count)
    {
        if constexpr (Inside && T == TargetKind::R565 && X == TexKind::R565 && F == FilterKind::Point &&
                      B == BlendKind::Off && C == CombineKind::Texel)
        {
            // One texel per pixel along a row: the texture's own pixels.
            if (du == 0x10000u && dv == 0 && count > 0)
            {
                const int32_t su = static_cast<int32_t>(u) >> 16;
                const int32_t sv = static_cast<int32_t>(v) >> 16;
                std::memcpy(p, s.texture.pixels + static_cast<ptrdiff_t>(sv) * s.texture.pitch + su * 2,
                            static_cast<size_t>(count) * 2);
                p += static_cast<ptrdiff_t>(count) * 2;
                u += static_cast<uint32_t>(count) << 16;
                return;
            }
        }
        if constexpr (Row && X == TexKind::A8888 && F == FilterKind::Point &&
                      (B == BlendKind::Alpha || B == BlendKind::AlphaAdd) &&
                      (C == CombineKind::Texel || C == CombineKind::ModulateFlat) &&
                      (T == TargetKind::X8888 || T == TargetKind::R565))
        {
            if (du == 0x10000u)
            {
                PictureRow<T, B, C>(s, p, TexelsAt<uint32_t>(s.texture, u, v), count, flatColor);
                p += static_cast<ptrdiff_t>(count) * bytes;
                u += static_cast<uint32_t>(count) << 16;
                return;
            }
        }
        if constexpr (Row && X == TexKind::R565 && T == TargetKind::X8888 && B == BlendKind::Off &&
                      C == CombineKind::Texel)
        {
            // One texel per pixel: a plain conversion the compiler can widen.
            if (du == 0x10000u)
            {
                const uint16_t* texels = TexelsAt<uint16_t>(s.texture, u, v);
                uint32_t* out = reinterpret_cast<uint32_t*>(p);
                for (int i = 0; i < count; ++i)
                {
                    out[i] = Expand565(texels[i]);
                }
                p += static_cast<ptrdiff_t>(count) * bytes;
                u += static_cast<uint32_t>(count) << 16;
                return;
            }
        }
        const int32_t rowV = static_cast<int32_t>(v);
        for (; count > 0; --count)
        {
            const uint32_t texel =
                SampleTexel<X, F, Inside>(s, static_cast<int32_t>(u), Row ? rowV : static_cast<int32_t>(v));
            if constexpr ((B == BlendKind::Alpha || B == BlendKind::AlphaAdd) && C != CombineKind::Texel)
            {
                // A modulated alpha of 0 leaves the pixel as it is.
                if ((texel >> 24) == 0)
                {
                    if constexpr (gouraud)
                    {
                        for (int i = 0; i < 4; ++i)
                        {
                            color[i] += colorStep[i];
                        }
                    }
                    p += bytes;
                    u += du;
                    v += Row ? 0 : dv;
                    continue;
                }
            }
            uint32_t diffuse = flatColor;
            if constexpr (gouraud)
            {
                diffuse = (static_cast<uint32_t>(color[0] >> 16) << 24) |
                          (static_cast<uint32_t>(color[1] >> 16) << 16) |
                          (static_cast<uint32_t>(color[2] >> 16) << 8) |
                          static_cast<uint32_t>(color[3] >> 16);
                for (int i = 0; i < 4; ++i)
                {
                    color[i] += colorStep[i];
                }
            }
            BlendPixel<T, B>(s, p, CombineColor<C>(s, texel, diffuse));
            p += bytes;
            u += du;
            v += Row ? 0 : dv;
        }
    };
    auto run = [&]<bool Inside>(int count)
    {
        if constexpr (Inside && F == FilterKind::Point)
        {
            if (dv == 0)
            {
                pixels.template operator()<true, true>(count);
                return;
            }
        }
        pixels.template operator()<Inside, false>(count);
    };
    const int count = x1 - x0;
    if constexpr (X != TexKind::None && X != TexKind::Generic && F != FilterKind::Generic)
    {
        // Addressing only where the span runs off the texture.
        int first = 0;
        int end = 0;
        InsidePart(s.texture, F == FilterKind::Linear, u, du, v, dv, count, &first, &end);
        if (first < end)
        {
            run.template operator()<false>(first);
            run.template operator()<true>(end - first);
            run.template operator()<false>(count - end);
            return;
        }
    }
    run.template operator()<false>(count);
}

template <TargetKind T, TexKind X, FilterKind F, BlendKind B, CombineKind C>
void FillSpan(const SpanJob& job, int y0, int y1, int x0, int x1)
{
    // A copy no pixel store can alias, so its fields stay in registers.
    const RasterState s = *job.state;
    for (int y = y0; y < y1; ++y)
    {
        FillSpanRow<T, X, F, B, C>(s, job, y, x0, x1);
    }
}

} // namespace Platform
