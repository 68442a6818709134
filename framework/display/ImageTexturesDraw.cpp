// The walks that draw an image's texture pieces: a plain blit, a blit
// through a matrix, and a textured triangle list.

#include <cmath>

#include "framework/display/D3DInterface.h"
#include "framework/display/ImageTextures.h"
#include "framework/display/TriangleBatch.h"
#include "framework/graphics/Matrix3.h"
#include "framework/graphics/Rect.h"
#include "framework/rasteriser/TexturedVertex.h"

namespace Tern
{

namespace
{

TLVertex MakeVertex(float x, float y, uint32_t color, float u, float v)
{
    return TLVertex{x, y, 0.0f, 1.0f, color, 0u, u, v};
}

// One part of a source rectangle that lies on one piece.
struct PiecePart
{
    IDirectDrawSurface7* texture;
    int width;
    int height;
    float uLeft;
    float vTop;
    float uRight;
    float vBottom;
};

// Calls draw(part, offsetX, offsetY) for every piece part of srcRect, rows
// from the top, the offsets being the part's place within srcRect.
template <typename Draw> void WalkPieces(const ImageTextures& textures, const Rect& srcRect, Draw draw)
{
    // GetTexture is asked for all that is left to the right and below, and cuts that to the piece
    // under (x, y); the walk then steps on by the cut width. With pieces 128 wide, a srcRect from
    // x 100 to 300 gives parts 28, 128 and 44 wide.
    const int right = srcRect.mX + srcRect.mWidth;
    const int bottom = srcRect.mY + srcRect.mHeight;
    for (int y = srcRect.mY; y < bottom;)
    {
        int rowHeight = 0;
        for (int x = srcRect.mX; x < right;)
        {
            PiecePart part;
            part.width = right - x;
            part.height = bottom - y;
            part.texture = textures.GetTexture(x, y, part.width, part.height, part.uLeft, part.vTop,
                                               part.uRight, part.vBottom);
            // A part without area would leave x where it is and the loop would not end, so the
            // whole walk stops here, not just the row.
            if (part.width <= 0 || part.height <= 0)
            {
                return;
            }
            draw(part, float(x - srcRect.mX), float(y - srcRect.mY));
            x += part.width;
            rowHeight = part.height;
        }
        y += rowHeight;
    }
}

bool SetPieceTexture(IDirect3DDevice7* device, IDirectDrawSurface7* texture)
{
    return !D3DInterface::CheckDXError(device->SetTexture(0, texture), "SetTexture gTexture");
}

// The right and bottom edges are outside: with mX 0 and mWidth 640, x 640 is out and 639.5 is in.
// The sums are made in 64 bits so that a far-off rectangle cannot overflow. Negating the whole
// test makes a NaN coordinate count as outside.
bool Outside(const TLVertex& v, const Rect& clip)
{
    return !(v.x >= float(clip.mX) && v.x < float(int64_t(clip.mX) + clip.mWidth) && v.y >= float(clip.mY) &&
             v.y < float(int64_t(clip.mY) + clip.mHeight));
}

// DrawTriangleList needs this before it turns coordinates into grid indices, as casting NaN to int
// is undefined.
bool IsFinite(const TexturedVertex& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.u) && std::isfinite(v.v);
}

// A grid index from a texture coordinate, kept within [lowest, highest].
int GridIndex(double value, int lowest, int highest)
{
    // The bounds are compared before the cast, since a double beyond the int range must not be
    // cast. With bounds 0 and 3, 7.0 gives 3 and -2.0 gives 0.
    return value < lowest ? lowest : (value > highest ? highest : int(value));
}

} // namespace

