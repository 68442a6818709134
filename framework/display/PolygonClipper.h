#pragma once
// Cuts the renderer's transformed-and-lit polygons along straight
// boundaries, one at a time: to a clip rectangle before they are drawn as a
// fan, and to the unit square of texture coordinates when a triangle spans
// several texture pieces.

#include <cstdint>

namespace Tern
{

class Rect;

// The renderer's one vertex layout: screen position, depth 0, rhw 1, the
// diffuse ARGB colour, no specular, one pair of texture coordinates.
struct TLVertex
{
    float x;
    float y;
    float z;
    float rhw;
    uint32_t diffuse;
    uint32_t specular;
    float u;
    float v;
};
static_assert(sizeof(TLVertex) == 32, "the device reads 32-byte vertices");

// A growable vertex array whose first 100 vertices live inside it, so
// ordinary clips never touch the heap. It points into itself: not copyable.
class ClipVertexList
{
public:
    static constexpr int kInlineCapacity = 100;

    ClipVertexList();
    ~ClipVertexList();
    ClipVertexList(const ClipVertexList&) = delete;
    ClipVertexList& operator=(const ClipVertexList&) = delete;

    void PushBack(const TLVertex& vertex);
    // Room for at least n vertices.
    void Reserve(int n);
    void Clear() { mCount = 0; }

    int Size() const { return mCount; }
    int Capacity() const { return mCapacity; }
    bool OnHeap() const { return mVertices != mInline; }
    TLVertex* Data() { return mVertices; }
    const TLVertex* Data() const { return mVertices; }
    TLVertex& operator[](int i) { return mVertices[i]; }
    const TLVertex& operator[](int i) const { return mVertices[i]; }

private:
    void MoveTo(int capacity);

    TLVertex mInline[kInlineCapacity];
    TLVertex* mVertices;
    int mCount;
    int mCapacity;
};

// Which coordinate a boundary cuts along; any other value reads as 0.
enum ClipCoordinate
{
    ClipCoordinate_X = 0,
    ClipCoordinate_Y = 1,
    ClipCoordinate_Z = 2,
    ClipCoordinate_U = 3,
    ClipCoordinate_V = 4,
};

// The vertex at t along previous -> current: position and texture
// coordinates interpolated, each colour channel too (truncated), depth, rhw
// and specular those of previous.
TLVertex InterpolateVertex(const TLVertex& previous, const TLVertex& current, float t);

// One polygon edge against one boundary; appends 0, 1 or 2 vertices. Inside
// is coordinate >= bound, or coordinate < bound.
void ClipEdgeGreaterEqual(int selector, float bound, const TLVertex& previous, const TLVertex& current,
                          ClipVertexList& out);
void ClipEdgeLess(int selector, float bound, const TLVertex& previous, const TLVertex& current,
                  ClipVertexList& out);

// Leaves in polygon its part with clip.x <= x < clip.x + width and
// clip.y <= y < clip.y + height (possibly nothing).
void ClipToRect(const Rect& clip, ClipVertexList& polygon);
// Leaves in polygon its part with 0 <= u < 1 and 0 <= v < 1.
void ClipToUnitSquare(ClipVertexList& polygon);

} // namespace Tern
