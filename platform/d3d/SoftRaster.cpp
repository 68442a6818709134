/*
 * Turns Direct3D triangle lists, strips, fans and line strips of already transformed vertices into
 * runs of pixels, and hands each run to a span filler that textures, colours and blends it. A draw
 * builds one Rasteriser, which works out from the state which fillers apply; a triangle is then
 * cut to a guard band, snapped to 1/256 pixel, culled, given its attribute planes and walked row
 * by row. Where the tables have no suitable filler the generic one steps in, and lines go through
 * it pixel by pixel. The Rasteriser refers to the caller's state and derives values from it once,
 * so the state must stay alive and unchanged during the draw.
 */
#include "platform/d3d/SoftRaster.h"

#include <array>
#include <utility>

#include "platform/d3d/SoftSpans.h"
#include "platform/ddraw/PixelFormats.h"

namespace Platform
{

namespace
{

// Vertices farther out are clipped as geometry, so the fixed-point set-up
// below never overflows.
constexpr float kGuard = 8192.0f;

// The fast spans: two targets x five textures x two filters x four blends
// x three colour sources, indexed by SpanIndex.
constexpr int kTexCount = 5;
constexpr int kFilterCount = 2;
constexpr int kBlendCount = 4;
constexpr int kCombineCount = 3;
constexpr int kSpansPerTarget = kTexCount * kFilterCount * kBlendCount * kCombineCount;

// A mixed-radix number with the colour source as its fastest digit. Texture 2, filter 1, blend 3,
// combine 1 gives ((2 * 2 + 1) * 4 + 3) * 3 + 1 = 70.
constexpr int SpanIndex(int tex, int filter, int blend, int combine)
{
    return ((tex * kFilterCount + filter) * kBlendCount + blend) * kCombineCount + combine;
}

// Undoes SpanIndex at compile time: 70 gives combine 70 % 3 = 1, blend 23 % 4 = 3, filter 5 % 2 =
// 1 and texture 70 / 24 = 2. The digits are cast straight to the enumerations, so their first
// values must stay in step with the counts above and with the indices the Rasteriser uses.
template <TargetKind T, int Index> constexpr SpanFunc SpanFor()
{
    constexpr int combine = Index % kCombineCount;
    constexpr int blend = (Index / kCombineCount) % kBlendCount;
    constexpr int filter = (Index / (kCombineCount * kBlendCount)) % kFilterCount;
    constexpr int tex = Index / (kCombineCount * kBlendCount * kFilterCount);
    constexpr TexKind X = static_cast<TexKind>(tex);
    // Without a texture there is nothing to filter and the texel is white.
    if constexpr (X == TexKind::None && (filter != 0 || combine == 0))
    {
        // Prepare does not pick these null entries: an untextured state has filter 0, and combine
        // 0 is chosen only with a texture.
        return nullptr;
    }
    else
    {
        return &FillSpan<T, X, static_cast<FilterKind>(filter), static_cast<BlendKind>(blend),
                         static_cast<CombineKind>(combine)>;
    }
}

template <TargetKind T, size_t... Index>
constexpr std::array<SpanFunc, kSpansPerTarget> MakeSpanTable(std::index_sequence<Index...>)
{
    return {SpanFor<T, int(Index)>()...};
}

constexpr std::array<SpanFunc, kSpansPerTarget> kSpans8888 =
    MakeSpanTable<TargetKind::X8888>(std::make_index_sequence<kSpansPerTarget>());
constexpr std::array<SpanFunc, kSpansPerTarget> kSpans565 =
    MakeSpanTable<TargetKind::R565>(std::make_index_sequence<kSpansPerTarget>());

// The fallback for what the tables leave out: 24-bit and 555 targets, other pairs of blend
// factors, a diffuse-only channel beside a texture, and colour gradients where a channel comes
// from the texel alone.
constexpr SpanFunc kGenericSpan = &FillSpan<TargetKind::Generic, TexKind::Generic, FilterKind::Generic,
                                            BlendKind::Generic, CombineKind::Generic>;

// A vertex on its way through the set-up: texture coordinates in texels,
// colour channels a, r, g, b.
struct Vertex
{
    float x;
    float y;
    float u;
    float v;
    float color[4];
};

// Rounds each channel to the nearest integer and packs alpha first, so it ends in the top byte.
// 127.5 becomes 128, and the clamp keeps a channel from spilling into its neighbour.
uint32_t PackColor(const float* color)
{
    uint32_t packed = 0;
    for (int i = 0; i < 4; ++i)
    {
        const float c = std::clamp(color[i] + 0.5f, 0.0f, 255.0f);
        packed = (packed << 8) | static_cast<uint32_t>(c);
    }
    return packed;
}

// Maps the blend factors to a kind with its own fast spans. ONE, ZERO replaces the destination, so
// it counts as no blending; a pair not listed gives Generic, which rules out the fast spans for
// the whole draw.
BlendKind ChooseBlend(const RasterState& s)
{
    if (!s.blend || (s.srcBlend == D3DBLEND_ONE && s.destBlend == D3DBLEND_ZERO))
    {
        return BlendKind::Off;
    }
    if (s.srcBlend == D3DBLEND_SRCALPHA && s.destBlend == D3DBLEND_INVSRCALPHA)
    {
        return BlendKind::Alpha;
    }
    if (s.srcBlend == D3DBLEND_SRCALPHA && s.destBlend == D3DBLEND_ONE)
    {
        return BlendKind::AlphaAdd;
    }
    if (s.srcBlend == D3DBLEND_ONE && s.destBlend == D3DBLEND_ONE)
    {
        return BlendKind::Add;
    }
    return BlendKind::Generic;
}

class Rasteriser
{
public:
    Rasteriser(const RasterState& state, bool general) : mState(state)
    {
        const bool textured = state.texture.kind != TexKind::None;
        // Vertex texture coordinates count whole textures; multiplying by the size turns them into
        // texels, so 0.5 on a 64-texel side is 32. Untextured draws use 1 to keep the arithmetic
        // harmless.
        mTexWidth = textured ? static_cast<float>(state.texture.width) : 1.0f;
        mTexHeight = textured ? static_cast<float>(state.texture.height) : 1.0f;
        // Texel centres lie at half coordinates. Linear filtering mixes the texels on both sides
        // of a sample, so moving it back by half a texel makes the integer part name the first of
        // the two and the fraction its neighbour's weight.
        mHalfTexel = textured && state.linear ? 0.5 : 0.0;
        const BlendKind blend = ChooseBlend(state);
        const std::array<SpanFunc, kSpansPerTarget>* table =
            state.target.kind == TargetKind::X8888  ? &kSpans8888
            : state.target.kind == TargetKind::R565 ? &kSpans565
                                                    : nullptr;
        mFast = !general && table != nullptr && blend != BlendKind::Generic;
        // Without texture alpha an alpha of 255 blends to the source itself
        // (SRCALPHA, INVSRCALPHA) or to a plain sum (SRCALPHA, ONE).
        const bool opaqueTexels = state.texture.kind == TexKind::None || state.texture.kind == TexKind::R565;
        const BlendKind opaque = blend == BlendKind::Alpha      ? BlendKind::Off
                                 : blend == BlendKind::AlphaAdd ? BlendKind::Add
                                                                : blend;
        // Set only when swapping the blend gains something; each triangle must still show that its
        // own alpha is 255 before Prepare uses the swapped spans.
        mOpaqueAlpha = opaqueTexels && opaque != blend;
        if (mFast)
        {
            const int tex = static_cast<int>(state.texture.kind);
            const int filter = textured && state.linear ? 1 : 0;
            // Slot 0 is the texel alone, slot 1 one flat colour, slot 2 interpolated colours;
            // Prepare picks by these numbers.
            for (int combine = 0; combine < kCombineCount; ++combine)
            {
                mSpans[combine] = (*table)[size_t(SpanIndex(tex, filter, static_cast<int>(blend), combine))];
                mOpaqueSpans[combine] =
                    (*table)[size_t(SpanIndex(tex, filter, static_cast<int>(opaque), combine))];
            }
        }
        // Where the colour and the alpha come from decides which parts of
        // the vertex colour count.
        mColorKeep = state.colorSource == ColorSource::Texel ? 0x00FFFFFFu : 0;
        // These masks are ORed into a flat colour. A channel forced to 255 leaves the texel
        // unchanged when modulated, since (t * 255 + 127) / 255 is t, so the modulating span also
        // serves texel-only channels.
        mAlphaKeep = state.alphaSource == ColorSource::Texel ? 0xFF000000u : 0;
        // A channel that ignores the texel cannot be had by modulating with it, so such a draw
        // needs the generic span. Without a texture the texel is white and the case does not
        // arise.
        mMixed = (state.colorSource == ColorSource::Diffuse || state.alphaSource == ColorSource::Diffuse) &&
                 textured;
    }

