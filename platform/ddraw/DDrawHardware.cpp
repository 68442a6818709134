/*
 * Plays the part of the display adapter for the DirectDraw and Direct3D calls: one process-wide
 * object supplies desktop size, pixel depth, scan line and blanking answers, a video memory
 * budget, device caps and failures to inject. Setters and queues script it; the getters answer
 * from that script and, for desktop size and refresh rate, ask the presenter when nothing is set.
 * Calls can also be recorded in a log and counted afterwards. mMutex guards the scripted state,
 * while the live object counts are changed and read without it. ScopedDDrawHardware returns the
 * script to its defaults at both ends of a scope.
 */
#include "platform/ddraw/DDrawHardware.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/ddraw/FullScreenWindow.h"
#include "platform/ddraw/PixelFormats.h"
#include "platform/ddraw/Presenter.h"
#include "platform/win32/DebugOutput.h"
#include "platform/win32/Module.h"

namespace Platform
{

namespace
{

// Indexed by the value of DDrawCall, so the order here has to follow that enum. The assert below
// checks only the number of names: two swapped entries would compile and mislabel both calls.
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
    "GetDeviceIdentifier",
    "CreateTexture",
    "CreateDevice",
    "EnumZBufferFormats",
    "GetCaps",
    "EnumTextureFormats",
    "BeginScene",
    "EndScene",
    "SetRenderTarget",
    "Clear",
    "SetViewport",
    "SetRenderState",
    "SetTextureStageState",
    "SetTexture",
    "DrawPrimitive",
};
static_assert(sizeof(kCallNames) / sizeof(kCallNames[0]) == static_cast<size_t>(DDrawCall::Count),
              "a name for every call");

// Vertices beyond this many pixels off the target are clipped as geometry;
// nearer ones are rasterised and cut by the scissor.
constexpr float kGuardBand = 8192.0f;
constexpr const char* kDeviceDescription = "Kestrova software 3D device";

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
        // Room for two digits and the terminator. The whole text has to match, so "016" or "16 "
        // is turned down where a numeric parse would take it as 16.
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

// Leaves mVideoMemoryUsed and the live counts alone, because they track allocations and objects,
// which a reset does not end; clearing them would throw off the figures when those are given back
// later.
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
    mQueuedFailures = 0;
    mLogging = false;
    mLog.clear();
    mDirect3DAvailable = true;
    // This and the two Make calls below run with mMutex held, so none of them may lock it: a
    // std::mutex cannot be taken twice by one thread.
    mDeviceCaps = MakeDefaultDeviceCaps();
    mTextureFormats = MakeDefaultTextureFormats();
    mIdentifier = MakeDefaultDeviceIdentifier();
}

void DDrawHardware::SetDesktopSize(int width, int height)
{
    const std::lock_guard<std::mutex> guard(mMutex);
    // Either both sizes are positive or both are stored as 0, meaning not set: 800 by 0 becomes 0
    // by 0. GetDesktopSize relies on this when it tests the width alone.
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
    // The format itself is thrown away; the call only tells whether the depth is known. An unknown
    // depth is stored as 0, which hands the choice back to the environment and the defaults.
    mForcedDepth = MakeFormatForDepth(depth, unused) ? depth : 0;
}

// Depth is chosen in order: SetForcedDepth, then the environment variable, then X8R8G8B8 for
// whatever MakeFormatForDepth turns down. The lock covers only the copy of mForcedDepth.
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

