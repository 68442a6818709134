#include "framework/rasteriser/TriPairRuns.h"

#include <cstring>

namespace Tern
{

namespace
{

// The corners relative to the first one's whole pixel, their texel
// coordinates, and whether point-sampled joins are allowed.
const int kKeySize = 17;

// A few shapes per thread: a scene's sprites come in a few sizes.
const int kShapes = 4;

struct PairShape
{
    int32_t key[kKeySize];
    bool used;
    int32_t count;
    int32_t steps[2][TriInterpolant_Count];
    TriPairBounds bounds;
    TriPairRun runs[2 * kTriPairRows];
};

struct PairCache
{
    PairShape shapes[kShapes];
    int next;
    int last;
};

thread_local PairCache tPairCache;

struct KeptRow
{
    int32_t x;
    int32_t count; // 0: no span
    uint32_t u;
    uint32_t v;
};

// The spans of one triangle, as the walk hands them over.
struct RowKeeper
{
    bool any = false;
    int32_t firstY = 0;
    int32_t count = 0;
    int32_t steps[TriInterpolant_Count] = {};
    KeptRow rows[kTriPairRows];

    void Row(int32_t y, int32_t x, int32_t n, const uint32_t* q, const int32_t* dq)
    {
        if (!any)
        {
            any = true;
            firstY = y;
            std::memcpy(steps, dq, sizeof(steps));
        }
        const int32_t at = y - firstY;
        if (at < 0 || at >= kTriPairRows)
        {
            return; // the pair's height was checked: never here
        }
        while (count < at)
        {
            rows[count++].count = 0;
        }
        rows[at] = {x, n, q[TriInterpolant_U], q[TriInterpolant_V]};
        count = at + 1;
    }

