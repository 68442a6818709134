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

#include "platform/d3d/D3D.h"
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
    GetDeviceIdentifier,
    // A CreateSurface of a texture: its failures are taken before those of
    // CreateSurface; the log records it as CreateSurface.
    CreateTexture,
    // The Direct3D object and its device.
    CreateDevice,
    EnumZBufferFormats,
    GetCaps,
    EnumTextureFormats,
    BeginScene,
    EndScene,
    SetRenderTarget,
    Clear,
    SetViewport,
    SetRenderState,
    SetTextureStageState,
    SetTexture,
    DrawPrimitive,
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
    int direct3Ds;
    int devices;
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

    // After `skip` calls of this kind have run, the next `times` fail with
    // `result` and do nothing.
    void QueueFailure(DDrawCall call, HRESULT result, int times = 1, int skip = 0);
    // Takes the next queued failure of this kind: true and the result, or
    // false when the call is to run.
    bool TakeFailure(DDrawCall call, HRESULT* result);

    void SetCallLogging(bool on);
    bool IsCallLogging() const;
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
    void CountDirect3D(int change);
    void CountDevice(int change);

    // false: the DirectDraw object knows no Direct3D (QueryInterface for
    // IID_IDirect3D7 gives E_NOINTERFACE), as on a machine without 3D.
    void SetDirect3DAvailable(bool available);
    bool IsDirect3DAvailable();

    // What the device's GetCaps reports; Reset brings back the device's own.
    void SetDeviceCaps(const D3DDEVICEDESC7& caps);
    D3DDEVICEDESC7 GetDeviceCaps();
    static D3DDEVICEDESC7 MakeDefaultDeviceCaps();

    // The texture formats the device offers, in the order EnumTextureFormats
    // reports them; textures can only be made in these.
    void SetTextureFormats(const std::vector<DDPIXELFORMAT>& formats);
    std::vector<DDPIXELFORMAT> GetTextureFormats();
    static std::vector<DDPIXELFORMAT> MakeDefaultTextureFormats();
    bool IsTextureFormatOffered(const DDPIXELFORMAT& format);

    // What GetDeviceIdentifier reports. The default names the program file
    // as the driver, with a fixed adapter identifier.
    void SetDeviceIdentifier(const DDDEVICEIDENTIFIER2& identifier);
    DDDEVICEIDENTIFIER2 GetDeviceIdentifier();
    static DDDEVICEIDENTIFIER2 MakeDefaultDeviceIdentifier();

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
        int skip;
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
    // Read without the mutex, so calls pay nothing when no test listens.
    std::atomic<bool> mLogging{false};
    std::atomic<int> mQueuedFailures{0};
    std::vector<DDrawCallRecord> mLog;
    bool mDirect3DAvailable = true;
    D3DDEVICEDESC7 mDeviceCaps = MakeDefaultDeviceCaps();
    std::vector<DDPIXELFORMAT> mTextureFormats = MakeDefaultTextureFormats();
    DDDEVICEIDENTIFIER2 mIdentifier = MakeDefaultDeviceIdentifier();

    std::atomic<int> mLiveDirectDraws{0};
    std::atomic<int> mLiveSurfaces{0};
    std::atomic<int> mLiveClippers{0};
    std::atomic<int> mLivePalettes{0};
    std::atomic<int> mLiveDirect3Ds{0};
    std::atomic<int> mLiveDevices{0};
};

DDrawHardware& GetDDrawHardware();

// Logs a call of the hardware's objects; surface: the one called, or null.
void LogDDrawCall(DDrawCall call, HRESULT result, IDirectDrawSurface* surface = nullptr, DWORD flags = 0);
// The call fails as queued: true, with the failure logged.
bool FailsAsQueued(DDrawCall call, HRESULT* result);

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