    Vertex MakeVertex(const D3DTLVERTEX& in) const
    {
        Vertex out;
        out.x = in.sx;
        out.y = in.sy;
        out.u = in.tu * mTexWidth;
        out.v = in.tv * mTexHeight;
        for (int i = 0; i < 4; ++i)
        {
            // Channel 0 is alpha, from bits 24 to 31; channel 3 is blue, from the lowest byte.
            // PackColor relies on the same order.
            out.color[i] = static_cast<float>((in.color >> (24 - 8 * i)) & 0xFF);
        }
        return out;
    }

    // Rejects infinities and NaNs, which would slip through the comparisons of the clipper and
    // have no meaning as fixed-point numbers. Depth and rhw are not tested because the set-up does
    // not read them.
    static bool IsFinite(const D3DTLVERTEX& v)
    {
        return std::isfinite(v.sx) && std::isfinite(v.sy) && std::isfinite(v.tu) && std::isfinite(v.tv);
    }

    void Triangle(const D3DTLVERTEX& a, const D3DTLVERTEX& b, const D3DTLVERTEX& c)
    {
        if (!IsFinite(a) || !IsFinite(b) || !IsFinite(c))
        {
            return;
        }
        const Vertex v[3] = {MakeVertex(a), MakeVertex(b), MakeVertex(c)};
        // Taken before clipping, which may replace the first vertex by a cut point with an
        // interpolated colour.
        const uint32_t flat = mState.flatShade ? PackColor(v[0].color) : 0;
        if (Inside(v[0]) && Inside(v[1]) && Inside(v[2]))
        {
            SetUp(v[0], v[1], v[2], mState.flatShade, flat);
            return;
        }
        // Cut to the guard band, then draw the polygon left as a fan.
        Vertex polygon[9] = {v[0], v[1], v[2]};
        // Each of the four edges adds at most one vertex to a convex polygon, so at most 3 + 4 = 7
        // of the 9 places are used. Fewer than three vertices left means nothing to draw.
        int count = 3;
        for (int edge = 0; edge < 4 && count >= 3; ++edge)
        {
            count = ClipPolygon(polygon, count, edge);
        }
        for (int i = 1; i + 1 < count; ++i)
        {
            SetUp(polygon[0], polygon[i], polygon[i + 1], mState.flatShade, flat);
        }
    }