void ImageTextures::DrawUnclipped(IDirect3DDevice7* device, float x, float y, const Rect& srcRect,
                                  uint32_t color) const
{
    if (mPieces.empty())
    {
        return;
    }
    WalkPieces(*this, srcRect,
               [&](const PiecePart& p, float offsetX, float offsetY)
               {
                   // Direct3D 7 has pixel centres at whole coordinates, so half a pixel comes off
                   // to put texels on pixels. A part 16 wide at x 10 spans 9.5 to 25.5 and covers
                   // pixels 10 to 25.
                   const float px = x + offsetX - 0.5f;
                   const float py = y + offsetY - 0.5f;
                   const float w = float(p.width);
                   const float h = float(p.height);
                   TLVertex quad[4] = {
                       MakeVertex(px, py, color, p.uLeft, p.vTop),
                       MakeVertex(px, py + h, color, p.uLeft, p.vBottom),
                       MakeVertex(px + w, py, color, p.uRight, p.vTop),
                       MakeVertex(px + w, py + h, color, p.uRight, p.vBottom),
                   };
                   SetPieceTexture(device, p.texture);
                   D3DInterface::CheckDXError(
                       device->DrawPrimitive(D3DPT_TRIANGLESTRIP, D3DFVF_TLVERTEX, quad, 4, 0),
                       "DrawPrimitive (Tri) 1");
               });
}

void ImageTextures::DrawTransformed(IDirect3DDevice7* device, const Matrix3& matrix, const Rect& srcRect,
                                    const Rect& part, uint32_t color, const Rect* clip, float x, float y,
                                    bool centred) const
{
    if (mPieces.empty())
    {
        return;
    }
    // Centred on the local origin as the software path centres its matrix
    // draws, so both put the picture on the same pixels.
    const float startX = (centred ? float(srcRect.mWidth) * -0.5f : 0.0f) + float(part.mX - srcRect.mX);
    // A centred srcRect 100 high at mY 20, with part at mY 50, starts at -50 + 30 = -20: the place
    // that row has when all of srcRect is drawn.
    const float startY = (centred ? float(srcRect.mHeight) * -0.5f : 0.0f) + float(part.mY - srcRect.mY);
    WalkPieces(*this, part,
               [&](const PiecePart& p, float offsetX, float offsetY)
               {
                   const float lx = startX + offsetX;
                   const float ly = startY + offsetY;
                   const float w = float(p.width);
                   const float h = float(p.height);
                   const Vector2 corners[4] = {Vector2(lx, ly), Vector2(lx, ly + h), Vector2(lx + w, ly),
                                               Vector2(lx + w, ly + h)};
                   const float u[4] = {p.uLeft, p.uLeft, p.uRight, p.uRight};
                   const float v[4] = {p.vTop, p.vBottom, p.vTop, p.vBottom};
                   TLVertex quad[4];
                   bool needsClip = false;
                   for (int i = 0; i < 4; ++i)
                   {
                       const Vector2 at = matrix * corners[i];
                       // The position is added after the matrix, so scaling or turning moves
                       // neither the anchor nor the half-pixel shift.
                       quad[i] = MakeVertex(at.x + (x - 0.5f), at.y + (y - 0.5f), color, u[i], v[i]);
                       // One corner outside is enough to clip. If all four are inside, so is the
                       // whole quad, because a rectangle is convex, and it can be drawn uncut.
                       needsClip = needsClip || (clip != nullptr && Outside(quad[i], *clip));
                   }
                   SetPieceTexture(device, p.texture);
                   if (!needsClip)
                   {
                       D3DInterface::CheckDXError(
                           device->DrawPrimitive(D3DPT_TRIANGLESTRIP, D3DFVF_TLVERTEX, quad, 4, 0),
                           "DrawPrimitive (Tri) 3");
                       // Leaves only the lambda; the walk goes on with the next piece.
                       return;
                   }
                   ClipVertexList polygon;
                   // The corners were made in strip order, but the clipper needs them in order
                   // round the outline. The last two are therefore swapped, or the outline would
                   // cross itself.
                   polygon.PushBack(quad[0]);
                   polygon.PushBack(quad[1]);
                   polygon.PushBack(quad[3]);
                   polygon.PushBack(quad[2]);
                   DrawClippedPolygon(device, *clip, polygon);
               });
}

