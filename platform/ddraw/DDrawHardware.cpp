#include "platform/ddraw/DDrawHardware.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/ddraw/FullScreenWindow.h"
#include "platform/ddraw/PixelFormats.h"
#include "platform/ddraw/Presenter.h"
#include "platform/win32/DebugOutput.h"

namespace Platform
{

namespace
{

const char* const kCallNames[] = {
    "DirectDrawCreate",
    "DirectDrawCreateEx",
    "QueryInterface",
    "SetCooperativeLevel",
    "SetDisplayMode",
    "CreateSurface",
    "CreateClipper",
    "CreatePalette",
    "GetMonitorFrequency",
    "GetScanLine",
    "WaitForVerticalBlank",
    "FlipToGDISurface",
    "GetAvailableVidMem",
    "Blt",
    "Flip",
    "GetAttachedSurface",
    "GetSurfaceDesc",
    "Lock",
    "Unlock",
    "SetColorKey",
    "SetClipper",
    "SetPalette",
    "GetDC",
    "ReleaseDC",
    "Restore",
    "SetHWnd",
};
static_assert(sizeof(kCallNames) / sizeof(kCallNames[0]) == static_cast<size_t>(DDrawCall::Count),
              "a name for every call");

// The depth KESTROVA_DISPLAY_BPP asks for, or 0.
int DepthFromEnvironment()
{
    const char* const text = getenv("KESTROVA_DISPLAY_BPP");
    if (text == nullptr || text[0] == '\0')
    {
        return 0;
    }
    for (const int depth : {8, 15, 16, 24, 32})
    {
        char digits[4];
        snprintf(digits, sizeof(digits), "%d", depth);
        if (strcmp(text, digits) == 0)
        {
            return depth;
        }
    }
    OutputDebugStringA("KESTROVA_DISPLAY_BPP is not 8, 15, 16, 24 or 32; the display keeps its own depth\n");
    return 0;
}

} // namespace

const char* GetDDrawCallName(DDrawCall call)
{
    const size_t index = static_cast<size_t>(call);
    return index < static_cast<size_t>(DDrawCall::Count) ? kCallNames[index] : "?";
}

void DDrawHardware::Reset()
{
    GetFullScreenWindow().Forget();
    const std::lock_guard<std::mutex> guard(mMutex);
    mDesktopWidth = 0;
    mDesktopHeight = 0;
    mForcedDepth = 0;
    mMonitorFrequency = -1;
    mScanLines.clear();
    mScanLineHandler = nullptr;
    mVerticalBlanks.clear();
    mVerticalBlankResult = DDERR_UNSUPPORTED;
    mVideoMemoryTotal = kDefaultVideoMemory;
    for (std::deque<QueuedFailure>& queue : mFailures)
    {
        queue.clear();
    }
    mLogging = false;
    mLog.clear();
}

void DDrawHardware::SetDesktopSize(int width, int height)
{
    const std::lock_guard<std::mutex> guard(mMutex);
    mDesktopWidth = width > 0 && height > 0 ? width : 0;
    mDesktopHeight = width > 0 && height > 0 ? height : 0;
}

void DDrawHardware::GetDesktopSize(int* width, int* height)
{
    {
        const std::lock_guard<std::mutex> guard(mMutex);
        if (mDesktopWidth > 0)
        {
            *width = mDesktopWidth;
            *height = mDesktopHeight;
            return;
        }
    }
    GetPresenter()->GetDesktopSize(width, height);
}

void DDrawHardware::SetForcedDepth(int depth)
{
    DDPIXELFORMAT unused;
    const std::lock_guard<std::mutex> guard(mMutex);
    mForcedDepth = MakeFormatForDepth(depth, unused) ? depth : 0;
}

DDPIXELFORMAT DDrawHardware::GetDesktopFormat()
{
    int depth;
    {
        const std::lock_guard<std::mutex> guard(mMutex);
        depth = mForcedDepth;
    }
    if (depth == 0)
    {
        depth = DepthFromEnvironment();
    }
    DDPIXELFORMAT format;
    if (!MakeFormatForDepth(depth, format))
    {
        format = MakeFormatX8R8G8B8();
    }
    return format;
}

bool DDrawHardware::GetModeFormat(DWORD bitCount, DDPIXELFORMAT& format)
{
    if (bitCount != 8 && bitCount != 16 && bitCount != 24 && bitCount != 32)
    {
        return false;
    }
    int depth;
    {
        const std::lock_guard<std::mutex> guard(mMutex);
        depth = mForcedDepth;
    }
    if (depth == 0)
    {
        depth = DepthFromEnvironment();
    }
    if (depth == 0)
    {
        depth = static_cast<int>(bitCount);
    }
    return MakeFormatForDepth(depth, format);
}

void DDrawHardware::SetMonitorFrequency(int hertz)
{
    const std::lock_guard<std::mutex> guard(mMutex);
    mMonitorFrequency = hertz < 0 ? -1 : hertz;
}

DWORD DDrawHardware::GetMonitorFrequency()
{
    {
        const std::lock_guard<std::mutex> guard(mMutex);
        if (mMonitorFrequency >= 0)
        {
            return static_cast<DWORD>(mMonitorFrequency);
        }
    }
    return GetPresenter()->GetRefreshRate();
}

void DDrawHardware::QueueScanLine(HRESULT result, DWORD line)
{
    const std::lock_guard<std::mutex> guard(mMutex);
    mScanLines.push_back({result, line});
}

void DDrawHardware::SetScanLineHandler(std::function<HRESULT(DWORD* line)> handler)
{
    const std::lock_guard<std::mutex> guard(mMutex);
    mScanLineHandler = std::move(handler);
}

HRESULT DDrawHardware::ReadScanLine(DWORD* line)
{
    std::function<HRESULT(DWORD*)> handler;
    {
        const std::lock_guard<std::mutex> guard(mMutex);
        if (!mScanLines.empty())
        {
            const ScanLineAnswer answer = mScanLines.front();
            mScanLines.pop_front();
            *line = answer.line;
            return answer.result;
        }
        handler = mScanLineHandler;
    }
    // Called without the lock: a handler may script the hardware further.
    if (handler)
    {
        return handler(line);
    }
    return DDERR_UNSUPPORTED;
}

void DDrawHardware::QueueVerticalBlank(HRESULT result)
{
    const std::lock_guard<std::mutex> guard(mMutex);
    mVerticalBlanks.push_back(result);
}

void DDrawHardware::SetVerticalBlankResult(HRESULT result)
{
    const std::lock_guard<std::mutex> guard(mMutex);
    mVerticalBlankResult = result;
}

HRESULT DDrawHardware::WaitVerticalBlank()
{
    const std::lock_guard<std::mutex> guard(mMutex);
    if (!mVerticalBlanks.empty())
    {
        const HRESULT result = mVerticalBlanks.front();
        mVerticalBlanks.pop_front();
        return result;
    }
    return mVerticalBlankResult;
}

void DDrawHardware::SetVideoMemory(DWORD bytes)
{
    const std::lock_guard<std::mutex> guard(mMutex);
    mVideoMemoryTotal = bytes;
}

DWORD DDrawHardware::GetVideoMemoryTotal()
{
    const std::lock_guard<std::mutex> guard(mMutex);
    return mVideoMemoryTotal;
}

DWORD DDrawHardware::GetVideoMemoryFree()
{
    const std::lock_guard<std::mutex> guard(mMutex);
    return mVideoMemoryUsed < mVideoMemoryTotal ? mVideoMemoryTotal - mVideoMemoryUsed : 0;
}

bool DDrawHardware::AllocateVideoMemory(DWORD bytes)
{
    const std::lock_guard<std::mutex> guard(mMutex);
    if (mVideoMemoryUsed > mVideoMemoryTotal || bytes > mVideoMemoryTotal - mVideoMemoryUsed)
    {
        return false;
    }
    mVideoMemoryUsed += bytes;
    return true;
}

void DDrawHardware::FreeVideoMemory(DWORD bytes)
{
    const std::lock_guard<std::mutex> guard(mMutex);
    mVideoMemoryUsed = bytes < mVideoMemoryUsed ? mVideoMemoryUsed - bytes : 0;
}

void DDrawHardware::QueueFailure(DDrawCall call, HRESULT result, int times)
{
    const size_t index = static_cast<size_t>(call);
    if (index >= mFailures.size() || times <= 0)
    {
        return;
    }
    const std::lock_guard<std::mutex> guard(mMutex);
    mFailures[index].push_back({result, times});
}

bool DDrawHardware::TakeFailure(DDrawCall call, HRESULT* result)
{
    const size_t index = static_cast<size_t>(call);
    if (index >= mFailures.size())
    {
        return false;
    }
    const std::lock_guard<std::mutex> guard(mMutex);
    std::deque<QueuedFailure>& queue = mFailures[index];
    if (queue.empty())
    {
        return false;
    }
    *result = queue.front().result;
    if (--queue.front().times == 0)
    {
        queue.pop_front();
    }
    return true;
}

void DDrawHardware::SetCallLogging(bool on)
{
    const std::lock_guard<std::mutex> guard(mMutex);
    mLogging = on;
}

void DDrawHardware::Log(const DDrawCallRecord& record)
{
    const std::lock_guard<std::mutex> guard(mMutex);
    if (mLogging)
    {
        mLog.push_back(record);
    }
}

std::vector<DDrawCallRecord> DDrawHardware::GetCallLog()
{
    const std::lock_guard<std::mutex> guard(mMutex);
    return mLog;
}

void DDrawHardware::ClearCallLog()
{
    const std::lock_guard<std::mutex> guard(mMutex);
    mLog.clear();
}

int DDrawHardware::CountCalls(DDrawCall call, IDirectDrawSurface* surface)
{
    const std::lock_guard<std::mutex> guard(mMutex);
    int count = 0;
    for (const DDrawCallRecord& record : mLog)
    {
        if (record.call == call && (surface == nullptr || record.surface == surface))
        {
            ++count;
        }
    }
    return count;
}

DDrawLiveObjects DDrawHardware::GetLiveObjects()
{
    return {mLiveDirectDraws.load(), mLiveSurfaces.load(), mLiveClippers.load(), mLivePalettes.load()};
}

void DDrawHardware::CountDirectDraw(int change)
{
    mLiveDirectDraws += change;
}

void DDrawHardware::CountSurface(int change)
{
    mLiveSurfaces += change;
}

void DDrawHardware::CountClipper(int change)
{
    mLiveClippers += change;
}

void DDrawHardware::CountPalette(int change)
{
    mLivePalettes += change;
}

DDrawHardware& GetDDrawHardware()
{
    // Never destroyed: surfaces released during exit still report here.
    static DDrawHardware* const hardware = new DDrawHardware();
    return *hardware;
}

ScopedDDrawHardware::ScopedDDrawHardware()
{
    GetDDrawHardware().Reset();
}

ScopedDDrawHardware::~ScopedDDrawHardware()
{
    GetDDrawHardware().Reset();
}

DDrawHardware* ScopedDDrawHardware::operator->()
{
    return &GetDDrawHardware();
}

} // namespace Platform