    void Line(const D3DTLVERTEX& a, const D3DTLVERTEX& b);

    // A four-vertex strip that is an upright rectangle with texture
    // coordinates following its sides (every picture the renderer blits)
    // is filled row by row in one pass; its two triangles would cover the
    // very same pixels. False when the strip is not such a rectangle.
    bool Rectangle(const D3DTLVERTEX* v)
    {
        for (int i = 0; i < 4; ++i)
        {
            if (!IsFinite(v[i]) || v[i].color != v[0].color)
            {
                return false;
            }
        }
        // The strip must run as v0 and v1 on one upright side, v2 and v3 on the other, with v0, v2
        // and v1, v3 on the level sides. The comparisons are exact, so a slightly skewed quad goes
        // to the triangles instead.
        if (v[0].sx != v[1].sx || v[2].sx != v[3].sx || v[0].sy != v[2].sy || v[1].sy != v[3].sy ||
            v[0].tu != v[1].tu || v[2].tu != v[3].tu || v[0].tv != v[2].tv || v[1].tv != v[3].tv)
        {
            return false;
        }
        const Vertex a = MakeVertex(v[0]);
        const Vertex b = MakeVertex(v[1]);
        const Vertex c = MakeVertex(v[2]);
        // The fourth corner shares its x with c and its y with b, so three tests cover all four.
        if (!Inside(a) || !Inside(b) || !Inside(c))
        {
            return false;
        }
        const int64_t X[3] = {std::lrint(a.x * 256.0f), std::lrint(b.x * 256.0f), std::lrint(c.x * 256.0f)};
        const int64_t Y[3] = {std::lrint(a.y * 256.0f), std::lrint(b.y * 256.0f), std::lrint(c.y * 256.0f)};
        // Both triangles of the strip turn the same way as the first.
        const int64_t area = (X[1] - X[0]) * (Y[2] - Y[0]) - (X[2] - X[0]) * (Y[1] - Y[0]);
        // The area is twice that of the first triangle, in units of 1/65536 square pixel, and its
        // sign gives the winding: positive is clockwise on screen, where y grows downwards.
        // Returning true for a culled or empty rectangle tells Draw that the strip is dealt with,
        // so the triangles are not tried.
        if (area == 0 || (mState.cull == D3DCULL_CCW && area < 0) || (mState.cull == D3DCULL_CW && area > 0))
        {
            return true;
        }
        SpanJob job;
        const SpanFunc span = Prepare(a, b, c, X, Y, area, mState.flatShade, PackColor(a.color), job);
        // Pixels are sampled at integer coordinates and the range is half open. Sides at 10.5 and
        // 20 become 2688 and 5120, whose ceilings are 11 and 20, so columns 11 to 19 are filled. A
        // neighbour starting at 20 then neither overlaps nor leaves a gap.
        const int left =
            static_cast<int>(std::max<int64_t>(CeilDiv(std::min(X[0], X[2]), 256), mState.clipLeft));
        const int right =
            static_cast<int>(std::min<int64_t>(CeilDiv(std::max(X[0], X[2]), 256), mState.clipRight));
        const int top =
            static_cast<int>(std::max<int64_t>(CeilDiv(std::min(Y[0], Y[1]), 256), mState.clipTop));
        const int bottom =
            static_cast<int>(std::min<int64_t>(CeilDiv(std::max(Y[0], Y[1]), 256), mState.clipBottom));
        if (left < right && top < bottom)
        {
            // All rows share one set of planes and one column range, so a single call covers the
            // whole block.
            span(job, top, bottom, left, right);
        }
        return true;
    }

private:
    static bool Inside(const Vertex& v) { return std::fabs(v.x) <= kGuard && std::fabs(v.y) <= kGuard; }

