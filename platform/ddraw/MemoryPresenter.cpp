/*
 * Keeps pictures in two byte buffers. BeginFrame sizes and zeroes the pending one and hands out
 * its memory, the caller fills it, and EndFrame makes it the shown one, which GetFrame and
 * GetPixel read. The scoped variant installs itself as the presenter while it lives and then puts
 * the previous one back.
 */
#include "platform/ddraw/MemoryPresenter.h"

#include <cstring>

#include "platform/ddraw/internal/InstalledPresenter.h"

namespace Platform
{

namespace
{

int FrameBytesPerPixel(const PresentFrame& frame)
{
    return frame.format.dwRGBBitCount == 16 ? 2 : 4;
}

} // namespace

MemoryPresenter::MemoryPresenter(int desktopWidth, int desktopHeight, DWORD refreshRate)
    : mDesktopWidth(desktopWidth), mDesktopHeight(desktopHeight), mRefreshRate(refreshRate), mPresentCount(0),
      mPending(), mShown()
{
}

void MemoryPresenter::GetDesktopSize(int* width, int* height)
{
    *width = mDesktopWidth;
    *height = mDesktopHeight;
}

DWORD MemoryPresenter::GetRefreshRate()
{
    return mRefreshRate;
}

void* MemoryPresenter::BeginFrame(const PresentFrame& frame, int* pitch)
{
    const DWORD bits = frame.format.dwRGBBitCount;
    // A refused frame leaves the pending and shown pictures, and *pitch, as they were.
    if ((bits != 16 && bits != 32) || frame.width <= 0 || frame.height <= 0)
    {
        return nullptr;
    }
    mPending = frame;
    *pitch = frame.width * FrameBytesPerPixel(frame);
    // Rows are packed without padding, which GetPixel relies on. Stop writing through the pointer
    // at EndFrame, since the swap there turns this memory into the shown picture.
    mPendingPixels.assign(static_cast<size_t>(*pitch) * static_cast<size_t>(frame.height), 0);
    return mPendingPixels.data();
}

void MemoryPresenter::EndFrame(int /*changedTop*/, int /*changedBottom*/)
{
    // Every picture is kept whole.
    mShown = mPending;
    mShownPixels.swap(mPendingPixels);
    mPendingPixels.clear();
    ++mPresentCount;
}

int MemoryPresenter::GetPresentCount() const
{
    return mPresentCount;
}

const PresentFrame& MemoryPresenter::GetFrame() const
{
    return mShown;
}

uint32_t MemoryPresenter::GetPixel(int x, int y) const
{
    if (x < 0 || y < 0 || x >= mShown.width || y >= mShown.height || mShownPixels.empty())
    {
        return 0;
    }
    const int bytes = FrameBytesPerPixel(mShown);
    // Pixel (3, 2) of an 800-wide 16-bit picture is at (2 * 800 + 3) * 2 = 3206.
    const size_t offset =
        (static_cast<size_t>(y) * static_cast<size_t>(mShown.width) + static_cast<size_t>(x)) *
        static_cast<size_t>(bytes);
    if (bytes == 2)
    {
        uint16_t value;
        memcpy(&value, &mShownPixels[offset], sizeof(value));
        return value;
    }
    uint32_t value;
    memcpy(&value, &mShownPixels[offset], sizeof(value));
    return value;
}

ScopedMemoryPresenter::ScopedMemoryPresenter(int desktopWidth, int desktopHeight, DWORD refreshRate)
    : MemoryPresenter(desktopWidth, desktopHeight, refreshRate), mPrevious(GetInstalledPresenter())
{
    SetPresenter(this);
}

ScopedMemoryPresenter::~ScopedMemoryPresenter()
{
    // Nested scopes must end in reverse order, or a presenter already gone is installed again.
    SetPresenter(mPrevious);
}

} // namespace Platform
