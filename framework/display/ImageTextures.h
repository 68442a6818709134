#pragma once
// The textures that hold one image for the renderer: the image cut into a
// grid of pieces the device can take, all in one format. Made, refreshed and
// deleted only by D3DInterface; the image points to it.

#include <cstdint>
#include <vector>

#include "framework/display/PolygonClipper.h"
#include "platform/d3d/D3D.h"
#include "platform/ddraw/DDraw.h"

namespace Tern
{

class Color;
class Matrix3;
class MemoryImage;
class Rect;
struct TexturedVertex;

struct TexturePiece
{
    IDirectDrawSurface7* mTexture = nullptr; // owned; null until made
    int mWidth = 0;
    int mHeight = 0;
};

class ImageTextures
{
public:
    std::vector<TexturePiece> mPieces; // row by row
    IDirectDrawPalette* mPalette;      // shared by every Palette8 piece
    int mWidth;                        // the image's size at the last upload
    int mHeight;
    int mColumns;
    int mRows;
    int mPieceWidth; // every piece but the last column and row
    int mPieceHeight;
    int mChangeCount; // the image's change counter at the last upload
    int mTextureMemory;
    float mExtentU; // the image's size in piece units
    float mExtentV;
    uint32_t mFormat; // TextureFormat of every piece; 0 = none usable
    uint32_t mImageFlags;
    // Every piece was made and filled by the last upload.
    bool mComplete;

    ImageTextures();
    ~ImageTextures();
    ImageTextures(const ImageTextures&) = delete;
    ImageTextures& operator=(const ImageTextures&) = delete;

    void CreateLayout(const MemoryImage* image);
    void CreateTextures(MemoryImage* image, IDirect3DDevice7* device, IDirectDraw7* directDraw);
    // Uploads again when the image or its flags changed, or the last try failed.
    void Refresh(MemoryImage* image, IDirect3DDevice7* device, IDirectDraw7* directDraw);
    void ReleaseTextures();
    // The textures hold the image's whole current picture.
    bool HoldsPicture(const MemoryImage* image) const;

    // The piece under image point (x, y) and how much of width x height
    // from there lies on it (both cut); the texture coordinates of that part.
    IDirectDrawSurface7* GetTexture(int x, int y, int& width, int& height, float& uLeft, float& vTop,
                                    float& uRight, float& vBottom) const;

    // The drawing walks (ImageTexturesDraw.cpp). The rectangles walked lie
    // inside the image.
    void DrawUnclipped(IDirect3DDevice7* device, float x, float y, const Rect& srcRect, uint32_t color) const;
    // Only part of srcRect is drawn, at its own place in the draw of all of it.
    void DrawTransformed(IDirect3DDevice7* device, const Matrix3& matrix, const Rect& srcRect,
                         const Rect& part, uint32_t color, const Rect* clip, float x, float y,
                         bool centred) const;
    void DrawTriangleList(IDirect3DDevice7* device, const TexturedVertex* triangles, int count,
                          uint32_t color, float offsetX, float offsetY) const;
};

// Draws the part of polygon inside clip as a fan (the texture is set).
void DrawClippedPolygon(IDirect3DDevice7* device, const Rect& clip, ClipVertexList& polygon);

} // namespace Tern
