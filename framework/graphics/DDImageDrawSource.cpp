#include "framework/graphics/DDImageDrawSource.h"

#include "framework/graphics/ImageServicesLock.h"
#include "framework/graphics/NativeForms.h"

namespace Tern
{

namespace SurfaceDraw
{

namespace
{

// The native pixels (and the run table when asked and missing) of a picture
// held as straight pixels, in one pass; false, leaving the image as it was,
// when the picture or the layout has no such form.
bool MakeNativeForms(MemoryImage& source, const NativeDisplay& display, bool withRuns)
{
    if (source.mBits == nullptr || source.mColorTable != nullptr)
    {
        return false;
    }
    const NativeLayout layout = NativeLayoutOf(display);
    if (!layout.regular)
    {
        return false;
    }
    // The flags come from the pixels before any form is made of them.
    source.ScanAlpha();
    const size_t count = source.GetPixelCount();
    const size_t width = count != 0 ? size_t(source.mWidth) : 0;
    uint32_t* const native = new uint32_t[count];
    uint8_t* const runs = withRuns && source.mRLAlphaData == nullptr ? new uint8_t[count] : nullptr;
    const uint8_t* const runsEnd = runs != nullptr ? runs + count : nullptr;
    for (size_t row = 0; row < count; row += width)
    {
        NativeFormsRow(native + row, runs != nullptr ? runs + row : nullptr, runsEnd, source.mBits + row,
                       int(width), layout);
    }
    source.mNativeAlphaData = native;
    if (runs != nullptr)
    {
        source.mRLAlphaData = runs;
    }
    return true;
}

} // namespace

const uint32_t* NativePixelsOf(MemoryImage* source, const NativeDisplay* display, bool withRuns)
{
    ImageServicesLock lock(source->GetServices());
    if (source->mNativeAlphaData == nullptr && display != nullptr &&
        MakeNativeForms(*source, *display, withRuns))
    {
        return source->mNativeAlphaData;
    }
    return source->GetNativeAlpha(display);
}

const uint8_t* NativeAlphaRunsOf(MemoryImage* source, const NativeDisplay* display)
{
    ImageServicesLock lock(source->GetServices());
    return NativePixelsOf(source, display, true) != nullptr ? source->GetRLAlpha() : nullptr;
}

} // namespace SurfaceDraw

} // namespace Tern
