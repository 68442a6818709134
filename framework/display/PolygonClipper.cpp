/*
 * Clips polygons one boundary at a time, in the Sutherland-Hodgman way. Each pass hands the
 * polygon's edges in turn to an edge rule, which appends what survives to a second list and has
 * InterpolateVertex make a new vertex where an edge crosses. The rectangle and unit square clips
 * run four passes, swapping the caller's list and a local one as source and target; the even
 * number is what brings the result back to the caller's list.
 */
#include "framework/display/PolygonClipper.h"

#include <cstring>

#include "framework/graphics/Rect.h"

namespace Tern
{

ClipVertexList::ClipVertexList() : mVertices(mInline), mCount(0), mCapacity(kInlineCapacity) {}

ClipVertexList::~ClipVertexList()
{
    if (mVertices != mInline)
    {
        delete[] mVertices;
    }
}

// The capacity must be at least mCount, or the copy would overrun the new block. The new block is
// allocated before the old one is freed, so a throwing allocation leaves the list as it was.
void ClipVertexList::MoveTo(int capacity)
{
    TLVertex* storage = new TLVertex[capacity];
    if (mCount > 0)
    {
        std::memcpy(storage, mVertices, sizeof(TLVertex) * size_t(mCount));
    }
    if (mVertices != mInline)
    {
        delete[] mVertices;
    }
    mVertices = storage;
    mCapacity = capacity;
}

void ClipVertexList::PushBack(const TLVertex& vertex)
{
    if (mCount == mCapacity)
    {
        MoveTo(mCapacity * 2);
    }
    mVertices[mCount++] = vertex;
}

void ClipVertexList::Reserve(int n)
{
    if (mCapacity < n)
    {
        MoveTo(n);
    }
}

namespace
{

float CoordinateOf(const TLVertex& vertex, int selector)
{
    switch (selector)
    {
    case ClipCoordinate_X:
        return vertex.x;
    case ClipCoordinate_Y:
        return vertex.y;
    case ClipCoordinate_Z:
        return vertex.z;
    case ClipCoordinate_U:
        return vertex.u;
    case ClipCoordinate_V:
        return vertex.v;
    default:
        return 0.0f;
    }
}

// Returns the channel still in its place, ready to be ORed with the others. From 0x20 to 0x60 at t
// 0.25 the value is 32 + 0.25 * 64 = 48, or 0x30.
uint32_t InterpolateChannel(uint32_t previous, uint32_t current, int shift, float t)
{
    const int from = int((previous >> shift) & 0xFF);
    const int to = int((current >> shift) & 0xFF);
    const float value = float(from) + t * float(to - from);
    // A cut of a degenerate edge may give any t: keep the channel a byte.
    if (!(value > 0.0f))
    {
        // The negated test also brings NaN here, which must not reach the cast to int.
        return 0;
    }
    if (value >= 255.0f)
    {
        return 255u << shift;
    }
    return uint32_t(int(value)) << shift;
}

// Handles the edge from previous to current and never appends previous itself, as the edge before
// it has done so. With bound 10 and >=, an edge from 4 to 16 gives t 6 / 12 = 0.5 and appends the
// cut and current; from 16 to 4 it appends the cut alone.
template <bool GreaterEqual>
void ClipEdge(int selector, float bound, const TLVertex& previous, const TLVertex& current,
              ClipVertexList& out)
{
    const float p = CoordinateOf(previous, selector);
    const float c = CoordinateOf(current, selector);
    const bool previousInside = GreaterEqual ? p >= bound : p < bound;
    const bool currentInside = GreaterEqual ? c >= bound : c < bound;
    if (previousInside && currentInside)
    {
        out.PushBack(current);
    }
    else if (previousInside != currentInside)
    {
        // Finite ends on different sides of the bound have different coordinates, so the divisor
        // is not zero.
        out.PushBack(InterpolateVertex(previous, current, (bound - p) / (c - p)));
        if (currentInside)
        {
            out.PushBack(current);
        }
    }
}

typedef void (*EdgeRule)(int selector, float bound, const TLVertex& previous, const TLVertex& current,
                         ClipVertexList& out);

// One boundary over the whole polygon, from -> to.
void ClipPass(EdgeRule rule, int selector, float bound, const ClipVertexList& from, ClipVertexList& to)
{
    // The two lists must be different, since the target is emptied before the source is read.
    to.Clear();
    const int n = from.Size();
    if (n < 2)
    {
        return;
    }
    // The closing edge, last to first, goes first so that the output keeps the order of the input.
    rule(selector, bound, from[n - 1], from[0], to);
    for (int i = 1; i < n; ++i)
    {
        rule(selector, bound, from[i - 1], from[i], to);
    }
}

} // namespace

TLVertex InterpolateVertex(const TLVertex& previous, const TLVertex& current, float t)
{
    TLVertex result = previous;
    result.x = previous.x + t * (current.x - previous.x);
    result.y = previous.y + t * (current.y - previous.y);
    result.u = previous.u + t * (current.u - previous.u);
    result.v = previous.v + t * (current.v - previous.v);
    if (previous.diffuse != current.diffuse)
    {
        result.diffuse = InterpolateChannel(previous.diffuse, current.diffuse, 24, t) |
                         InterpolateChannel(previous.diffuse, current.diffuse, 16, t) |
                         InterpolateChannel(previous.diffuse, current.diffuse, 8, t) |
                         InterpolateChannel(previous.diffuse, current.diffuse, 0, t);
    }
    return result;
}

void ClipEdgeGreaterEqual(int selector, float bound, const TLVertex& previous, const TLVertex& current,
                          ClipVertexList& out)
{
    ClipEdge<true>(selector, bound, previous, current, out);
}

void ClipEdgeLess(int selector, float bound, const TLVertex& previous, const TLVertex& current,
                  ClipVertexList& out)
{
    ClipEdge<false>(selector, bound, previous, current, out);
}

void ClipToRect(const Rect& clip, ClipVertexList& polygon)
{
    ClipVertexList other;
    const float left = float(clip.mX);
    const float top = float(clip.mY);
    const float right = float(int64_t(clip.mX) + clip.mWidth);
    const float bottom = float(int64_t(clip.mY) + clip.mHeight);
    ClipPass(ClipEdgeGreaterEqual, ClipCoordinate_X, left, polygon, other);
    ClipPass(ClipEdgeGreaterEqual, ClipCoordinate_Y, top, other, polygon);
    // A vertex on the right edge counts as outside, yet a cut is placed on the edge itself: with
    // right 10, an edge from x 5 to 15 is cut at x 10. Clipped vertices can thus have x equal to
    // right.
    ClipPass(ClipEdgeLess, ClipCoordinate_X, right, polygon, other);
    ClipPass(ClipEdgeLess, ClipCoordinate_Y, bottom, other, polygon);
}

void ClipToUnitSquare(ClipVertexList& polygon)
{
    ClipVertexList other;
    ClipPass(ClipEdgeGreaterEqual, ClipCoordinate_U, 0.0f, polygon, other);
    ClipPass(ClipEdgeGreaterEqual, ClipCoordinate_V, 0.0f, other, polygon);
    ClipPass(ClipEdgeLess, ClipCoordinate_U, 1.0f, polygon, other);
    ClipPass(ClipEdgeLess, ClipCoordinate_V, 1.0f, other, polygon);
}

} // namespace Tern
