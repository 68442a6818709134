#pragma once
// How each drawing operation of a surface image reaches the code that draws
// it. One table of routes, a row per operation, says where the draw goes:
// Direct3D (the screen under 3D), a DirectDraw copy, a software writer in the
// locked surface, the memory-image drawing, or nowhere. A second table picks
// the software writer by operation, draw mode and source form.

#include <cstdint>

#include "framework/graphics/Color.h"
#include "framework/graphics/DrawMode.h"
#include "framework/graphics/Rect.h"

namespace Tern
{

class DDImage;
class Image;
class Matrix3;
class Point;
struct TexturedVertex;

namespace SurfaceDraw
{

// The drawing operations of a surface image; a stretch is two operations, as
// the fast and the smooth one follow different rules.
enum class Op
{
    FillPolygon,
    FillRect,
    DrawLine,
    Blit,
    BlitMirrored,
    BlitF,
    BlitRotated,
    BlitStretchedFast,
    BlitStretchedSmooth,
    BlitStretchedMirrored,
    BlitWithMatrix,
    BlitTriangles,
    Count
};

enum class Route
{
    Direct3D,       // the screen under 3D
    DirectDrawCopy, // DirectDraw's Blt from the source's surface
    SurfaceWriter,  // software, straight into the locked surface
    Memory,         // the memory-image drawing
    Nothing
};

// When the operation scans the picture's alpha.
enum class AlphaScan
{
    BeforeThe3DTest,
    AfterThe3DTest,
    Never
};

// When mNoSoftwareAccess refuses the draw outright.
enum class NoSoftwareAccess
{
    NotTested,
    First,
    AfterThe3DTest
};

// The transparency a picture may have and still be drawn in its surface.
enum class Keyed
{
    Never,
    KeyFromCorner,
    Any
};

// Whether the surface may be drawn in software while the display is in 3D.
enum class On3DDisplay
{
    Refused,
    CursorAreasOnly,
    Allowed
};

// Where the draw goes when the surface may not take it.
enum class Fallback
{
    Nothing,
    MemoryIfReadable,      // the pixels are read back first; none, no draw
    MemoryWithoutReadBack, // the memory image's operation, which draws nothing
};

// What the writer table tells sources apart by.
enum class SourceForm
{
    Any,          // the operation has one writer
    Unusable,     // no picture the writers can read: nothing is drawn
    StraightLine, // drawn as a one-pixel-wide fill
    SlantedLine,
    Volatile,    // changes every frame: blended straight, no caches
    Translucent, // partial alpha or a tint: alpha runs
    Keyed,       // only transparent and opaque pixels: alpha runs
    Opaque,      // native pixels copied
    Surface,     // DirectDraw copies it from its surface
    ScreenCopy,  // DirectDraw copies it onto the screen under 3D
    Smooth,      // resampled, then blitted
    Nearest      // nearest-neighbour stretch
};

// The arguments of one operation; each operation fills its own.
struct Call
{
    Call(Op operation, Image* picture, const Color& drawColor, DrawMode drawMode)
        : op(operation), source(picture), color(drawColor), mode(drawMode)
    {
    }

    Op op;
    Image* source; // the picture drawn, or the texture
    Color color;
    DrawMode mode;
    int x = 0; // Blit, BlitMirrored; FillPolygon's offset
    int y = 0;
    const Point* points = nullptr; // FillPolygon
    int pointCount = 0;
    float fx = 0.0f; // BlitF, BlitRotated, BlitWithMatrix
    float fy = 0.0f;
    double startX = 0.0; // DrawLine
    double startY = 0.0;
    double endX = 0.0;
    double endY = 0.0;
    Rect rect;    // FillRect; the destination of the stretches
    Rect srcRect; // every blit
    Rect clip;
    double angle = 0.0; // BlitRotated
    float centerX = 0.0f;
    float centerY = 0.0f;
    const Matrix3* matrix = nullptr;          // BlitWithMatrix
    const TexturedVertex* vertices = nullptr; // BlitTriangles
    int triangleCount = 0;
    float offsetX = 0.0f;
    float offsetY = 0.0f;
    bool blend = false;
    bool fastStretch = false; // the stretches
};

typedef void (*MemoryDraw)(DDImage& image, const Call& call);
typedef SourceForm (*FormOfCall)(DDImage& image, const Call& call);

struct RouteRule
{
    Op op;
    NoSoftwareAccess noSoftwareAccess;
    AlphaScan scan;
    bool copyOn3DScreen; // plain opaque surface pictures go by DirectDraw onto the 3D screen
    bool inSoftware;     // a software writer exists
    Keyed keyed;
    On3DDisplay on3DDisplay;
    Fallback fallback;
    MemoryDraw drawInMemory;
    FormOfCall formOf; // what the writer table keys the source on; null: SourceForm::Any
};

// Draws into the locked surface; true when the surface was written.
typedef bool (*Writer)(DDImage& image, const Call& call);

struct WriterRow
{
    Op op;
    DrawMode mode;
    bool everyMode; // the writer takes any mode
    SourceForm form;
    Writer writer;
};

const RouteRule& RuleOf(Op op);

// Decides the route by the operation's row. On the way it does what the row
// asks: scans the picture's alpha, makes its surface or reads the pixels back.
Route ChooseRoute(DDImage& image, Op op, Image* source, DrawMode mode, const Color& color);

// The source form the operation's row keys the writer table on.
SourceForm FormOf(DDImage& image, const Call& call);
// The writer for the operation, mode and form; null when none draws it.
Writer FindWriter(Op op, DrawMode mode, SourceForm form);

// Runs the operation: one route decision, then one writer (or the memory
// drawing). The memory copies are dropped once the surface was written.
// True when the surface was written.
bool Draw(DDImage& image, const Call& call);

// The picture has a surface, made now from the pixels when it had none.
bool EnsureSurface(DDImage& image);
// The pixels are in memory, read back from the surface when they were not;
// false when the surface may not be read or fails to lock.
bool EnsureBits(DDImage& image);

} // namespace SurfaceDraw

} // namespace Tern
