/*
 * Carries out one drawing call on a DirectDraw image by picking a route for it: the 3D renderer, a
 * DirectDraw copy, a writer that works on the image's surface, or the plain memory-image code.
 * Draw asks ChooseRoute, which reads the operation's row in the route table together with the
 * image's present state. For the two surface routes FindWriter then looks up a function by
 * operation, mode and source form in the writer table. Choosing a route can itself change the
 * image, since it may scan for alpha, create the surface or fetch the bits, so it has to come
 * before the source form is asked for.
 */
#include "framework/graphics/SurfaceDraw.h"

#include "framework/graphics/DDImage.h"
#include "framework/graphics/ImageServices.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/graphics/Renderer3D.h"
#include "framework/graphics/SurfaceWriters.h"

namespace Tern
{

namespace SurfaceDraw
{

namespace
{

// ---- The memory-image drawing of each operation ----

void FillRectInMemory(DDImage& image, const Call& c)
{
    // Naming the base class makes MemoryImage's own drawing run. An unqualified call would pick
    // DDImage's version wherever it has one. The other functions of this group call the same way.
    image.MemoryImage::FillRect(c.rect, c.color, c.mode);
}

void DrawLineInMemory(DDImage& image, const Call& c)
{
    image.MemoryImage::DrawLine(c.startX, c.startY, c.endX, c.endY, c.color, c.mode);
}

void BlitInMemory(DDImage& image, const Call& c)
{
    image.MemoryImage::Blit(c.source, c.x, c.y, c.srcRect, c.color, c.mode);
}

void BlitMirroredInMemory(DDImage& image, const Call& c)
{
    image.MemoryImage::BlitMirrored(c.source, c.x, c.y, c.srcRect, c.color, c.mode);
}

// BlitF and BlitRotated: an unrotated BlitF is a rotation by 0 about (0, 0).
void BlitRotatedInMemory(DDImage& image, const Call& c)
{
    // The angle and centre are passed on as they stand, so a BlitF call must have them at zero to
    // come out unrotated.
    image.MemoryImage::BlitRotated(c.source, c.fx, c.fy, c.srcRect, c.clip, c.color, c.mode, c.angle,
                                   c.centerX, c.centerY);
}

void BlitStretchedInMemory(DDImage& image, const Call& c)
{
    // Serves both the fast and the smooth stretch; c.fastStretch, not c.op, tells them apart here,
    // so the caller has to keep the two in agreement.
    image.MemoryImage::BlitStretched(c.source, c.rect, c.srcRect, c.clip, c.color, c.mode, c.fastStretch);
}

void BlitStretchedMirroredInMemory(DDImage& image, const Call& c)
{
    image.MemoryImage::BlitStretchedMirrored(c.source, c.rect, c.srcRect, c.clip, c.color, c.mode,
                                             c.fastStretch);
}

void BlitWithMatrixInMemory(DDImage& image, const Call& c)
{
    // The matrix is dereferenced without a test, so a BlitWithMatrix call must always carry one.
    // DrawIn3D relies on the same.
    image.MemoryImage::BlitWithMatrix(c.source, c.fx, c.fy, *c.matrix, c.clip, c.color, c.mode, c.srcRect,
                                      c.blend);
}

void BlitTrianglesInMemory(DDImage& image, const Call& c)
{
    image.MemoryImage::BlitTriangles(c.source, c.vertices, c.triangleCount, c.clip, c.color, c.mode,
                                     c.offsetX, c.offsetY, c.blend);
}

// ---- The route table ----

using NSA = NoSoftwareAccess;

// clang-format off
const RouteRule kRoutes[] = {
//   operation                  mNoSoftwareAccess    alpha scan                  3D copy software keyed pictures        3D display                    fallback                          memory drawing                 source form
    {Op::FillPolygon,           NSA::NotTested,      AlphaScan::Never,           false,  false,   Keyed::Never,         On3DDisplay::Refused,         Fallback::Nothing,                nullptr,                       nullptr},
    {Op::FillRect,              NSA::NotTested,      AlphaScan::AfterThe3DTest,  false,  true,    Keyed::KeyFromCorner, On3DDisplay::Refused,         Fallback::MemoryIfReadable,       FillRectInMemory,              nullptr},
    {Op::DrawLine,              NSA::NotTested,      AlphaScan::Never,           false,  true,    Keyed::Never,         On3DDisplay::Refused,         Fallback::MemoryIfReadable,       DrawLineInMemory,              LineFormOf},
    {Op::Blit,                  NSA::NotTested,      AlphaScan::BeforeThe3DTest, true,   true,    Keyed::KeyFromCorner, On3DDisplay::CursorAreasOnly, Fallback::MemoryIfReadable,       BlitInMemory,                  BlitFormOf},
    {Op::BlitMirrored,          NSA::NotTested,      AlphaScan::AfterThe3DTest,  false,  true,    Keyed::KeyFromCorner, On3DDisplay::CursorAreasOnly, Fallback::MemoryWithoutReadBack,  BlitMirroredInMemory,          UsableSourceFormOf},
    {Op::BlitF,                 NSA::AfterThe3DTest, AlphaScan::AfterThe3DTest,  false,  true,    Keyed::KeyFromCorner, On3DDisplay::Refused,         Fallback::MemoryIfReadable,       BlitRotatedInMemory,           UsableSourceFormOf},
    {Op::BlitRotated,           NSA::First,          AlphaScan::BeforeThe3DTest, false,  true,    Keyed::KeyFromCorner, On3DDisplay::Refused,         Fallback::MemoryIfReadable,       BlitRotatedInMemory,           UsableSourceFormOf},
    {Op::BlitStretchedFast,     NSA::NotTested,      AlphaScan::BeforeThe3DTest, false,  true,    Keyed::KeyFromCorner, On3DDisplay::Refused,         Fallback::MemoryIfReadable,       BlitStretchedInMemory,         StretchFormOf},
    {Op::BlitStretchedSmooth,   NSA::NotTested,      AlphaScan::BeforeThe3DTest, false,  true,    Keyed::Never,         On3DDisplay::Refused,         Fallback::MemoryIfReadable,       BlitStretchedInMemory,         StretchFormOf},
    {Op::BlitStretchedMirrored, NSA::NotTested,      AlphaScan::BeforeThe3DTest, false,  true,    Keyed::KeyFromCorner, On3DDisplay::Refused,         Fallback::MemoryWithoutReadBack,  BlitStretchedMirroredInMemory, StretchFormOf},
    {Op::BlitWithMatrix,        NSA::NotTested,      AlphaScan::AfterThe3DTest,  false,  true,    Keyed::Any,           On3DDisplay::Allowed,         Fallback::MemoryIfReadable,       BlitWithMatrixInMemory,        UsableSourceFormOf},
    {Op::BlitTriangles,         NSA::NotTested,      AlphaScan::AfterThe3DTest,  false,  true,    Keyed::Any,           On3DDisplay::Allowed,         Fallback::MemoryIfReadable,       BlitTrianglesInMemory,         TriangleFormOf},
};
// clang-format on

// ---- The writer table ----

const DrawMode N = DrawMode::Normal;
// Where a row below has its every mode flag set, FindWriter doesn't compare the mode, and the N in
// that row is only a filler.
const DrawMode A = DrawMode::Additive;

// clang-format off
const WriterRow kWriters[] = {
//   operation                  mode  every mode  source form               writer
    {Op::FillRect,              N,    false,      SourceForm::Any,          WriteFillNormal},
    {Op::FillRect,              A,    false,      SourceForm::Any,          WriteFillAdditive},
    {Op::DrawLine,              N,    false,      SourceForm::StraightLine, WriteStraightLineNormal},
    {Op::DrawLine,              A,    false,      SourceForm::StraightLine, WriteStraightLineAdditive},
    {Op::DrawLine,              N,    false,      SourceForm::SlantedLine,  WriteLineNormal},
    {Op::DrawLine,              A,    false,      SourceForm::SlantedLine,  WriteLineAdditive},
    {Op::Blit,                  N,    false,      SourceForm::ScreenCopy,   CopyOntoScreen},
    {Op::Blit,                  N,    false,      SourceForm::Volatile,     WriteBlitVolatile},
    {Op::Blit,                  N,    false,      SourceForm::Translucent,  WriteBlitAlphaRuns},
    {Op::Blit,                  N,    false,      SourceForm::Surface,      WriteBlitSurfaceCopy},
    {Op::Blit,                  N,    false,      SourceForm::Keyed,        WriteBlitAlphaRuns},
    {Op::Blit,                  N,    false,      SourceForm::Opaque,       WriteBlitNativeCopy},
    {Op::Blit,                  A,    false,      SourceForm::Any,          WriteBlitAdditiveRuns},
    {Op::BlitMirrored,          N,    false,      SourceForm::Any,          WriteMirroredAlphaRuns},
    {Op::BlitMirrored,          A,    false,      SourceForm::Any,          WriteMirroredAdditiveRuns},
    {Op::BlitF,                 N,    false,      SourceForm::Any,          WriteRotated},
    {Op::BlitF,                 A,    false,      SourceForm::Any,          WriteRotated},
    {Op::BlitRotated,           N,    false,      SourceForm::Any,          WriteRotated},
    {Op::BlitRotated,           A,    false,      SourceForm::Any,          WriteRotated},
    {Op::BlitStretchedFast,     N,    false,      SourceForm::Surface,      WriteStretchSurfaceCopy},
    {Op::BlitStretchedFast,     N,    false,      SourceForm::Nearest,      WriteStretchNearest},
    {Op::BlitStretchedFast,     A,    false,      SourceForm::Nearest,      WriteStretchNearest},
    {Op::BlitStretchedSmooth,   N,    true,       SourceForm::Smooth,       WriteStretchSmooth},
    {Op::BlitStretchedMirrored, N,    false,      SourceForm::Nearest,      WriteStretchMirrored},
    {Op::BlitStretchedMirrored, A,    false,      SourceForm::Nearest,      WriteStretchMirrored},
    {Op::BlitWithMatrix,        N,    true,       SourceForm::Any,          WriteMatrix},
    {Op::BlitTriangles,         N,    true,       SourceForm::Any,          WriteTriangles},
};
// clang-format on

static_assert(sizeof(kRoutes) / sizeof(kRoutes[0]) == size_t(Op::Count), "one route row per operation");

// Whether the image's transparency lets a software writer draw on its surface. With Never, any
// transparency refuses it; with KeyFromCorner, a transparent image passes only if mKeyFromCorner
// is set; otherwise transparency doesn't matter.
bool AllowsTransparency(const DDImage& image, Keyed keyed)
{
    switch (keyed)
    {
    case Keyed::Never:
        return !image.mHasTrans;
    case Keyed::KeyFromCorner:
        return !image.mHasTrans || image.mKeyFromCorner;
    default:
        return true;
    }
}

// Whether the kind of display lets a software writer draw. The two stricter rules bind only when
// IsDisplay3D() is true; CursorAreasOnly then still lets cursor areas through, while Refused lets
// nothing through.
bool AllowsDisplay(const DDImage& image, On3DDisplay rule)
{
    switch (rule)
    {
    case On3DDisplay::Refused:
        return !image.IsDisplay3D();
    case On3DDisplay::CursorAreasOnly:
        return !image.IsDisplay3D() || image.IsCursorArea();
    default:
        return true;
    }
}

// The software writers may draw the picture in its surface.
bool MayDrawInSurface(const DDImage& image, const RouteRule& rule)
{
    // mHasAlpha is read as it stands, so any scan the row asks for must already have run. All four
    // conditions have to hold; failing one sends the call to the row's fallback.
    return !image.mKeepInMemory && !image.mHasAlpha && AllowsTransparency(image, rule.keyed) &&
           AllowsDisplay(image, rule.on3DDisplay);
}

// A plain opaque surface picture, drawn as it is: DirectDraw copies it.
bool IsPlainSurfacePicture(Image* source, DrawMode mode, const Color& color)
{
    // The cast gives null for a null source as well as for a picture of another class, so both
    // count as not plain. A colour other than white or a mode other than Normal also rules out a
    // straight copy.
    const DDImage* const picture = dynamic_cast<DDImage*>(source);
    return picture != nullptr && picture->mSurface != nullptr && mode == DrawMode::Normal &&
           color == Color::White && !picture->mHasAlpha;
}

// How much of a BlitF at (x, y) the clip lets through, along one axis.
float VisibleSpan(float start, int length, int clipStart, int clipLength)
{
    // The overlap is the smaller end less the larger start. A start of -10 and a length of 50
    // against a clip of 0 to 100 give 40 - 0 = 40.
    const float end = start + float(length);
    const float clipEnd = float(clipStart) + float(clipLength);
    const float visible =
        (end < clipEnd ? end : clipEnd) - (start > float(clipStart) ? start : float(clipStart));
    // Without overlap the difference is negative: a start of 120 against a clip ending at 100
    // gives -20, which becomes 0.
    return visible > 0.0f ? visible : 0.0f;
}

// The screen under 3D belongs to the renderer; the software paths may not
// lock it. The picture must be a memory image for the renderer to take it.
bool DrawIn3D(DDImage& image, const Call& c)
{
    // An image without an application, or an application without a renderer, draws nothing here,
    // and the call reports false.
    Renderer3D* const renderer = image.mApp != nullptr ? image.mApp->Get3DRenderer() : nullptr;
    if (renderer == nullptr)
    {
        return false;
    }
    // Null when the source is no memory image, and also for operations that have no source, such
    // as fills and lines, which don't use it.
    MemoryImage* const picture = dynamic_cast<MemoryImage*>(c.source);
    switch (c.op)
    {
    case Op::FillPolygon:
        renderer->FillPolygon(c.points, c.pointCount, &c.clip, c.color, c.mode, c.x, c.y);
        break;
    case Op::FillRect:
        renderer->FillRect(c.rect, c.color, c.mode);
        break;
    case Op::DrawLine:
        renderer->DrawLine(c.startX, c.startY, c.endX, c.endY, c.color, c.mode);
        break;
    case Op::Blit:
        renderer->Blit(picture, float(c.x), float(c.y), c.srcRect, c.color, c.mode, false);
        break;
    case Op::BlitMirrored:
        renderer->BlitMirrored(picture, float(c.x), float(c.y), c.srcRect, c.color, c.mode, false);
        break;
    case Op::BlitF:
    {
        // Wholly inside the clip it needs no clipping; partly inside, the
        // clip cuts it; outside, nothing.
        const float width = VisibleSpan(c.fx, c.srcRect.mWidth, c.clip.mX, c.clip.mWidth);
        const float height = VisibleSpan(c.fy, c.srcRect.mHeight, c.clip.mY, c.clip.mHeight);
        // Equality on both axes means that nothing is cut off. A 50 pixel wide picture at x = 10
        // in a clip of 0 to 100 has 60 - 10 = 50 visible and goes unclipped; at x = 80 only 20 are
        // visible and the clip is passed along. Should float rounding make a whole span differ
        // slightly from its length, the clipped call is used.
        if (width == float(c.srcRect.mWidth) && height == float(c.srcRect.mHeight))
        {
            renderer->Blit(picture, c.fx, c.fy, c.srcRect, c.color, c.mode, true);
        }
        else if (width > 0.0f && height > 0.0f)
        {
            renderer->BlitF(picture, c.fx, c.fy, c.srcRect, &c.clip, c.color, c.mode);
        }
        // A picture wholly outside the clip also ends here, so the function still returns true
        // although nothing was sent to the renderer.
        break;
    }
    case Op::BlitRotated:
        renderer->BlitRotated(picture, c.fx, c.fy, c.srcRect, &c.clip, c.color, c.mode, c.angle, c.centerX,
                              c.centerY);
        break;
    case Op::BlitStretchedFast:
    case Op::BlitStretchedSmooth:
    case Op::BlitStretchedMirrored:
        // One renderer call covers the three stretches: fastStretch picks fast or smooth, and the
        // last argument is true for the mirrored one alone.
        renderer->BlitStretched(picture, c.rect, c.srcRect, &c.clip, c.color, c.mode, c.fastStretch,
                                c.op == Op::BlitStretchedMirrored);
        break;
    case Op::BlitWithMatrix:
        renderer->BlitWithMatrix(picture, &c.clip, c.color, c.mode, c.srcRect, *c.matrix, c.blend, c.fx, c.fy,
                                 true);
        break;
    case Op::BlitTriangles:
        renderer->BlitTriangles(c.vertices, c.triangleCount, c.color, c.mode, picture, c.offsetX, c.offsetY,
                                c.blend);
        break;
    default:
        return false;
    }
    // True says that the renderer was given the operation to deal with, not that pixels changed.
    return true;
}

} // namespace

// Where a surface writer route goes: the form the operation's row keys on.
SourceForm FormOf(DDImage& image, const Call& call)
{
    // An operation without a form function, such as FillRect, gets Any, which is the form its
    // writer rows are listed under.
    const FormOfCall formOf = RuleOf(call.op).formOf;
    return formOf != nullptr ? formOf(image, call) : SourceForm::Any;
}

const RouteRule& RuleOf(Op op)
{
    // The operation's value is used directly as the index, so the rows of kRoutes must stand in
    // the order of the Op enumeration. The static_assert checks only their number; two swapped
    // rows would compile and send both operations the wrong way. Op::Count itself must not be
    // passed, as it lies one past the end.
    return kRoutes[size_t(op)];
}

// Decides the route through a fixed series of tests: software access, alpha scan, 3D, then surface
// and fallback. The row says at which point the first two happen. The order matters because
// ScanAlpha, EnsureSurface and EnsureBits act on the image, and an early return leaves them
// undone.
Route ChooseRoute(DDImage& image, Op op, Image* source, DrawMode mode, const Color& color)
{
    const RouteRule& rule = RuleOf(op);
    // Tested ahead of everything for BlitRotated, so that an image with mNoSoftwareAccess set
    // draws nothing even under 3D. BlitF has the same test after the 3D one and can therefore
    // still reach the renderer.
    if (rule.noSoftwareAccess == NoSoftwareAccess::First && image.mNoSoftwareAccess)
    {
        return Route::Nothing;
    }
    if (rule.scan == AlphaScan::BeforeThe3DTest)
    {
        image.ScanAlpha();
    }
    if (image.IsDrawnBy3D())
    {
        // Only Blit's row permits the copy. A white, Normal blit of a surface picture without
        // alpha takes it; the same blit with another colour goes to the renderer.
        return rule.copyOn3DScreen && IsPlainSurfacePicture(source, mode, color) ? Route::DirectDrawCopy
                                                                                 : Route::Direct3D;
    }
    if (rule.noSoftwareAccess == NoSoftwareAccess::AfterThe3DTest && image.mNoSoftwareAccess)
    {
        return Route::Nothing;
    }
    // This is the last point for the scan, since MayDrawInSurface reads mHasAlpha just below.
    // Operations scanned here skip the work entirely when the renderer draws them.
    if (rule.scan == AlphaScan::AfterThe3DTest)
    {
        image.ScanAlpha();
    }
    // FillPolygon is the one operation with no software form; outside 3D it draws nothing.
    if (!rule.inSoftware)
    {
        return Route::Nothing;
    }
    // EnsureSurface may have to create a surface, so it is asked only once the flags have allowed
    // drawing there. If creation fails, the fallback still gets its chance.
    if (MayDrawInSurface(image, rule) && EnsureSurface(image))
    {
        return Route::SurfaceWriter;
    }
    switch (rule.fallback)
    {
    // Mirrored blits and mirrored stretches go to memory without first checking that the bits can
    // be had.
    case Fallback::MemoryWithoutReadBack:
        return Route::Memory;
    case Fallback::MemoryIfReadable:
        return EnsureBits(image) ? Route::Memory : Route::Nothing;
    default:
        return Route::Nothing;
    }
}

// Returns the first row that fits, or null. The form must match exactly: Any is a value like the
// others here, not a wildcard. An Additive Blit is listed only under Any, so with the form Opaque
// it would find no writer. A smooth stretch fits in either mode, because its row ignores the mode.
Writer FindWriter(Op op, DrawMode mode, SourceForm form)
{
    for (const WriterRow& row : kWriters)
    {
        if (row.op == op && row.form == form && (row.everyMode || row.mode == mode))
        {
            return row.writer;
        }
    }
    return nullptr;
}

// Returns true when the renderer took the call or a surface writer succeeded. False covers a
// memory drawing as well as no drawing at all, so it can't be read as a failure.
bool Draw(DDImage& image, const Call& call)
{
    Writer writer = nullptr;
    switch (ChooseRoute(image, call.op, call.source, call.mode, call.color))
    {
    case Route::Direct3D:
        return DrawIn3D(image, call);
    case Route::DirectDrawCopy:
        // The form is fixed here instead of being asked from FormOf, because this route was chosen
        // for a copy onto the 3D screen and ScreenCopy is the row for that.
        writer = FindWriter(call.op, call.mode, SourceForm::ScreenCopy);
        break;
    case Route::SurfaceWriter:
        writer = FindWriter(call.op, call.mode, FormOf(image, call));
        break;
    case Route::Memory:
        // The only row with a null drawing function is FillPolygon's, and that operation never
        // gets the Memory route, so the pointer can be called without a test.
        RuleOf(call.op).drawInMemory(image, call);
        return false;
    default:
        return false;
    }
    // A missing table row and a writer that reports false end alike: nothing counts as drawn, and
    // the memory copies are kept.
    if (writer == nullptr || !writer(image, call))
    {
        return false;
    }
    // The surface has just been changed, so pixels held in memory from before would no longer
    // match it. Dropping them must wait until the writer has succeeded.
    image.DropMemoryCopies();
    return true;
}

bool EnsureSurface(DDImage& image)
{
    // An existing surface is kept; GenerateSurface runs only when there is none, and its result
    // tells whether one can now be used.
    return image.mSurface != nullptr || image.GenerateSurface();
}

bool EnsureBits(DDImage& image)
{
    // Asking for the bits is what makes them available, so the call matters for its effect as well
    // as for the answer.
    return image.GetBits() != nullptr;
}

} // namespace SurfaceDraw

} // namespace Tern