    // Distance inside the edge of the guard band: edges 0 to 3 are left,
    // right, top, bottom.
    static float InsideBy(const Vertex& v, int edge)
    {
        switch (edge)
        {
        case 0:
            return v.x + kGuard;
        case 1:
            return kGuard - v.x;
        case 2:
            return v.y + kGuard;
        default:
            return kGuard - v.y;
        }
    }

    // Every attribute is interpolated linearly in screen space, with no perspective correction,
    // which matches the flat planes Prepare builds.
    static Vertex Lerp(const Vertex& a, const Vertex& b, float t)
    {
        Vertex out;
        out.x = a.x + (b.x - a.x) * t;
        out.y = a.y + (b.y - a.y) * t;
        out.u = a.u + (b.u - a.u) * t;
        out.v = a.v + (b.v - a.v) * t;
        for (int i = 0; i < 4; ++i)
        {
            out.color[i] = a.color[i] + (b.color[i] - a.color[i]) * t;
        }
        return out;
    }

    // Cuts a polygon by one edge of the guard band, in place, and returns the new vertex count.
    // Walking the sides in order keeps the inside vertices and adds a point wherever a side
    // crosses the edge, so the winding is kept. The array must have room for the extra vertex.
    static int ClipPolygon(Vertex* polygon, int count, int edge)
    {
        Vertex out[9];
        int made = 0;
        for (int i = 0; i < count; ++i)
        {
            const Vertex& a = polygon[i];
            const Vertex& b = polygon[(i + 1) % count];
            const float da = InsideBy(a, edge);
            const float db = InsideBy(b, edge);
            if (da >= 0)
            {
                out[made++] = a;
            }
            // The signs differ here, so da - db is not zero. On the right edge, x = 8092 and x =
            // 8492 give distances 100 and -300, so t = 100 / 400 = 0.25 and the cut lands at 8192.
            if ((da >= 0) != (db >= 0))
            {
                Vertex cut = Lerp(a, b, da / (da - db));
                // Rounding must not leave the cut outside.
                cut.x = std::clamp(cut.x, -kGuard, kGuard);
                cut.y = std::clamp(cut.y, -kGuard, kGuard);
                out[made++] = cut;
            }
        }
        std::copy(out, out + made, polygon);
        return made;
    }

    // One left or right edge walked row by row: the first pixel column at
    // or right of the edge, kept exact with an integer remainder.
    struct Edge
    {
        // x is the rounded-up column and error how far it lies beyond the true edge, in units of 1
        // / den pixel. Between rows 0 <= error < den holds.
        int64_t x;
        int64_t error;
        int64_t den;
        int64_t step;
        int64_t stepRest;

        // Needs y1 > y0, or den would not be positive. The edge crosses the row at num / den
        // pixels, so it can start on any row, such as the clip's top, without walking the rows
        // above.
        void Start(int64_t x0, int64_t y0, int64_t x1, int64_t y1, int row)
        {
            const int64_t dx = x1 - x0;
            const int64_t dy = y1 - y0;
            den = 256 * dy;
            const int64_t num = x0 * dy + (256 * static_cast<int64_t>(row) - y0) * dx;
            x = CeilDiv(num, den);
            error = x * den - num;
            const int64_t advance = 256 * dx;
            // Rounding down keeps stepRest in 0 to den - 1 for edges leaning either way, which
            // Next depends on.
            step = FloorDiv(advance, den);
            stepRest = advance - step * den;
        }

