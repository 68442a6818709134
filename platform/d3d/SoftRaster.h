#pragma once
// The device's rasteriser: screen-space vertices into a block of 16, 24 or
// 32-bit pixels, textured from 8888, 4444, 565 or 8-bit palettised texels,
// point or bilinear, modulated by the vertex colour and blended.
//
// Pixel centres sit on integer coordinates; a pixel belongs to a triangle
// when its centre is inside or on a top or left edge. Positions are snapped
// to 1/256 pixel; everything below the set-up is integer.

#include <cstdint>

#include "platform/d3d/D3D.h"

namespace Platform
{

enum class TargetKind : uint8_t
{
    X8888,
    R565,
    R555,
    R888,
    Generic,
};

enum class TexKind : uint8_t
{
    None,
    A8888,
    A4444,
    R565,
    P8,
    Generic,
};

enum class FilterKind : uint8_t
{
    Point,
    Linear,
    Generic,
};

// Blends the fast spans know; everything else goes through the general one.
enum class BlendKind : uint8_t
{
    Off,
    // SRCALPHA, INVSRCALPHA.
    Alpha,
    // SRCALPHA, ONE.
    AlphaAdd,
    // ONE, ONE.
    Add,
    Generic,
};

// Where the colour (or alpha) of a pixel comes from.
enum class ColorSource : uint8_t
{
    Texel,
    Diffuse,
    Product,
};

enum class CombineKind : uint8_t
{
    // The texel as it is.
    Texel,
    // Texel times one colour for the whole triangle.
    ModulateFlat,
    // Texel times the interpolated vertex colour.
    ModulateGouraud,
    Generic,
};

// The format of a surface as the rasteriser knows it; false when it cannot
// draw into or sample from it.
bool ClassifyTarget(const DDPIXELFORMAT& format, TargetKind* kind);
bool ClassifyTexture(const DDPIXELFORMAT& format, TexKind* kind);

struct RasterTarget
{
    uint8_t* pixels;
    int pitch;
    int width;
    int height;
    TargetKind kind;
};

struct RasterTexture
{
    const uint8_t* pixels;
    int pitch;
    int width;
    int height;
    TexKind kind;
    // P8: the 256 colours as 0xAARRGGBB.
    const uint32_t* palette;
};

struct RasterState
{
    RasterTarget target;
    // Pixels outside are never written: the viewport within the target.
    int clipLeft;
    int clipTop;
    int clipRight;
    int clipBottom;
    // kind None: no texture (opaque white).
    RasterTexture texture;
    bool linear;
    bool wrapU;
    bool wrapV;
    bool blend;
    DWORD srcBlend;
    DWORD destBlend;
    ColorSource colorSource;
    ColorSource alphaSource;
    bool flatShade;
    DWORD cull;
};

// Draws a triangle list, strip or fan, or a line strip. Primitives with a
// non-finite value are dropped.
void RasterDraw(const RasterState& state, D3DPRIMITIVETYPE type, const D3DTLVERTEX* vertices, DWORD count);

// The same through the one span that reads every state at run time: the
// reference the specialised spans must match bit for bit.
void RasterDrawGeneral(const RasterState& state, D3DPRIMITIVETYPE type, const D3DTLVERTEX* vertices,
                       DWORD count);

// Fills the rectangle (already inside the target) with the colour.
void RasterFill(const RasterTarget& target, const RECT& rect, D3DCOLOR color);

} // namespace Platform
