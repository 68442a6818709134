#pragma once
// The software writers of surface images and the source forms they are
// chosen by, as the writer table in SurfaceDraw.cpp names them. Each writer
// draws one call into the locked surface and says whether it wrote.

#include "framework/graphics/SurfaceDraw.h"

namespace Tern
{

namespace SurfaceDraw
{

// DDImageFills.cpp
SourceForm LineFormOf(DDImage& image, const Call& call);
bool WriteFillNormal(DDImage& image, const Call& call);
bool WriteFillAdditive(DDImage& image, const Call& call);
bool WriteStraightLineNormal(DDImage& image, const Call& call);
bool WriteStraightLineAdditive(DDImage& image, const Call& call);
bool WriteLineNormal(DDImage& image, const Call& call);
bool WriteLineAdditive(DDImage& image, const Call& call);

// DDImageBlits.cpp
SourceForm BlitFormOf(DDImage& image, const Call& call);
bool CopyOntoScreen(DDImage& image, const Call& call);
bool WriteBlitVolatile(DDImage& image, const Call& call);
bool WriteBlitAlphaRuns(DDImage& image, const Call& call);
bool WriteBlitSurfaceCopy(DDImage& image, const Call& call);
bool WriteBlitNativeCopy(DDImage& image, const Call& call);
bool WriteBlitAdditiveRuns(DDImage& image, const Call& call);
bool WriteMirroredAlphaRuns(DDImage& image, const Call& call);
bool WriteMirroredAdditiveRuns(DDImage& image, const Call& call);

// DDImageTransforms.cpp
SourceForm StretchFormOf(DDImage& image, const Call& call);
SourceForm UsableSourceFormOf(DDImage& image, const Call& call);
SourceForm TriangleFormOf(DDImage& image, const Call& call);
bool WriteStretchSmooth(DDImage& image, const Call& call);
bool WriteStretchSurfaceCopy(DDImage& image, const Call& call);
bool WriteStretchNearest(DDImage& image, const Call& call);
bool WriteStretchMirrored(DDImage& image, const Call& call);
bool WriteRotated(DDImage& image, const Call& call);
bool WriteMatrix(DDImage& image, const Call& call);
bool WriteTriangles(DDImage& image, const Call& call);

} // namespace SurfaceDraw

} // namespace Tern