        // Moves one row down without division. From (0, 0) to (10, 4) the edge moves 2.5 columns a
        // row: step is 2 and stepRest half of den, so x runs 0, 3, 5, 8, the ceilings of 0, 2.5, 5
        // and 7.5. One correction is enough because stepRest is less than den.
        void Next()
        {
            x += step;
            error -= stepRest;
            if (error < 0)
            {
                ++x;
                error += den;
            }
        }
    };

    // The attribute planes of a triangle and the span filler it needs.
    SpanFunc Prepare(const Vertex& a, const Vertex& b, const Vertex& c, const int64_t* X, const int64_t* Y,
                     int64_t area, bool flatShade, uint32_t flat, SpanJob& job)
    {
        job.state = &mState;
        // The planes are built on the snapped positions, the same ones the edges and the area use,
        // so attributes and coverage agree. The area must not be zero, as it is the divisor; both
        // callers test it first.
        const double x0 = X[0] / 256.0;
        const double y0 = Y[0] / 256.0;
        const double e1x = (X[1] - X[0]) / 256.0;
        const double e1y = (Y[1] - Y[0]) / 256.0;
        const double e2x = (X[2] - X[0]) / 256.0;
        const double e2y = (Y[2] - Y[0]) / 256.0;
        const double det = static_cast<double>(area) / 65536.0;
        // Solves for the change per column and per row that takes the value at the first vertex to
        // those at the other two. With sides (0, 5) and (32, 0) and u going 0, 0, 64, det is -160
        // and dx is (0 * 0 - 64 * 5) / -160 = 2 texels a pixel.
        auto plane = [&](double a0, double a1, double a2, double* base, double* dx, double* dy)
        {
            *base = a0;
            *dx = ((a1 - a0) * e2y - (a2 - a0) * e1y) / det;
            *dy = ((a2 - a0) * e1x - (a1 - a0) * e2x) / det;
        };
        job.originX = x0;
        job.originY = y0;
        plane(a.u - mHalfTexel, b.u - mHalfTexel, c.u - mHalfTexel, &job.u, &job.dudx, &job.dudy);
        plane(a.v - mHalfTexel, b.v - mHalfTexel, c.v - mHalfTexel, &job.v, &job.dvdx, &job.dvdy);
        job.uStep = static_cast<int32_t>(ToFixed(job.dudx));
        job.vStep = static_cast<int32_t>(ToFixed(job.dvdx));

        // Three equal vertex colours need no gradients, so the cheaper flat spans can serve
        // smooth-shaded triangles too.
        bool same = true;
        for (int i = 0; i < 4; ++i)
        {
            same = same && a.color[i] == b.color[i] && a.color[i] == c.color[i];
        }
        // If all three alphas are exactly 255, so is every value interpolated between them, and
        // the opaque blend holds for the whole triangle.
        const bool opaqueVertices = a.color[0] == 255.0f && b.color[0] == 255.0f && c.color[0] == 255.0f;
        const bool isFlat = flatShade || same;
        // With flat shading the colour comes from the caller, because after clipping vertex a may
        // no longer be the original first vertex.
        job.flatColor = flatShade ? flat : PackColor(a.color);
        for (int i = 0; i < 4; ++i)
        {
            if (isFlat)
            {
                job.color[i] = static_cast<double>((job.flatColor >> (24 - 8 * i)) & 0xFF);
                job.colorDx[i] = 0;
                job.colorDy[i] = 0;
            }
            else
            {
                plane(a.color[i], b.color[i], c.color[i], &job.color[i], &job.colorDx[i], &job.colorDy[i]);
            }
        }

        SpanFunc span = kGenericSpan;
        if (mFast && !mMixed)
        {
            if (isFlat)
            {
                // Channels taken from the texture alone see white.
                job.flatColor |= mColorKeep | mAlphaKeep;
                // A white flat colour leaves the texel as it is, so the modulation is skipped. The
                // masks must be ORed in first, both for this test and for the alpha test below.
                // The generic span, by contrast, gets the vertex colour without the masks.
                const bool plain = job.flatColor == 0xFFFFFFFFu && mState.texture.kind != TexKind::None;
                const bool opaque = mOpaqueAlpha && (job.flatColor >> 24) == 0xFFu;
                span = (opaque ? mOpaqueSpans : mSpans)[plain ? 0 : 1];
            }
            else if (mColorKeep == 0 && mAlphaKeep == 0)
            {
                // Gradient spans modulate every channel, so they fit only when neither colour nor
                // alpha is taken from the texel alone; otherwise the generic span stays chosen.
                span = (mOpaqueAlpha && opaqueVertices ? mOpaqueSpans : mSpans)[2];
            }
        }

        return span;
    }

