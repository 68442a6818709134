/*
 * Exercises polygon clipping on lists of screen vertices. The tests fill a ClipVertexList, cut it
 * in place with ClipToRect or ClipToUnitSquare, and look at the vertices that remain. The building
 * blocks are also called directly: the two single-edge functions, which append to an output list,
 * and InterpolateVertex, which makes the vertex at a cut. One test covers the list's own storage
 * as it grows.
 */
#include "framework/display/PolygonClipper.h"

#include <gtest/gtest.h>

#include "framework/graphics/Rect.h"

namespace Tern
{
namespace
{

// Depth 0, rhw 1 and specular 0 are the defaults here, so a test that follows those fields has to
// set them on the vertex itself.
TLVertex Vertex(float x, float y, float u = 0.0f, float v = 0.0f, uint32_t diffuse = 0xFFFFFFFFu)
{
    return TLVertex{x, y, 0.0f, 1.0f, diffuse, 0u, u, v};
}

void Fill(ClipVertexList& list, std::initializer_list<TLVertex> vertices)
{
    // Clearing first lets a test refill a list that an earlier clip has already cut, as the unit
    // square test does with its triangle.
    list.Clear();
    for (const TLVertex& vertex : vertices)
    {
        list.PushBack(vertex);
    }
}

TEST(PolygonClipperTest, AQuadInsideComesOutUnchangedInTheSameOrder)
{
    ClipVertexList quad;
    Fill(quad, {Vertex(1, 1, 0, 0), Vertex(1, 5, 0, 1), Vertex(5, 5, 1, 1), Vertex(5, 1, 1, 0)});
    ClipToRect(Rect(0, 0, 10, 10), quad);
    ASSERT_EQ(quad.Size(), 4);
    const float expected[4][2] = {{1, 1}, {1, 5}, {5, 5}, {5, 1}};
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ(quad[i].x, expected[i][0]) << i;
        EXPECT_EQ(quad[i].y, expected[i][1]) << i;
    }
}

TEST(PolygonClipperTest, TheLowEdgesAreInsideAndTheHighEdgesOutside)
{
    struct Case
    {
        float x;
        float y;
        bool inside;
    };
    // A clip of (10, 20, 5, 5): x in [10, 15), y in [20, 25).
    const Case cases[] = {
        {10.0f, 22.0f, true}, {9.999f, 22.0f, false}, {15.0f, 22.0f, false}, {14.99f, 22.0f, true},
        {12.0f, 20.0f, true}, {12.0f, 19.99f, false}, {12.0f, 25.0f, false}, {12.0f, 24.99f, true},
    };
    // Each outside case breaks exactly one of the four bounds. The other three calls still append
    // the vertex, so it ends with three entries and only an inside point reaches four. For
    // example, x = 15 fails just the "less than 15" call.
    for (const Case& c : cases)
    {
        ClipVertexList out;
        // The edge from the vertex to itself keeps it exactly when it is inside.
        const TLVertex v = Vertex(c.x, c.y);
        const Rect clip(10, 20, 5, 5);
        ClipEdgeGreaterEqual(ClipCoordinate_X, float(clip.mX), v, v, out);
        ClipEdgeGreaterEqual(ClipCoordinate_Y, float(clip.mY), v, v, out);
        ClipEdgeLess(ClipCoordinate_X, float(clip.mX + clip.mWidth), v, v, out);
        ClipEdgeLess(ClipCoordinate_Y, float(clip.mY + clip.mHeight), v, v, out);
        EXPECT_EQ(out.Size() == 4, c.inside) << c.x << "," << c.y;
    }
}

TEST(PolygonClipperTest, AQuadOutsideLeavesNothing)
{
    ClipVertexList quad;
    Fill(quad, {Vertex(20, 20), Vertex(20, 30), Vertex(30, 30), Vertex(30, 20)});
    ClipToRect(Rect(0, 0, 10, 10), quad);
    EXPECT_EQ(quad.Size(), 0);
}

TEST(PolygonClipperTest, ACutCornerGetsInterpolatedCoordinatesAndColoursButTheFirstVertexsDepth)
{
    // A square from (-10, -10) to (10, 10), u and v running 0..1 with x and y;
    // the clip keeps the quarter x >= 0, y >= 0.
    ClipVertexList quad;
    TLVertex a = Vertex(-10, -10, 0, 0, 0xFF000000u);
    a.z = 0.25f;
    a.rhw = 0.5f;
    a.specular = 0x12345678u;
    Fill(quad, {a, Vertex(-10, 10, 0, 1, 0xFF0000FFu), Vertex(10, 10, 1, 1, 0xFF0000FFu),
                Vertex(10, -10, 1, 0, 0xFF000000u)});
    // Four vertices remain: (0, 0), (0, 10), (10, 10) and (10, 0). Position and texture
    // coordinates are cut by the same fraction, so u = (x + 10) / 20 must still hold at new
    // corners; at x = 0 it gives 0.5.
    ClipToRect(Rect(0, 0, 100, 100), quad);
    ASSERT_EQ(quad.Size(), 4);
    bool sawCentre = false;
    for (int i = 0; i < quad.Size(); ++i)
    {
        const TLVertex& v = quad[i];
        EXPECT_GE(v.x, 0.0f);
        EXPECT_GE(v.y, 0.0f);
        EXPECT_FLOAT_EQ(v.u, (v.x + 10.0f) / 20.0f);
        EXPECT_FLOAT_EQ(v.v, (v.y + 10.0f) / 20.0f);
        if (v.x == 0.0f && v.y == 0.0f)
        {
            sawCentre = true;
        }
    }
    EXPECT_TRUE(sawCentre);
    // The cut of the first edge, (10, -10) -> (-10, -10) at x = 0, starts
    // from the last vertex: its depth and specular, which are the default.
    // The cut of (-10, -10) -> (-10, 10) happens in the y pass, from a.
    TLVertex cut = InterpolateVertex(a, Vertex(-10, 10, 0, 1, 0xFF0000FFu), 0.5f);
    EXPECT_EQ(cut.z, 0.25f);
    EXPECT_EQ(cut.rhw, 0.5f);
    EXPECT_EQ(cut.specular, 0x12345678u);
    EXPECT_EQ(cut.diffuse, 0xFF00007Fu);
    EXPECT_FLOAT_EQ(cut.y, 0.0f);
    EXPECT_FLOAT_EQ(cut.v, 0.5f);
}

TEST(PolygonClipperTest, ColoursAreInterpolatedPerChannelAndTruncated)
{
    const TLVertex from = Vertex(0, 0, 0, 0, 0xFF0000FFu);
    const TLVertex to = Vertex(10, 0, 0, 0, 0x00FF0000u);
    // Alpha and blue fall from 255 and red rises to 255, so all three are 127.5 at the midpoint
    // and truncate to 0x7F.
    EXPECT_EQ(InterpolateVertex(from, to, 0.5f).diffuse, 0x7F7F007Fu);
    EXPECT_EQ(InterpolateVertex(from, to, 0.0f).diffuse, 0xFF0000FFu);
    EXPECT_EQ(InterpolateVertex(from, to, 1.0f).diffuse, 0x00FF0000u);
    // A cut from a broken edge never spills into the next channel.
    EXPECT_EQ(InterpolateVertex(from, to, 2.0f).diffuse, 0x00FF0000u);
}

TEST(PolygonClipperTest, AnUnknownSelectorReadsZero)
{
    ClipVertexList out;
    // Both vertices have negative coordinates, yet the edge is kept because the selector yields 0
    // and 0 >= 0 holds. The second call adds nothing, since 0 < 0 is false.
    ClipEdgeGreaterEqual(7, 0.0f, Vertex(-5, -5), Vertex(-6, -6), out);
    EXPECT_EQ(out.Size(), 1);
    ClipEdgeLess(7, 0.0f, Vertex(5, 5), Vertex(6, 6), out);
    EXPECT_EQ(out.Size(), 1);
}

TEST(PolygonClipperTest, ALongPolygonMovesToTheHeapAndKeepsItsVertices)
{
    ClipVertexList list;
    EXPECT_EQ(list.Capacity(), 100);
    // The list holds 100 vertices before it needs the heap. The 101st push (i = 100) doubles the
    // capacity to 200 and the 201st doubles it to 400. Reserve, in contrast, gives exactly the
    // capacity asked for.
    for (int i = 0; i < 250; ++i)
    {
        list.PushBack(Vertex(float(i), 0));
        if (i == 99)
        {
            EXPECT_FALSE(list.OnHeap());
        }
        if (i == 100)
        {
            EXPECT_TRUE(list.OnHeap());
            EXPECT_EQ(list.Capacity(), 200);
        }
    }
    EXPECT_EQ(list.Capacity(), 400);
    for (int i = 0; i < 250; ++i)
    {
        ASSERT_EQ(list[i].x, float(i));
    }
    list.Reserve(1000);
    EXPECT_EQ(list.Capacity(), 1000);
    EXPECT_EQ(list[249].x, 249.0f);
}

TEST(PolygonClipperTest, TheUnitSquareKeepsTheTexturePartOfEachPiece)
{
    // A triangle whose u runs 0..2 over x 0..20: the part u < 1 is x < 10.
    ClipVertexList triangle;
    Fill(triangle, {Vertex(0, 0, 0, 0), Vertex(20, 0, 2, 0), Vertex(0, 10, 0, 0.999f)});
    ClipToUnitSquare(triangle);
    ASSERT_GE(triangle.Size(), 3);
    for (int i = 0; i < triangle.Size(); ++i)
    {
        // A vertex made by the cut lies on u = 1 itself, so the bound includes 1 although whole
        // vertices there count as outside.
        EXPECT_LE(triangle[i].u, 1.0f);
        EXPECT_LE(triangle[i].x, 10.0f);
        EXPECT_FLOAT_EQ(triangle[i].u, triangle[i].x / 10.0f);
    }
    // Wholly in the next piece: nothing.
    Fill(triangle, {Vertex(0, 0, 1.5f, 0), Vertex(20, 0, 2, 0), Vertex(0, 10, 1.5f, 0.5f)});
    ClipToUnitSquare(triangle);
    EXPECT_EQ(triangle.Size(), 0);
}

} // namespace
} // namespace Tern