// Tells whether a mode of bitCount can be set and which pixels it has. A forced or environment
// depth replaces the one asked for: bitCount 16 with a forced depth of 32 gives the 32-bit format.
bool DDrawHardware::GetModeFormat(DWORD bitCount, DDPIXELFORMAT& format)
{
    // Tests the request, not the override, so 15 is refused as a mode though the environment
    // variable accepts it as a depth.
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
    // -1 means ask the presenter, while 0 is kept and reported as 0.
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

// Answers in order of preference: the oldest queued answer, used once; the handler;
// DDERR_UNSUPPORTED, which leaves *line unwritten.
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
        // Copied so that the function stays alive even if the handler replaces or clears
        // mScanLineHandler while running.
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

// Returns without waiting for any blank. Queued results are used up one per call, then
// mVerticalBlankResult answers as often as asked.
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
    // The comparison keeps the unsigned subtraction from wrapping: 4 MB total with 6 MB used gives
    // 0, not nearly 4 GB. SetVideoMemory can bring this about by lowering the total.
    return mVideoMemoryUsed < mVideoMemoryTotal ? mVideoMemoryTotal - mVideoMemoryUsed : 0;
}

bool DDrawHardware::AllocateVideoMemory(DWORD bytes)
{
    const std::lock_guard<std::mutex> guard(mMutex);
    // Compares with the remainder instead of adding, because the sum can wrap: with total 100 and
    // used 90, a request of 4294967290 would add up to 84 and seem to fit. The first test keeps
    // the remainder itself from wrapping.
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
    // Stops at 0 when more is freed than is in use. The caller has to pass the byte count it
    // allocated, as no record is kept per allocation.
    mVideoMemoryUsed = bytes < mVideoMemoryUsed ? mVideoMemoryUsed - bytes : 0;
}

// Lets skip calls through, then fails the following times calls with result. With times 2 and skip
// 1, the first call passes, the second and third fail and the fourth passes. A later entry for the
// same call starts its own skip only when the earlier one is used up.
void DDrawHardware::QueueFailure(DDrawCall call, HRESULT result, int times, int skip)
{
    const size_t index = static_cast<size_t>(call);
    if (index >= mFailures.size() || times <= 0)
    {
        return;
    }
    const std::lock_guard<std::mutex> guard(mMutex);
    mFailures[index].push_back({result, times, skip > 0 ? skip : 0});
    ++mQueuedFailures;
}

bool DDrawHardware::TakeFailure(DDrawCall call, HRESULT* result)
{
    const size_t index = static_cast<size_t>(call);
    // The counter of queued entries is read without the lock, so calls cost little when nothing is
    // queued.
    if (index >= mFailures.size() || mQueuedFailures.load() == 0)
    {
        return false;
    }
    const std::lock_guard<std::mutex> guard(mMutex);
    std::deque<QueuedFailure>& queue = mFailures[index];
    if (queue.empty())
    {
        return false;
    }
    // A skipped call counts down and passes; *result is written only when true is returned.
    if (queue.front().skip > 0)
    {
        --queue.front().skip;
        return false;
    }
    *result = queue.front().result;
    if (--queue.front().times == 0)
    {
        queue.pop_front();
        --mQueuedFailures;
    }
    return true;
}

void DDrawHardware::SetCallLogging(bool on)
{
    const std::lock_guard<std::mutex> guard(mMutex);
    mLogging = on;
}

bool DDrawHardware::IsCallLogging() const
{
    return mLogging.load();
}