    // Draws one triangle whose vertices lie inside the guard band. Coordinates are then at most
    // 8192 * 256 = 2^21 and differences 2^22, so the products in the area and the edges fit easily
    // in 64 bits.
    void SetUp(const Vertex& a, const Vertex& b, const Vertex& c, bool flatShade, uint32_t flat)
    {
        const int64_t X[3] = {std::lrint(a.x * 256.0f), std::lrint(b.x * 256.0f), std::lrint(c.x * 256.0f)};
        const int64_t Y[3] = {std::lrint(a.y * 256.0f), std::lrint(b.y * 256.0f), std::lrint(c.y * 256.0f)};
        const int64_t area = (X[1] - X[0]) * (Y[2] - Y[0]) - (X[2] - X[0]) * (Y[1] - Y[0]);
        if (area == 0 || (mState.cull == D3DCULL_CCW && area < 0) || (mState.cull == D3DCULL_CW && area > 0))
        {
            return;
        }

        SpanJob job;
        const SpanFunc span = Prepare(a, b, c, X, Y, area, flatShade, flat, job);
        // Vertices top to bottom.
        int order[3] = {0, 1, 2};
        std::sort(order, order + 3, [&](int i, int j) { return Y[i] < Y[j]; });
        const int64_t tx = X[order[0]], ty = Y[order[0]];
        const int64_t mx = X[order[1]], my = Y[order[1]];
        const int64_t bx = X[order[2]], by = Y[order[2]];
        // The same cross product as the area, up to sign, but taken over the sorted vertices:
        // negative means the middle vertex lies left of the long edge from top to bottom, so the
        // short edges form the left side.
        const int64_t side = (mx - tx) * (by - ty) - (bx - tx) * (my - ty);
        if (side == 0)
        {
            return;
        }
        // Rows follow the same rule as columns: from 2.5 to 6 the ceilings are 3 and 6, so rows 3,
        // 4 and 5 are drawn. Triangles that share an edge therefore do not both draw the pixels on
        // it.
        const int firstRow = static_cast<int>(CeilDiv(ty, 256));
        const int middleRow = static_cast<int>(CeilDiv(my, 256));
        const int endRow = static_cast<int>(CeilDiv(by, 256));
        const int top = std::max(firstRow, mState.clipTop);
        const int bottom = std::min(endRow, mState.clipBottom);
        if (top >= bottom)
        {
            return;
        }
        Edge longEdge;
        // Started once at the first visible row and stepped through both parts, while the short
        // edge is started afresh for each.
        longEdge.Start(tx, ty, bx, by, top);
        Edge shortEdge;
        int y = top;
        // Upper part, then lower part, each against the long edge.
        for (int part = 0; part < 2; ++part)
        {
            const int partEnd = part == 0 ? std::min(middleRow, bottom) : bottom;
            // Skipping a part without rows also keeps Start's precondition: a remaining row lies
            // at or below the short edge's upper end and above its lower end, so that edge has a
            // height.
            if (y >= partEnd)
            {
                continue;
            }
            if (part == 0)
            {
                shortEdge.Start(tx, ty, mx, my, y);
            }
            else
            {
                shortEdge.Start(mx, my, bx, by, y);
            }
            Edge& left = side < 0 ? shortEdge : longEdge;
            Edge& right = side < 0 ? longEdge : shortEdge;
            for (; y < partEnd; ++y)
            {
                const int x0 = static_cast<int>(std::max<int64_t>(left.x, mState.clipLeft));
                const int x1 = static_cast<int>(std::min<int64_t>(right.x, mState.clipRight));
                if (x0 < x1)
                {
                    span(job, y, y + 1, x0, x1);
                }
                // Both edges step even when clipping left the row empty, or they would no longer
                // belong to row y.
                left.Next();
                right.Next();
            }
        }
    }

    void LinePixel(int x, int y, const Vertex& at, uint32_t color);