    const KeptRow* At(int32_t y) const
    {
        const int32_t at = y - firstY;
        return any && at >= 0 && at < count && rows[at].count > 0 ? &rows[at] : nullptr;
    }
};

// Whether span b, `pixels` on from span a's first pixel, reads what a's
// values carried on would read. A point sample reads texel (v >> 16, u >> 16)
// alone: with dv 0 and a whole-texel du, the same texel at b's first pixel is
// enough; anything else must match exactly.
bool Joins(bool pointSampled, const KeptRow& a, const KeptRow& b, uint32_t du, uint32_t dv)
{
    const uint32_t pixels = static_cast<uint32_t>(a.count);
    const uint32_t u = a.u + du * pixels;
    const uint32_t v = a.v + dv * pixels;
    if (u == b.u && v == b.v)
    {
        return true;
    }
    return pointSampled && dv == 0 && (du & 0xFFFFu) == 0 &&
           (static_cast<int32_t>(u) >> 16) == (static_cast<int32_t>(b.u) >> 16) &&
           (static_cast<int32_t>(v) >> 16) == (static_cast<int32_t>(b.v) >> 16);
}

void MakeKey(const FixedTriVertex* corners, bool pointSampled, int32_t (&key)[kKeySize])
{
    const FixedTriVertex& first = corners[0];
    key[0] = first.x & 0xFFFF;
    key[1] = first.y & 0xFFFF;
    for (int k = 1; k < 4; ++k)
    {
        // Corners lie within +-2^30: the differences fit.
        key[2 * k] = corners[k].x - first.x;
        key[2 * k + 1] = corners[k].y - first.y;
    }
    for (int k = 0; k < 4; ++k)
    {
        key[8 + 2 * k] = corners[k].u;
        key[9 + 2 * k] = corners[k].v;
    }
    key[16] = pointSampled ? 1 : 0;
}

bool SameKey(const int32_t (&a)[kKeySize], const int32_t (&b)[kKeySize])
{
    int32_t differ = 0;
    for (int k = 0; k < kKeySize; ++k)
    {
        differ |= a[k] ^ b[k];
    }
    return differ == 0;
}

bool TooTall(const FixedTriVertex* corners)
{
    int64_t lowest = corners[0].y;
    int64_t highest = corners[0].y;
    for (int k = 1; k < 4; ++k)
    {
        lowest = corners[k].y < lowest ? corners[k].y : lowest;
        highest = corners[k].y > highest ? corners[k].y : highest;
    }
    return ((highest + 0xFFFF) >> 16) - ((lowest + 0xFFFF) >> 16) > kTriPairRows;
}

// Walks both triangles without a clip and keeps their runs; the pair is no
// taller than kTriPairRows.
void Record(const FixedTriVertex* corners, bool pointSampled, PairShape& shape)
{
    // Far wider than any box: the walk cuts nothing.
    const TriClip open = {-(1 << 30), -(1 << 30), 1 << 30, 1 << 30};
    const FixedTriVertex second[3] = {corners[1], corners[3], corners[2]};
    RowKeeper a;
    RowKeeper b;
    WalkTriangle<kTriTexelMask>(corners, open, a);
    WalkTriangle<kTriTexelMask>(second, open, b);

    const int32_t originX = corners[0].x >> 16;
    const int32_t originY = corners[0].y >> 16;
    std::memcpy(shape.steps[0], a.steps, sizeof(a.steps));
    std::memcpy(shape.steps[1], b.steps, sizeof(b.steps));
    const bool sameSteps = a.steps[TriInterpolant_U] == b.steps[TriInterpolant_U] &&
                           a.steps[TriInterpolant_V] == b.steps[TriInterpolant_V];
    const uint32_t du = static_cast<uint32_t>(a.steps[TriInterpolant_U]);
    const uint32_t dv = static_cast<uint32_t>(a.steps[TriInterpolant_V]);
    int32_t count = 0;
    TriPairBounds& bounds = shape.bounds;
    bounds = {INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN, true, 0, 0};
    auto add = [&](int32_t y, const KeptRow& row, int32_t pixels, int32_t steps)
    {
        TriPairRun& run = shape.runs[count++];
        run = {y - originY, row.x - originX, pixels, row.u, row.v, steps, 0, 0};
        bounds.left = run.x < bounds.left ? run.x : bounds.left;
        bounds.top = run.y < bounds.top ? run.y : bounds.top;
        bounds.right = run.x + pixels > bounds.right ? run.x + pixels : bounds.right;
        bounds.bottom = run.y + 1 > bounds.bottom ? run.y + 1 : bounds.bottom;
        // One texel per pixel along one row, the words never wrapping on the
        // way: the texels are column .. column + pixels - 1 of that row.
        const int32_t* step = shape.steps[steps];
        const int64_t u = static_cast<int32_t>(row.u);
        const int64_t v = static_cast<int32_t>(row.v);
        if (step[TriInterpolant_U] == 0x10000 && step[TriInterpolant_V] == 0 && u >= 0 && v >= 0 &&
            u + (int64_t(pixels - 1) << 16) <= INT32_MAX)
        {
            run.column = static_cast<int32_t>(u >> 16);
            run.row = static_cast<int32_t>(v >> 16);
            bounds.columnEnd =
                run.column + pixels > bounds.columnEnd ? run.column + pixels : bounds.columnEnd;
            bounds.rowEnd = run.row + 1 > bounds.rowEnd ? run.row + 1 : bounds.rowEnd;
        }
        else
        {
            bounds.texelRows = false;
        }
    };
    const int32_t from =
        !a.any ? b.firstY : (!b.any ? a.firstY : (a.firstY < b.firstY ? a.firstY : b.firstY));
    const int32_t endA = a.firstY + a.count;
    const int32_t endB = b.firstY + b.count;
    const int32_t to = !a.any ? endB : (!b.any ? endA : (endA > endB ? endA : endB));
    for (int32_t y = from; y < to; ++y)
    {
        const KeptRow* left = a.At(y);
        const KeptRow* right = b.At(y);
        if (left != nullptr && right != nullptr && sameSteps)
        {
            if (left->x + left->count == right->x && Joins(pointSampled, *left, *right, du, dv))
            {
                add(y, *left, left->count + right->count, 0);
                continue;
            }
            if (right->x + right->count == left->x && Joins(pointSampled, *right, *left, du, dv))
            {
                add(y, *right, right->count + left->count, 1);
                continue;
            }
        }
        // The first triangle's span before the second's, as drawn in turn.
        if (left != nullptr)
        {
            add(y, *left, left->count, 0);
        }
        if (right != nullptr)
        {
            add(y, *right, right->count, 1);
        }
    }
    shape.count = count;
}

} // namespace

bool FindTriPairRuns(const FixedTriVertex* corners, bool pointSampled, TriPairRuns& out)
{
    if (TooTall(corners))
    {
        return false;
    }
    PairCache& cache = tPairCache;
    int32_t key[kKeySize];
    MakeKey(corners, pointSampled, key);
    PairShape* found = nullptr;
    for (int i = 0; i < kShapes && found == nullptr; ++i)
    {
        PairShape& shape = cache.shapes[(cache.last + i) % kShapes];
        if (shape.used && SameKey(shape.key, key))
        {
            found = &shape;
            cache.last = (cache.last + i) % kShapes;
        }
    }
    if (found == nullptr)
    {
        PairShape& shape = cache.shapes[cache.next];
        Record(corners, pointSampled, shape);
        std::memcpy(shape.key, key, sizeof(key));
        shape.used = true;
        cache.last = cache.next;
        cache.next = (cache.next + 1) % kShapes;
        found = &shape;
    }
    out.originX = corners[0].x >> 16;
    out.originY = corners[0].y >> 16;
    out.count = found->count;
    out.runs = found->runs;
    std::memcpy(out.steps, found->steps, sizeof(out.steps));
    out.bounds = found->bounds;
    return true;
}

} // namespace Tern