void DDrawHardware::Log(const DDrawCallRecord& record)
{
    if (!mLogging.load())
    {
        return;
    }
    const std::lock_guard<std::mutex> guard(mMutex);
    // Tested again under the lock that SetCallLogging takes, so no record is added once switching
    // off has returned.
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

// A null surface counts the call on all surfaces, so it cannot pick out records that have none.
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

// Values follow the member order of DDrawLiveObjects. Each count is read on its own, so they need
// not belong to the same moment while other threads change them.
DDrawLiveObjects DDrawHardware::GetLiveObjects()
{
    return {mLiveDirectDraws.load(), mLiveSurfaces.load(),  mLiveClippers.load(),
            mLivePalettes.load(),    mLiveDirect3Ds.load(), mLiveDevices.load()};
}

// change is added as it stands, so a negative value counts an object out; the same holds for the
// five functions below.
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

void DDrawHardware::CountDirect3D(int change)
{
    mLiveDirect3Ds += change;
}

void DDrawHardware::CountDevice(int change)
{
    mLiveDevices += change;
}

void DDrawHardware::SetDirect3DAvailable(bool available)
{
    const std::lock_guard<std::mutex> guard(mMutex);
    mDirect3DAvailable = available;
}

bool DDrawHardware::IsDirect3DAvailable()
{
    const std::lock_guard<std::mutex> guard(mMutex);
    return mDirect3DAvailable;
}

void DDrawHardware::SetDeviceCaps(const D3DDEVICEDESC7& caps)
{
    const std::lock_guard<std::mutex> guard(mMutex);
    mDeviceCaps = caps;
}

D3DDEVICEDESC7 DDrawHardware::GetDeviceCaps()
{
    const std::lock_guard<std::mutex> guard(mMutex);
    return mDeviceCaps;
}

// Builds the description that Reset installs for GetDeviceCaps. Both structures start zeroed, so a
// capability bit left out here reads as not offered.
D3DDEVICEDESC7 DDrawHardware::MakeDefaultDeviceCaps()
{
    D3DPRIMCAPS primitives = {};
    primitives.dwSize = sizeof(D3DPRIMCAPS);
    primitives.dwMiscCaps = D3DPMISCCAPS_CULLNONE | D3DPMISCCAPS_CULLCW | D3DPMISCCAPS_CULLCCW;
    primitives.dwShadeCaps = D3DPSHADECAPS_COLORGOURAUDRGB | D3DPSHADECAPS_ALPHAGOURAUDBLEND;
    primitives.dwTextureCaps =
        D3DPTEXTURECAPS_PERSPECTIVE | D3DPTEXTURECAPS_ALPHA | D3DPTEXTURECAPS_ALPHAPALETTE;
    primitives.dwTextureFilterCaps = D3DPTFILTERCAPS_NEAREST | D3DPTFILTERCAPS_LINEAR |
                                     D3DPTFILTERCAPS_MINFPOINT | D3DPTFILTERCAPS_MINFLINEAR |
                                     D3DPTFILTERCAPS_MAGFPOINT | D3DPTFILTERCAPS_MAGFLINEAR;
    primitives.dwTextureBlendCaps = D3DPTBLENDCAPS_MODULATE;
    primitives.dwTextureAddressCaps =
        D3DPTADDRESSCAPS_WRAP | D3DPTADDRESSCAPS_CLAMP | D3DPTADDRESSCAPS_INDEPENDENTUV;
    const DWORD blends = D3DPBLENDCAPS_ZERO | D3DPBLENDCAPS_ONE | D3DPBLENDCAPS_SRCCOLOR |
                         D3DPBLENDCAPS_INVSRCCOLOR | D3DPBLENDCAPS_SRCALPHA | D3DPBLENDCAPS_INVSRCALPHA |
                         D3DPBLENDCAPS_DESTALPHA | D3DPBLENDCAPS_INVDESTALPHA | D3DPBLENDCAPS_DESTCOLOR |
                         D3DPBLENDCAPS_INVDESTCOLOR;
    primitives.dwSrcBlendCaps = blends;
    primitives.dwDestBlendCaps = blends;

    D3DDEVICEDESC7 caps = {};
    caps.dwDevCaps = D3DDEVCAPS_TLVERTEXSYSTEMMEMORY | D3DDEVCAPS_TEXTURESYSTEMMEMORY |
                     D3DDEVCAPS_DRAWPRIMTLVERTEX | D3DDEVCAPS_HWRASTERIZATION;
    // Lines and triangles get the same set, copied here, so primitives must be complete before
    // this point.
    caps.dpcLineCaps = primitives;
    caps.dpcTriCaps = primitives;
    caps.dwDeviceRenderBitDepth = 0x00000100 | 0x00000400; // 32 and 16 bits
    caps.dwMinTextureWidth = 1;
    caps.dwMinTextureHeight = 1;
    caps.dwMaxTextureWidth = 2048;
    caps.dwMaxTextureHeight = 2048;
    caps.dwMaxTextureRepeat = 2048;
    caps.dwMaxTextureAspectRatio = 0;
    caps.dvGuardBandLeft = -kGuardBand;
    caps.dvGuardBandTop = -kGuardBand;
    caps.dvGuardBandRight = kGuardBand;
    caps.dvGuardBandBottom = kGuardBand;
    caps.dwFVFCaps = 1;
    caps.dwTextureOpCaps =
        D3DTEXOPCAPS_DISABLE | D3DTEXOPCAPS_SELECTARG1 | D3DTEXOPCAPS_SELECTARG2 | D3DTEXOPCAPS_MODULATE;
    caps.wMaxTextureBlendStages = 1;
    caps.wMaxSimultaneousTextures = 1;
    caps.dvMaxVertexW = 1.0f;
    caps.deviceGUID = IID_IDirect3DHALDevice;
    return caps;
}

void DDrawHardware::SetTextureFormats(const std::vector<DDPIXELFORMAT>& formats)
{
    const std::lock_guard<std::mutex> guard(mMutex);
    mTextureFormats = formats;
}

std::vector<DDPIXELFORMAT> DDrawHardware::GetTextureFormats()
{
    const std::lock_guard<std::mutex> guard(mMutex);
    return mTextureFormats;
}

std::vector<DDPIXELFORMAT> DDrawHardware::MakeDefaultTextureFormats()
{
    return {MakeFormatA8R8G8B8(), MakeFormatA4R4G4B4(), MakeFormatR5G6B5(), MakeFormatPalette8()};
}

bool DDrawHardware::IsTextureFormatOffered(const DDPIXELFORMAT& format)
{
    const std::lock_guard<std::mutex> guard(mMutex);
    for (const DDPIXELFORMAT& offered : mTextureFormats)
    {
        if (SameFormat(offered, format))
        {
            return true;
        }
    }
    return false;
}

void DDrawHardware::SetDeviceIdentifier(const DDDEVICEIDENTIFIER2& identifier)
{
    const std::lock_guard<std::mutex> guard(mMutex);
    mIdentifier = identifier;
}

DDDEVICEIDENTIFIER2 DDrawHardware::GetDeviceIdentifier()
{
    const std::lock_guard<std::mutex> guard(mMutex);
    return mIdentifier;
}

DDDEVICEIDENTIFIER2 DDrawHardware::MakeDefaultDeviceIdentifier()
{
    DDDEVICEIDENTIFIER2 identifier = {};
    // The driver is this program: its date is the date of the pixel rules.
    GetModuleFileNameA(nullptr, identifier.szDriver, sizeof(identifier.szDriver));
    snprintf(identifier.szDescription, sizeof(identifier.szDescription), "%s", kDeviceDescription);
    identifier.liDriverVersion.QuadPart = 1;
    // Changed whenever the device's pixels change, so stored 3D verdicts
    // are made again.
    identifier.guidDeviceIdentifier = {
        0x4B52D3D7, 0x0001, 0x4E01, {0x9A, 0x3C, 0x5E, 0x71, 0x0D, 0x2B, 0x83, 0x01}};
    return identifier;
}

DDrawHardware& GetDDrawHardware()
{
    // Never destroyed: surfaces released during exit still report here.
    static DDrawHardware* const hardware = new DDrawHardware();
    return *hardware;
}

void LogDDrawCall(DDrawCall call, HRESULT result, IDirectDrawSurface* surface, DWORD flags)
{
    DDrawCallRecord record = {};
    record.call = call;
    record.surface = surface;
    record.flags = flags;
    record.result = result;
    GetDDrawHardware().Log(record);
}

// On true the failing call is already logged, so the caller has only to return *result; logging it
// again would make CountCalls see two calls.
bool FailsAsQueued(DDrawCall call, HRESULT* result)
{
    if (!GetDDrawHardware().TakeFailure(call, result))
    {
        return false;
    }
    LogDDrawCall(call, *result);
    return true;
}

// Scopes share the one hardware object, so nesting does not stack: the end of an inner scope also
// wipes what the outer one scripted.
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
