#pragma once
// The display hardware the DirectDraw objects stand on: the desktop's size and
// format, the monitor, the scan line and vertical blank, the video-memory
// budget. Everything a driver would decide is a setting here, so tests can
// give the display an 8-bit desktop, a failing scan line or a full video
// memory; tests also read a log of the calls made and the number of live
// objects, and can make chosen calls fail.
//
// KESTROVA_DISPLAY_BPP=16 (565), 15 (555), 24, 32 or 8 forces the depth of
// the desktop and of every full-screen mode, so the 16-bit roads can be seen
// by hand. Without it the desktop is 32 bits and modes have the depth asked.
//
// Safe to use from any thread.

#include <array>
#include <atomic>
#include <deque>
#include <functional>
#include <mutex>
#include <vector>

#include "platform/ddraw/DDraw.h"

namespace Platform
{

// The calls the log records and that can be made to fail.
enum class DDrawCall
{
    DirectDrawCreate,
    DirectDrawCreateEx,
    QueryInterface,
    SetCooperativeLevel,
    SetDisplayMode,
    CreateSurface,
    CreateClipper,
    CreatePalette,
    GetMonitorFrequency,
    GetScanLine,
    WaitForVerticalBlank,
    FlipToGDISurface,
    GetAvailableVidMem,
    Blt,
    Flip,
    GetAttachedSurface,
    GetSurfaceDesc,
    Lock,
    Unlock,
    SetColorKey,
    SetClipper,
    SetPalette,
    GetDC,
    ReleaseDC,
    Restore,
    SetHWnd,
    Count
};

const char* GetDDrawCallName(DDrawCall call);

struct DDrawCallRecord
{
    DDrawCall call;
    // The surface called (its original interface) or null for other objects.
    IDirectDrawSurface* surface;
    // Blt: the source surface, null for a colour fill.
    IDirectDrawSurface* source;
    // Blt: the rectangles as asked, the whole surface for a null one. Lock:
    // the rectangle locked.
    RECT destRect;
    RECT sourceRect;
    DWORD flags;
    HRESULT result;
};

struct DDrawLiveObjects
{
    int directDraws;
    int surfaces;
    int clippers;
    int palettes;
};

class DDrawHardware
{
public:
    static constexpr DWORD kDefaultVideoMemory = 64u * 1024u * 1024u;

    // Back to the defaults: desktop from the presenter, depth from the
    // environment, monitor frequency from the presenter, no scan line, no
    // vertical blank, 64 MiB of video memory, no queued results, log off and
    // empty, no window held in full screen. Live objects are not touched.
    void Reset();

    // 0 x 0 asks the presenter (the real desktop, or the memory presenter's).
    void SetDesktopSize(int width, int height);
    void GetDesktopSize(int* width, int* height);

    // 0 takes KESTROVA_DISPLAY_BPP again; 8, 15, 16, 24 or 32 force that depth
    // on the desktop and on every full-screen mode.
    void SetForcedDepth(int depth);
    // The desktop's format.
    DDPIXELFORMAT GetDesktopFormat();
    // The format a full-screen mode of this depth gets; false for a depth
    // the hardware has no mode for.
    bool GetModeFormat(DWORD bitCount, DDPIXELFORMAT& format);

    // What GetMonitorFrequency reports; -1 asks the presenter. 0 is "unknown".
    void SetMonitorFrequency(int hertz);
    DWORD GetMonitorFrequency();

    // Scan line answers, used in order; then the handler, when one is set;
    // then DDERR_UNSUPPORTED.
    void QueueScanLine(HRESULT result, DWORD line);
    void SetScanLineHandler(std::function<HRESULT(DWORD* line)> handler);
    HRESULT ReadScanLine(DWORD* line);

    // Answers for WaitForVerticalBlank, used in order; then the default,
    // DDERR_UNSUPPORTED unless set otherwise. It never waits for real.
    void QueueVerticalBlank(HRESULT result);
    void SetVerticalBlankResult(HRESULT result);
    HRESULT WaitVerticalBlank();

    void SetVideoMemory(DWORD bytes);
    DWORD GetVideoMemoryTotal();
    DWORD GetVideoMemoryFree();
    // Takes bytes from the budget; false when they do not fit.
    bool AllocateVideoMemory(DWORD bytes);
    void FreeVideoMemory(DWORD bytes);

    // The next `times` calls of this kind fail with `result` and do nothing.
    void QueueFailure(DDrawCall call, HRESULT result, int times = 1);
    // Takes the next queued failure of this kind: true and the result, or
    // false when the call is to run.
    bool TakeFailure(DDrawCall call, HRESULT* result);

    void SetCallLogging(bool on);
    void Log(const DDrawCallRecord& record);
    std::vector<DDrawCallRecord> GetCallLog();
    void ClearCallLog();
    // The logged calls of one kind, optionally on one surface only.
    int CountCalls(DDrawCall call, IDirectDrawSurface* surface = nullptr);

    DDrawLiveObjects GetLiveObjects();
    void CountDirectDraw(int change);
    void CountSurface(int change);
    void CountClipper(int change);
    void CountPalette(int change);

private:
    struct ScanLineAnswer
    {
        HRESULT result;
        DWORD line;
    };
    struct QueuedFailure
    {
        HRESULT result;
        int times;
    };

    std::mutex mMutex;
    int mDesktopWidth = 0;
    int mDesktopHeight = 0;
    int mForcedDepth = 0;
    int mMonitorFrequency = -1;
    std::deque<ScanLineAnswer> mScanLines;
    std::function<HRESULT(DWORD* line)> mScanLineHandler;
    std::deque<HRESULT> mVerticalBlanks;
    HRESULT mVerticalBlankResult = DDERR_UNSUPPORTED;
    DWORD mVideoMemoryTotal = kDefaultVideoMemory;
    DWORD mVideoMemoryUsed = 0;
    std::array<std::deque<QueuedFailure>, static_cast<size_t>(DDrawCall::Count)> mFailures;
    bool mLogging = false;
    std::vector<DDrawCallRecord> mLog;

    std::atomic<int> mLiveDirectDraws{0};
    std::atomic<int> mLiveSurfaces{0};
    std::atomic<int> mLiveClippers{0};
    std::atomic<int> mLivePalettes{0};
};

DDrawHardware& GetDDrawHardware();

// Resets the hardware for the life of the object and again afterwards, so a
// test's settings never leak into the next test.
class ScopedDDrawHardware
{
public:
    ScopedDDrawHardware();
    ~ScopedDDrawHardware();

    ScopedDDrawHardware(const ScopedDDrawHardware&) = delete;
    ScopedDDrawHardware& operator=(const ScopedDDrawHardware&) = delete;

    DDrawHardware* operator->();
};

} // namespace Platform
