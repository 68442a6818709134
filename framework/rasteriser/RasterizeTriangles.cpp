#include "framework/rasteriser/RasterizeTriangles.h"

#include <cfloat>
#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#include <xmmintrin.h>
#endif

#include "framework/rasteriser/DispatchTriangle.h"
#include "framework/rasteriser/FixedTriVertex.h"
#include "framework/rasteriser/TriClip.h"
#include "framework/rasteriser/TriColor.h"
#include "framework/rasteriser/TriTexture.h"

namespace Tern
{

namespace
{

// Four clip passes at most double a polygon each time: 3 -> 48 vertices, 45
// of them new. The storage is sized for that, so no triangle is ever cut
// short by it.
const int kClipCapacity = 64;

// Beyond this box the 16.16 positions would not fit.
const int64_t kClipBoxLimit = 16383;

// Farther vertices (or non-finite ones) drop their triangle; a zoomed sprite
// far smaller than this is still clipped and drawn.
const float kCoordinateLimit = 16777216.0f;

// A strip's pair with every corner this near is walked as it stands, the
// walk cutting its spans at the box: 16.16 positions hold it, and each pixel
// keeps the texel the whole pair gives it.
const float kPairWalkLimit = 32767.0f;

struct ClipWork
{
    TexturedVertex pool[kClipCapacity];
    int poolCount;
    const TexturedVertex* lists[2][kClipCapacity];
};

// A texture coordinate that is no number has no texel to stand for; only
// finite ones are saturated into range.
bool IsDrawable(const TexturedVertex& v, bool textured)
{
    const bool placed = std::isfinite(v.x) && std::isfinite(v.y) && std::fabs(v.x) <= kCoordinateLimit &&
                        std::fabs(v.y) <= kCoordinateLimit;
    return placed && (!textured || (std::isfinite(v.u) && std::isfinite(v.v)));
}

int32_t SaturateFixed(float value)
{
    if (!(value == value))
    {
        return 0;
    }
    if (value >= 2147483648.0f)
    {
        return INT32_MAX;
    }
    if (value <= -2147483648.0f)
    {
        return INT32_MIN;
    }
    return static_cast<int32_t>(value);
}

float ClampFloat(float value, float low, float high)
{
    return value < low ? low : (value > high ? high : value);
}

uint32_t InterpolateColor(uint32_t from, uint32_t to, float t)
{
    uint32_t result = 0;
    for (int shift = 24; shift >= 0; shift -= 8)
    {
        const float a = static_cast<float>((from >> shift) & 0xFF);
        const float b = static_cast<float>((to >> shift) & 0xFF);
        const float channel = ClampFloat(a + t * (b - a), 0.0f, 255.0f);
        result |= static_cast<uint32_t>(channel) << shift;
    }
    return result;
}

// The crossing of edge from -> to with a vertical line, from the outside
// vertex toward the inside one; it takes the line's coordinate exactly.
void InterpolateClipVertexAtX(const TexturedVertex& from, const TexturedVertex& to, float line,
                              TexturedVertex& out)
{
    const float t = (line - from.x) / (to.x - from.x);
    out.x = line;
    out.y = from.y + t * (to.y - from.y);
    out.u = from.u + t * (to.u - from.u);
    out.v = from.v + t * (to.v - from.v);
    out.color = InterpolateColor(from.color, to.color, t);
}

void InterpolateClipVertexAtY(const TexturedVertex& from, const TexturedVertex& to, float line,
                              TexturedVertex& out)
{
    const float t = (line - from.y) / (to.y - from.y);
    out.x = from.x + t * (to.x - from.x);
    out.y = line;
    out.u = from.u + t * (to.u - from.u);
    out.v = from.v + t * (to.v - from.v);
    out.color = InterpolateColor(from.color, to.color, t);
}

enum ClipSide
{
    ClipSide_Left,
    ClipSide_Right,
    ClipSide_Top,
    ClipSide_Bottom
};

bool IsInside(const TexturedVertex& v, ClipSide side, float line)
{
    switch (side)
    {
    case ClipSide_Left:
        return v.x >= line;
    case ClipSide_Right:
        return v.x <= line;
    case ClipSide_Top:
        return v.y >= line;
    default:
        return v.y <= line;
    }
}

// One Sutherland-Hodgman pass; returns the new vertex count.
int ClipPass(const TexturedVertex* const* in, int count, const TexturedVertex** out, ClipWork& work,
             ClipSide side, float line)
{
    int outCount = 0;
    for (int i = 0; i < count; ++i)
    {
        const TexturedVertex* cur = in[i];
        const TexturedVertex* next = in[i + 1 < count ? i + 1 : 0];
        const bool curInside = IsInside(*cur, side, line);
        const bool nextInside = IsInside(*next, side, line);
        if (curInside)
        {
            if (outCount >= kClipCapacity)
            {
                return 0;
            }
            out[outCount++] = cur;
        }
        if (curInside != nextInside)
        {
            if (outCount >= kClipCapacity || work.poolCount >= kClipCapacity)
            {
                return 0;
            }
            TexturedVertex* crossing = &work.pool[work.poolCount++];
            const TexturedVertex& from = curInside ? *next : *cur;
            const TexturedVertex& to = curInside ? *cur : *next;
            if (side == ClipSide_Left || side == ClipSide_Right)
            {
                InterpolateClipVertexAtX(from, to, line, *crossing);
            }
            else
            {
                InterpolateClipVertexAtY(from, to, line, *crossing);
            }
            out[outCount++] = crossing;
        }
    }
    return outCount;
}

int Clamp255(int value)
{
    return value < 0 ? 0 : (value > 255 ? 255 : value);
}

// What the conversion to fixed point needs of the call.
struct FixedSetup
{
    float left;
    float top;
    float right;
    float bottom;
    float textureWidth;
    float textureHeight;
    bool textured;
    bool vertexColors;
};

[[gnu::always_inline]] inline FixedTriVertex ToFixed(const TexturedVertex& p, const FixedSetup& setup)
{
    FixedTriVertex f;
    // Rounding in the crossings may leave a vertex a hair outside.
    f.x = static_cast<int32_t>(ClampFloat(p.x, setup.left, setup.right) * 65536.0f);
    f.y = static_cast<int32_t>(ClampFloat(p.y, setup.top, setup.bottom) * 65536.0f);
    if (setup.vertexColors)
    {
        f.alpha = static_cast<int32_t>((p.color >> 24) << 16);
        f.red = static_cast<int32_t>(((p.color >> 16) & 0xFF) << 16);
        f.green = static_cast<int32_t>(((p.color >> 8) & 0xFF) << 16);
        f.blue = static_cast<int32_t>((p.color & 0xFF) << 16);
    }
    else
    {
        f.alpha = f.red = f.green = f.blue = 0;
    }
    if (setup.textured)
    {
        f.u = SaturateFixed(p.u * setup.textureWidth * 65536.0f);
        f.v = SaturateFixed(p.v * setup.textureHeight * 65536.0f);
    }
    else
    {
        f.u = f.v = 0;
    }
    return f;
}

bool InsideBox(const TexturedVertex& p, const FixedSetup& setup)
{
    return p.x >= setup.left && p.x <= setup.right && p.y >= setup.top && p.y <= setup.bottom;
}

#if !defined(__SSE2__)
bool WithinPairWalk(const TexturedVertex& p)
{
    return std::fabs(p.x) <= kPairWalkLimit && std::fabs(p.y) <= kPairWalkLimit;
}
#endif

// A strip's pair of triangles: all four corners drawable and near enough to
// walk, each converted as ToFixed does for a corner inside the box (a corner
// outside keeps its place); false leaves the pair to the triangles.
bool PairToFixed(const TexturedVertex* corners, const FixedSetup& setup, FixedTriVertex* fixed)
{
#if defined(__SSE2__)
    // x, y, u, v of a corner in one register: x and y near enough, u and v
    // finite (neither test holds for a NaN).
    const __m128 low = _mm_setr_ps(-kPairWalkLimit, -kPairWalkLimit, -FLT_MAX, -FLT_MAX);
    const __m128 high = _mm_setr_ps(kPairWalkLimit, kPairWalkLimit, FLT_MAX, FLT_MAX);
    const __m128 scale = _mm_setr_ps(1.0f, 1.0f, setup.textureWidth, setup.textureHeight);
    const __m128 one = _mm_set1_ps(65536.0f);
    const __m128 limit = _mm_set1_ps(2147483648.0f);
    const __m128i most = _mm_set1_epi32(INT32_MAX);
    int inside = 0xF;
    for (int k = 0; k < 4; ++k)
    {
        const __m128 p = _mm_loadu_ps(&corners[k].x);
        inside &= _mm_movemask_ps(_mm_and_ps(_mm_cmpge_ps(p, low), _mm_cmple_ps(p, high)));
        // The same two products in the same order; a quotient past 2^31
        // saturates, one at -2^31 or below converts to INT32_MIN as it is.
        const __m128 scaled = _mm_mul_ps(_mm_mul_ps(p, scale), one);
        const __m128i over = _mm_castps_si128(_mm_cmpge_ps(scaled, limit));
        const __m128i words =
            _mm_or_si128(_mm_and_si128(over, most), _mm_andnot_si128(over, _mm_cvttps_epi32(scaled)));
        alignas(16) int32_t out[4];
        _mm_store_si128(reinterpret_cast<__m128i*>(out), words);
        fixed[k] = {out[0], out[1], 0, 0, 0, 0, out[2], out[3]};
    }
    return inside == 0xF;
#else
    for (int k = 0; k < 4; ++k)
    {
        if (!IsDrawable(corners[k], true) || !WithinPairWalk(corners[k]))
        {
            return false;
        }
        const FixedSetup open = {-kPairWalkLimit,    -kPairWalkLimit,     kPairWalkLimit, kPairWalkLimit,
                                 setup.textureWidth, setup.textureHeight, true,           false};
        fixed[k] = ToFixed(corners[k], open);
    }
    return true;
#endif
}

} // namespace

void RasterizeTriangles(const TexturedVertex* vertices, int count, const RasterTexture* texture, int red,
                        int green, int blue, int alpha, int drawMode, int clipX, int clipY, int clipWidth,
                        int clipHeight, void* destBits, int destPitch, int pixelFormat, bool bilinear,
                        bool vertexColors)
{
    (void)drawMode;
    if (vertices == nullptr || count < 3 || destBits == nullptr || destPitch < 0 || clipWidth <= 0 ||
        clipHeight <= 0)
    {
        return;
    }
    const int64_t boxLeft = clipX;
    const int64_t boxTop = clipY;
    const int64_t boxRight = int64_t(clipX) + clipWidth - 1;
    const int64_t boxBottom = int64_t(clipY) + clipHeight - 1;
    if (boxLeft < -kClipBoxLimit || boxTop < -kClipBoxLimit || boxRight > kClipBoxLimit ||
        boxBottom > kClipBoxLimit)
    {
        return;
    }

    const bool textured = texture != nullptr;
    TriTexture triTexture = {nullptr, 0, 0};
    float textureWidth = 0.0f;
    float textureHeight = 0.0f;
    if (textured)
    {
        const int64_t texelCount = int64_t(texture->width) * texture->height;
        if (texture->pixels == nullptr || texture->width <= 0 || texture->height <= 0 ||
            texelCount > INT32_MAX)
        {
            return;
        }
        triTexture.bits = texture->pixels;
        triTexture.width = texture->width;
        triTexture.texelCount = static_cast<int32_t>(texelCount);
        textureWidth = static_cast<float>(texture->width);
        textureHeight = static_cast<float>(texture->height);
    }
    const bool alphaPath = textured && (texture->hasTrans || texture->hasAlpha || bilinear);
    // White is judged on the channels as given, before they are clamped.
    const bool globalColor = red != 255 || green != 255 || blue != 255 || alpha != 255;
    const TriColor triColor = {Clamp255(alpha), Clamp255(red), Clamp255(green), Clamp255(blue)};
    const TriClip triClip = {static_cast<int32_t>(boxLeft), static_cast<int32_t>(boxTop),
                             static_cast<int32_t>(boxRight), static_cast<int32_t>(boxBottom)};
    const float left = static_cast<float>(boxLeft);
    const float top = static_cast<float>(boxTop);
    const float right = static_cast<float>(boxRight);
    const float bottom = static_cast<float>(boxBottom);

    const FixedSetup setup = {left, top, right, bottom, textureWidth, textureHeight, textured, vertexColors};
    const int index = TriVariantIndex(textured, alphaPath, vertexColors, globalColor, pixelFormat, bilinear);
    const FillTriangleFunc pairMember = GetFillTrianglePair(index);

    ClipWork work;
    FixedTriVertex fixed[kClipCapacity];
    for (int i = 0; i <= count - 3; ++i)
    {
        if (pairMember != nullptr && (i & 1) == 0 && i + 3 < count)
        {
            // A pair (a sprite, say) is drawn in one go, and cut at the box
            // by its walk rather than split into slivers.
            if (PairToFixed(&vertices[i], setup, fixed))
            {
                pairMember(fixed, destBits, destPitch, &triTexture, &triColor, &triClip);
                ++i;
                continue;
            }
        }
        const TexturedVertex* a = &vertices[i];
        const TexturedVertex* b = &vertices[i + ((i & 1) ? 2 : 1)];
        const TexturedVertex* c = &vertices[i + ((i & 1) ? 1 : 2)];
        if (!IsDrawable(*a, textured) || !IsDrawable(*b, textured) || !IsDrawable(*c, textured))
        {
            continue;
        }

        work.poolCount = 0;
        const TexturedVertex** polygon = work.lists[0];
        polygon[0] = a;
        polygon[1] = b;
        polygon[2] = c;
        int n = 3;
        bool clipped = false;
        for (int k = 0; k < 3; ++k)
        {
            const TexturedVertex& p = *polygon[k];
            clipped = clipped || !InsideBox(p, setup);
        }
        if (clipped)
        {
            static const ClipSide sides[4] = {ClipSide_Left, ClipSide_Right, ClipSide_Top, ClipSide_Bottom};
            const float lines[4] = {left, right, top, bottom};
            for (int pass = 0; pass < 4 && n >= 3; ++pass)
            {
                const TexturedVertex** out = work.lists[(pass + 1) & 1];
                n = ClipPass(polygon, n, out, work, sides[pass], lines[pass]);
                polygon = out;
            }
            if (n < 3)
            {
                continue;
            }
        }

        for (int k = 0; k < n; ++k)
        {
            fixed[k] = ToFixed(*polygon[k], setup);
        }

        for (int k = 1; k + 1 < n; ++k)
        {
            const FixedTriVertex triangle[3] = {fixed[0], fixed[k], fixed[k + 1]};
            DispatchTriangle(textured, alphaPath, vertexColors, globalColor, triangle, destBits, destPitch,
                             textured ? &triTexture : nullptr, &triColor, pixelFormat, bilinear, &triClip);
        }
    }
}

} // namespace Tern