void ImageTextures::DrawTriangleList(IDirect3DDevice7* device, const TexturedVertex* triangles, int count,
                                     uint32_t color, float offsetX, float offsetY) const
{
    if (mPieces.empty() || triangles == nullptr || count <= 0)
    {
        return;
    }
    // Incoming u and v run over the whole image and become piece units here: with mExtentU 2.5, u
    // 0.5 becomes 1.25, a quarter into column 1. A vertex colour of 0 means that color is used
    // instead.
    const auto toVertex = [&](const TexturedVertex& t)
    {
        return MakeVertex(offsetX + t.x, offsetY + t.y, t.color != 0 ? t.color : color, t.u * mExtentU,
                          t.v * mExtentV);
    };

    // A single piece holds the whole image, so no triangle has to be cut at a grid line.
    if (mExtentU <= 1.0f && mExtentV <= 1.0f)
    {
        SetPieceTexture(device, mPieces[0].mTexture);
        DrawTriangleBatches(device, triangles, count, toVertex);
        return;
    }

    for (int t = 0; t < count; ++t)
    {
        const TexturedVertex* const source = triangles + t * 3;
        if (!IsFinite(source[0]) || !IsFinite(source[1]) || !IsFinite(source[2]))
        {
            continue;
        }
        TLVertex corners[3];
        double minU = mExtentU;
        double minV = mExtentV;
        double maxU = 0.0;
        double maxV = 0.0;
        for (int i = 0; i < 3; ++i)
        {
            corners[i] = toVertex(source[i]);
            minU = corners[i].u < minU ? corners[i].u : minU;
            minV = corners[i].v < minV ? corners[i].v : minV;
            maxU = corners[i].u > maxU ? corners[i].u : maxU;
            maxV = corners[i].v > maxV ? corners[i].v : maxV;
        }
        // Floor and ceil give a half-open range of columns: u from 0.6 to 2.2 visits columns 0 to
        // 2, with endColumn 3.
        const int firstColumn = GridIndex(std::floor(minU), 0, mColumns);
        const int endColumn = GridIndex(std::ceil(maxU), 0, mColumns);
        const int firstRow = GridIndex(std::floor(minV), 0, mRows);
        const int endRow = GridIndex(std::ceil(maxV), 0, mRows);
        for (int row = firstRow; row < endRow; ++row)
        {
            for (int column = firstColumn; column < endColumn; ++column)
            {
                const TexturePiece& piece = mPieces[size_t(row) * size_t(mColumns) + size_t(column)];
                // Coordinates in piece units address the edge pieces' own,
                // other sizes.
                const float scaleU = column == mColumns - 1 ? float(mPieceWidth) / float(piece.mWidth) : 1.0f;
                // With pieces 64 high and a last row 16 high the scale is 4: v 2.125 in row 2 is
                // 0.125 of a full piece, or 8 texels, and becomes 0.5 of the short one.
                const float scaleV = row == mRows - 1 ? float(mPieceHeight) / float(piece.mHeight) : 1.0f;
                ClipVertexList polygon;
                for (const TLVertex& corner : corners)
                {
                    TLVertex local = corner;
                    local.u = (local.u - float(column)) * scaleU;
                    local.v = (local.v - float(row)) * scaleV;
                    polygon.PushBack(local);
                }
                // The cut is made in texture space, and screen position and colour are
                // interpolated with it, so the parts in neighbouring pieces meet along the grid
                // line.
                ClipToUnitSquare(polygon);
                // The range is a bounding box, so a slanted triangle can miss some of the pieces
                // visited.
                if (polygon.Size() > 2)
                {
                    SetPieceTexture(device, piece.mTexture);
                    D3DInterface::CheckDXError(device->DrawPrimitive(D3DPT_TRIANGLEFAN, D3DFVF_TLVERTEX,
                                                                     polygon.Data(), DWORD(polygon.Size()),
                                                                     0),
                                               "DrawPrimitive (Tri) 4");
                }
            }
        }
    }
}

// Cuts polygon in place, so the caller's list holds the clipped outline afterwards. A convex
// outline stays convex when cut by straight edges, which is what lets a fan round its first vertex
// fill it.
void DrawClippedPolygon(IDirect3DDevice7* device, const Rect& clip, ClipVertexList& polygon)
{
    ClipToRect(clip, polygon);
    if (polygon.Size() >= 3)
    {
        D3DInterface::CheckDXError(device->DrawPrimitive(D3DPT_TRIANGLEFAN, D3DFVF_TLVERTEX, polygon.Data(),
                                                         DWORD(polygon.Size()), 0),
                                   "DrawPrimitive (Tri) 2");
    }
}

} // namespace Tern