    const RasterState& mState;
    float mTexWidth;
    float mTexHeight;
    double mHalfTexel;
    bool mFast;
    bool mMixed;
    uint32_t mColorKeep;
    uint32_t mAlphaKeep;
    bool mOpaqueAlpha;
    SpanFunc mSpans[kCombineCount] = {};
    // The same spans with the blend an alpha of 255 comes to.
    SpanFunc mOpaqueSpans[kCombineCount] = {};
};

// Draws one pixel of a line as a span one column wide. The span's origin is the pixel itself and
// the gradients stay zero from the job's initialisation, so the attributes are exactly those
// passed in. Clipping is done here because the caller only cuts to the guard band.
void Rasteriser::LinePixel(int x, int y, const Vertex& at, uint32_t color)
{
    if (x < mState.clipLeft || x >= mState.clipRight || y < mState.clipTop || y >= mState.clipBottom)
    {
        return;
    }
    SpanJob job = {};
    job.state = &mState;
    job.originX = x;
    job.originY = y;
    job.u = at.u - mHalfTexel;
    job.v = at.v - mHalfTexel;
    job.flatColor = color;
    for (int i = 0; i < 4; ++i)
    {
        job.color[i] = static_cast<double>((color >> (24 - 8 * i)) & 0xFF);
    }
    kGenericSpan(job, y, y + 1, x, x + 1);
}

void Rasteriser::Line(const D3DTLVERTEX& from, const D3DTLVERTEX& to)
{
    if (!IsFinite(from) || !IsFinite(to))
    {
        return;
    }
    Vertex a = MakeVertex(from);
    Vertex b = MakeVertex(to);
    // Cut to the guard band.
    float t0 = 0.0f;
    float t1 = 1.0f;
    // Narrows the visible stretch t0 to t1 instead of moving the ends, so all four edges measure
    // the original line. An end at x = -8292 with the other at -8092 gives distances -100 and 100
    // and so t0 = 0.5.
    for (int edge = 0; edge < 4; ++edge)
    {
        const float da = InsideBy(a, edge);
        const float db = InsideBy(b, edge);
        if (da < 0 && db < 0)
        {
            return;
        }
        if (da < 0)
        {
            t0 = std::max(t0, da / (da - db));
        }
        else if (db < 0)
        {
            t1 = std::min(t1, da / (da - db));
        }
    }
    // The line passes a corner of the guard band without entering it.
    if (t0 > t1)
    {
        return;
    }
    const Vertex start = Lerp(a, b, t0);
    const Vertex end = Lerp(a, b, t1);
    const uint32_t flat = PackColor(a.color);

    // Stepping along the longer axis gives one pixel a step and leaves no holes.
    const bool xMajor = std::fabs(end.x - start.x) >= std::fabs(end.y - start.y);
    const float s = xMajor ? start.x : start.y;
    const float e = xMajor ? end.x : end.y;
    const int first = static_cast<int>(std::floor(s + 0.5f));
    const int last = static_cast<int>(std::floor(e + 0.5f));
    const int step = first < last ? 1 : -1;
    // The last pixel is left out, so joined lines of a strip do not draw their common point twice,
    // and a line that rounds to a single pixel draws nothing. When the loop runs, first and last
    // differ, so e - s is not zero.
    for (int m = first; m != last; m += step)
    {
        // Rounding can put the first pixel before the start: from 2.4 to 6 it is 2, where t would
        // be -0.11. The clamp keeps colours and texture coordinates within the line's ends.
        const float t = std::clamp((static_cast<float>(m) - s) / (e - s), 0.0f, 1.0f);
        const Vertex at = Lerp(start, end, t);
        const float minor = xMajor ? at.y : at.x;
        const int n = static_cast<int>(std::floor(minor + 0.5f));
        const uint32_t color = mState.flatShade ? flat : PackColor(at.color);
        if (xMajor)
        {
            LinePixel(m, n, at, color);
        }
        else
        {
            LinePixel(n, m, at, color);
        }
    }
}

} // namespace

// Returns false, leaving kind untouched, for a format the rasteriser cannot draw to.
bool ClassifyTarget(const DDPIXELFORMAT& format, TargetKind* kind)
{
    if ((format.dwFlags & DDPF_PALETTEINDEXED8) != 0 || (format.dwFlags & DDPF_RGB) == 0)
    {
        return false;
    }
    // The 32- and 24-bit cases go by the colour masks and the bit count alone, so a 32-bit format
    // with an alpha mask also counts as X8888.
    const bool masks888 =
        format.dwRBitMask == 0x00FF0000 && format.dwGBitMask == 0x0000FF00 && format.dwBBitMask == 0x000000FF;
    if (format.dwRGBBitCount == 32 && masks888)
    {
        *kind = TargetKind::X8888;
        return true;
    }
    if (format.dwRGBBitCount == 24 && masks888)
    {
        *kind = TargetKind::R888;
        return true;
    }
    static const DDPIXELFORMAT format565 = MakeFormatR5G6B5();
    static const DDPIXELFORMAT format555 = MakeFormatX1R5G5B5();
    if (SameFormat(format, format565))
    {
        *kind = TargetKind::R565;
        return true;
    }
    if (SameFormat(format, format555))
    {
        *kind = TargetKind::R555;
        return true;
    }
    return false;
}

// Accepts only the four listed formats; for others it returns false and leaves kind untouched.
bool ClassifyTexture(const DDPIXELFORMAT& format, TexKind* kind)
{
    static const std::pair<DDPIXELFORMAT, TexKind> known[] = {
        {MakeFormatA8R8G8B8(), TexKind::A8888},
        {MakeFormatA4R4G4B4(), TexKind::A4444},
        {MakeFormatR5G6B5(), TexKind::R565},
        {MakeFormatPalette8(), TexKind::P8},
    };
    for (const auto& [known_format, known_kind] : known)
    {
        if (SameFormat(format, known_format))
        {
            *kind = known_kind;
            return true;
        }
    }
    return false;
}

namespace
{

void Draw(const RasterState& state, D3DPRIMITIVETYPE type, const D3DTLVERTEX* v, DWORD count, bool general)
{
    // An empty clip rectangle can show nothing, so the set-up is skipped as well.
    if (state.clipLeft >= state.clipRight || state.clipTop >= state.clipBottom)
    {
        return;
    }
    Rasteriser raster(state, general);
    switch (type)
    {
    case D3DPT_TRIANGLELIST:
        // The bound is written as i + 2 < count because count is unsigned and count - 2 would wrap
        // for 0 or 1. Vertices that do not complete a triangle are ignored: 7 vertices give two
        // triangles.
        for (DWORD i = 0; i + 2 < count; i += 3)
        {
            raster.Triangle(v[i], v[i + 1], v[i + 2]);
        }
        break;
    case D3DPT_TRIANGLESTRIP:
        // True also covers a culled or empty rectangle, so false alone leads on to the two
        // triangles.
        if (count == 4 && raster.Rectangle(v))
        {
            break;
        }
        // Every second triangle turns the other way round; swapping its
        // first two vertices keeps the strip's winding.
        for (DWORD i = 0; i + 2 < count; ++i)
        {
            if ((i & 1) == 0)
            {
                raster.Triangle(v[i], v[i + 1], v[i + 2]);
            }
            else
            {
                raster.Triangle(v[i + 1], v[i], v[i + 2]);
            }
        }
        break;
    case D3DPT_TRIANGLEFAN:
        for (DWORD i = 1; i + 1 < count; ++i)
        {
            raster.Triangle(v[0], v[i], v[i + 1]);
        }
        break;
    case D3DPT_LINESTRIP:
        for (DWORD i = 0; i + 1 < count; ++i)
        {
            raster.Line(v[i], v[i + 1]);
        }
        break;
    default:
        break;
    }
}

} // namespace

void RasterDraw(const RasterState& state, D3DPRIMITIVETYPE type, const D3DTLVERTEX* vertices, DWORD count)
{
    Draw(state, type, vertices, count, false);
}

// Covers the same pixels as RasterDraw, but the flag keeps the tables out of use, so every span
// goes through the generic filler.
void RasterDrawGeneral(const RasterState& state, D3DPRIMITIVETYPE type, const D3DTLVERTEX* vertices,
                       DWORD count)
{
    Draw(state, type, vertices, count, true);
}

// Fills the half-open rectangle with no clipping of its own, so the caller must keep it within the
// target. An empty or reversed rectangle writes nothing.
void RasterFill(const RasterTarget& target, const RECT& rect, D3DCOLOR color)
{
    for (LONG y = rect.top; y < rect.bottom; ++y)
    {
        // The row number is widened before the multiplication, so the offset is computed at
        // pointer width.
        uint8_t* row = target.pixels + static_cast<ptrdiff_t>(y) * target.pitch;
        for (LONG x = rect.left; x < rect.right; ++x)
        {
            switch (target.kind)
            {
            case TargetKind::X8888:
                // The colour is stored whole, its alpha byte included.
                reinterpret_cast<uint32_t*>(row)[x] = color;
                break;
            case TargetKind::R888:
                WriteTarget<TargetKind::R888>(target.kind, row + x * 3, color);
                break;
            default:
                // The remaining kinds have two bytes a pixel; target.kind tells the writer which
                // 16-bit layout to convert to.
                WriteTarget<TargetKind::Generic>(target.kind, row + x * 2, color);
                break;
            }
        }
    }
}

} // namespace Platform
