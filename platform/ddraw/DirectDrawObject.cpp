/*
 * Serves both DirectDraw interfaces from one reference-counted object whose display state sits in
 * a DirectDrawDevice shared with its surfaces. Calls that can be made to fail check required
 * output pointers first, then ask FailsAsQueued, which logs its own failure, then do the work and
 * log the result once. SetCooperativeLevel has to take exclusive mode before ChangeMode will store
 * a mode. Both CreateSurface forms turn their description into a SurfaceRequest and meet in
 * MakeSurface. Display state changes under the surface memory lock, and the full-screen window and
 * virtual screen are notified after it is released.
 */
#include "platform/ddraw/DirectDrawObject.h"

#include "platform/d3d/Direct3DObject.h"
#include "platform/ddraw/DDrawHardware.h"
#include "platform/ddraw/DirectDrawClipperObject.h"
#include "platform/ddraw/DirectDrawDevice.h"
#include "platform/ddraw/DirectDrawPaletteObject.h"
#include "platform/ddraw/DirectDrawSurfaceObject.h"
#include "platform/ddraw/FullScreenWindow.h"
#include "platform/ddraw/SurfaceMemoryLock.h"
#include "platform/ddraw/VirtualScreen.h"

namespace Platform
{

namespace
{

// Largest width or height of a mode, inclusive: 4096 passes and 4097 gives DDERR_INVALIDMODE. The
// bound also keeps the casts to int in ChangeMode in range.
constexpr DWORD kMaxModeSide = 4096;

// The Direct3D side answers unless a test puts another hook in.
std::atomic<DirectDrawQueryHook> gQueryHook{&QueryDirect3D};

// Both descriptions begin alike, and either size a caller may have been
// built with is accepted; only the newer one carries the second caps word.
template <typename Desc> bool ReadSurfaceRequest(const Desc* desc, DWORD designSize, SurfaceRequest& request)
{
    if (desc == nullptr || (desc->dwSize != designSize && desc->dwSize != sizeof(Desc)))
    {
        return false;
    }
    // Fields are copied whether or not their flag is set, so code using the request must test
    // flags first, as MakeSurface does with DDSD_CAPS.
    request.flags = desc->dwFlags;
    request.width = static_cast<int>(desc->dwWidth);
    request.height = static_cast<int>(desc->dwHeight);
    request.backBufferCount = desc->dwBackBufferCount;
    request.format = desc->ddpfPixelFormat;
    request.caps = desc->ddsCaps.dwCaps;
    if constexpr (requires { desc->ddsCaps.dwCaps2; })
    {
        request.caps2 = desc->ddsCaps.dwCaps2;
    }
    request.sourceKey = desc->ddckCKSrcBlt;
    return true;
}

} // namespace

void SetDirectDrawQueryHook(DirectDrawQueryHook hook)
{
    // A null hook is allowed; QueryInterface then answers E_NOINTERFACE for ids it does not handle
    // itself.
    gQueryHook.store(hook);
}

DirectDrawObject* DirectDrawObject::Create()
{
    return new DirectDrawObject();
}

DirectDrawObject::DirectDrawObject() : mRefCount(1), mDevice(std::make_shared<DirectDrawDevice>())
{
    GetDDrawHardware().CountDirectDraw(1);
}

DirectDrawObject::~DirectDrawObject()
{
    bool wasExclusive = false;
    HWND window = nullptr;
    {
        // Surfaces may live on; the display goes back to the desktop.
        const std::lock_guard<std::mutex> guard(GetSurfaceMemoryLock());
        // Both values are copied before the state is cleared, because ExclusiveEnded is called
        // after the lock is released and needs to know which window was held.
        wasExclusive = mDevice->mExclusive;
        window = mDevice->mWindow;
        mDevice->mExclusive = false;
        mDevice->mModeSet = false;
    }
    if (wasExclusive)
    {
        GetFullScreenWindow().ExclusiveEnded(window);
    }
    GetDDrawHardware().CountDirectDraw(-1);
}

IDirectDraw* DirectDrawObject::AsDirectDraw()
{
    return this;
}

IDirectDraw7* DirectDrawObject::AsDirectDraw7()
{
    return this;
}

HRESULT DirectDrawObject::QueryInterface(REFIID iid, void** object)
{
    if (object == nullptr)
    {
        return E_POINTER;
    }
    *object = nullptr;
    HRESULT result = S_OK;
    if (FailsAsQueued(DDrawCall::QueryInterface, &result))
    {
        return result;
    }
    if (iid == IID_IDirectDraw)
    {
        AddRef();
        *object = AsDirectDraw();
    }
    else if (iid == IID_IDirectDraw7 || iid == IID_IUnknown)
    {
        // IUnknown gives the same pointer whichever interface was asked, as COM identity requires.
        AddRef();
        *object = AsDirectDraw7();
    }
    else
    {
        const DirectDrawQueryHook hook = gQueryHook.load();
        // The hook gets an output already set to null and its result is returned unchanged. No
        // reference is added here for what it hands out.
        result = hook != nullptr ? hook(AsDirectDraw7(), iid, object) : E_NOINTERFACE;
    }
    LogDDrawCall(DDrawCall::QueryInterface, result);
    return result;
}

ULONG DirectDrawObject::AddRef()
{
    return ++mRefCount;
}

ULONG DirectDrawObject::Release()
{
    // Kept in a local because the member count cannot be read once the object is deleted.
    const ULONG left = --mRefCount;
    if (left == 0)
    {
        delete this;
    }
    return left;
}

HRESULT DirectDrawObject::SetCooperativeLevel(HWND window, DWORD flags)
{
    HRESULT result = DD_OK;
    if (FailsAsQueued(DDrawCall::SetCooperativeLevel, &result))
    {
        return result;
    }
    const bool normal = (flags & DDSCL_NORMAL) != 0;
    const bool exclusive = (flags & DDSCL_EXCLUSIVE) != 0;
    const bool fullScreen = (flags & DDSCL_FULLSCREEN) != 0;
    // Exactly one of normal and exclusive must be set, and exclusive and full screen go together.
    // Flags of 0 fail the first test, as both are false; DDSCL_NORMAL with DDSCL_FULLSCREEN passes
    // it but fails the second, as exclusive is false and fullScreen true. Only exclusive mode
    // needs a window.
    if (normal == exclusive || exclusive != fullScreen || (exclusive && window == nullptr))
    {
        result = DDERR_INVALIDPARAMS;
    }
    else
    {
        bool wasExclusive = false;
        HWND previous = nullptr;
        {
            const std::lock_guard<std::mutex> guard(GetSurfaceMemoryLock());
            wasExclusive = mDevice->mExclusive;
            previous = mDevice->mWindow;
            if (!exclusive)
            {
                // Leaving full screen gives the desktop its own mode back.
                mDevice->mModeSet = false;
            }
            mDevice->mLevelSet = true;
            mDevice->mExclusive = exclusive;
            mDevice->mWindow = window;
        }
        // An exclusive call while already exclusive keeps the display mode and reports the window
        // again. Leaving exclusive mode names the previous window, since mWindow already holds the
        // new one, which may differ or be null.
        if (exclusive)
        {
            GetFullScreenWindow().ExclusiveTaken(window);
        }
        else if (wasExclusive)
        {
            GetFullScreenWindow().ExclusiveEnded(previous);
        }
    }
    LogDDrawCall(DDrawCall::SetCooperativeLevel, result, nullptr, flags);
    return result;
}

HRESULT DirectDrawObject::SetDisplayMode(DWORD width, DWORD height, DWORD bitCount)
{
    return ChangeMode(width, height, bitCount);
}

HRESULT DirectDrawObject::SetDisplayMode(DWORD width, DWORD height, DWORD bitCount, DWORD, DWORD)
{
    // The refresh rate and flags are ignored, so both forms behave alike.
    return ChangeMode(width, height, bitCount);
}

HRESULT DirectDrawObject::ChangeMode(DWORD width, DWORD height, DWORD bitCount)
{
    HRESULT result = DD_OK;
    if (FailsAsQueued(DDrawCall::SetDisplayMode, &result))
    {
        return result;
    }
    DDPIXELFORMAT format;
    // The order of tests decides the error: a bad size is reported before an unknown depth, and
    // both before a missing exclusive level. Any failure leaves the stored mode as it was.
    if (width == 0 || height == 0 || width > kMaxModeSide || height > kMaxModeSide)
    {
        result = DDERR_INVALIDMODE;
    }
    else if (!GetDDrawHardware().GetModeFormat(bitCount, format))
    {
        result = DDERR_UNSUPPORTEDMODE;
    }
    else
    {
        // The desktop's own mode never changes: the mode is the size and
        // format of the full-screen primary, scaled to the screen when shown.
        const std::lock_guard<std::mutex> guard(GetSurfaceMemoryLock());
        // Tested under the same lock as the writes, so exclusive mode cannot end between the test
        // and the store.
        if (!mDevice->mExclusive)
        {
            result = DDERR_NOEXCLUSIVEMODE;
        }
        else
        {
            mDevice->mModeSet = true;
            mDevice->mModeWidth = static_cast<int>(width);
            mDevice->mModeHeight = static_cast<int>(height);
            mDevice->mModeFormat = format;
        }
    }
    LogDDrawCall(DDrawCall::SetDisplayMode, result, nullptr, bitCount);
    return result;
}

HRESULT DirectDrawObject::CreateSurface(DDSURFACEDESC* desc, IDirectDrawSurface** surface, IUnknown* outer)
{
    // A null output or a description of the wrong size returns before MakeSurface, so such a call
    // uses up no queued failure and does not appear in the log.
    if (surface == nullptr)
    {
        return DDERR_INVALIDPARAMS;
    }
    *surface = nullptr;
    SurfaceRequest request = {};
    if (!ReadSurfaceRequest(desc, DDSURFACEDESC_DESIGN_SIZE, request))
    {
        return DDERR_INVALIDPARAMS;
    }
    return MakeSurface(request, outer, surface, nullptr);
}

HRESULT DirectDrawObject::CreateSurface(DDSURFACEDESC2* desc, IDirectDrawSurface7** surface, IUnknown* outer)
{
    if (surface == nullptr)
    {
        return DDERR_INVALIDPARAMS;
    }
    *surface = nullptr;
    SurfaceRequest request = {};
    if (!ReadSurfaceRequest(desc, DDSURFACEDESC2_DESIGN_SIZE, request))
    {
        return DDERR_INVALIDPARAMS;
    }
    return MakeSurface(request, outer, nullptr, surface);
}

HRESULT DirectDrawObject::MakeSurface(const SurfaceRequest& request, IUnknown* outer,
                                      IDirectDrawSurface** surface, IDirectDrawSurface7** surface7)
{
    HRESULT result = DD_OK;
    // The caps word counts only when DDSD_CAPS is set. A texture takes from the CreateTexture
    // failures first, using TakeFailure so the log can name CreateSurface; with none due, it goes
    // on to the CreateSurface failures like other surfaces.
    const bool texture = (request.flags & DDSD_CAPS) != 0 && (request.caps & DDSCAPS_TEXTURE) != 0;
    if (texture && GetDDrawHardware().TakeFailure(DDrawCall::CreateTexture, &result))
    {
        LogDDrawCall(DDrawCall::CreateSurface, result, nullptr, request.caps);
        return result;
    }
    if (FailsAsQueued(DDrawCall::CreateSurface, &result))
    {
        return result;
    }
    DirectDrawSurfaceObject* made = nullptr;
    if (outer != nullptr)
    {
        result = CLASS_E_NOAGGREGATION;
    }
    else if (request.width < 0 || request.height < 0)
    {
        // Sizes past 2^31 read as negative: far too big either way.
        result = DDERR_INVALIDPARAMS;
    }
    else
    {
        // Passing mDevice shares ownership, which lets the surface outlive this object.
        result = DirectDrawSurfaceObject::Create(mDevice, request, &made);
    }
    // made stays null when nothing was created, so the caller's output keeps the null set earlier.
    // Each CreateSurface form passes just one of the two outputs.
    if (made != nullptr)
    {
        if (surface != nullptr)
        {
            *surface = made->AsSurface();
        }
        if (surface7 != nullptr)
        {
            *surface7 = made->AsSurface7();
        }
    }
    LogDDrawCall(DDrawCall::CreateSurface, result, made != nullptr ? made->AsSurface() : nullptr,
                 request.caps);
    return result;
}

HRESULT DirectDrawObject::CreateClipper(DWORD flags, IDirectDrawClipper** clipper, IUnknown* outer)
{
    if (clipper == nullptr)
    {
        return DDERR_INVALIDPARAMS;
    }
    *clipper = nullptr;
    HRESULT result = DD_OK;
    if (FailsAsQueued(DDrawCall::CreateClipper, &result))
    {
        return result;
    }
    if (outer != nullptr)
    {
        result = CLASS_E_NOAGGREGATION;
    }
    else if (flags != 0)
    {
        result = DDERR_INVALIDPARAMS;
    }
    else
    {
        *clipper = DirectDrawClipperObject::Create();
    }
    LogDDrawCall(DDrawCall::CreateClipper, result);
    return result;
}

HRESULT DirectDrawObject::CreatePalette(DWORD flags, LPPALETTEENTRY entries, IDirectDrawPalette** palette,
                                        IUnknown* outer)
{
    if (palette == nullptr)
    {
        return DDERR_INVALIDPARAMS;
    }
    *palette = nullptr;
    HRESULT result = DD_OK;
    if (FailsAsQueued(DDrawCall::CreatePalette, &result))
    {
        return result;
    }
    // The order decides the answer: flags without DDPCAPS_8BIT give DDERR_UNSUPPORTED even when
    // entries is null.
    if (outer != nullptr)
    {
        result = CLASS_E_NOAGGREGATION;
    }
    else if ((flags & DDPCAPS_8BIT) == 0)
    {
        // Only 256-colour palettes exist here.
        result = DDERR_UNSUPPORTED;
    }
    else if (entries == nullptr)
    {
        result = DDERR_INVALIDPARAMS;
    }
    else
    {
        *palette = DirectDrawPaletteObject::Create(entries, (flags & DDPCAPS_ALPHA) != 0);
    }
    LogDDrawCall(DDrawCall::CreatePalette, result, nullptr, flags);
    return result;
}

HRESULT DirectDrawObject::GetMonitorFrequency(LPDWORD frequency)
{
    if (frequency == nullptr)
    {
        return DDERR_INVALIDPARAMS;
    }
    HRESULT result = DD_OK;
    // A queued failure leaves the caller's value untouched. A frequency of 0, meaning unknown,
    // still comes back with DD_OK.
    if (FailsAsQueued(DDrawCall::GetMonitorFrequency, &result))
    {
        return result;
    }
    *frequency = GetDDrawHardware().GetMonitorFrequency();
    LogDDrawCall(DDrawCall::GetMonitorFrequency, result);
    return result;
}

HRESULT DirectDrawObject::GetScanLine(LPDWORD scanLine)
{
    if (scanLine == nullptr)
    {
        return DDERR_INVALIDPARAMS;
    }
    HRESULT result = DD_OK;
    if (FailsAsQueued(DDrawCall::GetScanLine, &result))
    {
        return result;
    }
    *scanLine = 0;
    // The line is set to 0 first, so the caller and the log get a defined value even if the read
    // fails without writing one. The log carries the line in its flags field.
    result = GetDDrawHardware().ReadScanLine(scanLine);
    LogDDrawCall(DDrawCall::GetScanLine, result, nullptr, *scanLine);
    return result;
}

HRESULT DirectDrawObject::WaitForVerticalBlank(DWORD flags, HANDLE)
{
    HRESULT result = DD_OK;
    if (FailsAsQueued(DDrawCall::WaitForVerticalBlank, &result))
    {
        return result;
    }
    // The flags are only logged and the event handle is ignored; neither affects the answer.
    result = GetDDrawHardware().WaitVerticalBlank();
    LogDDrawCall(DDrawCall::WaitForVerticalBlank, result, nullptr, flags);
    return result;
}

HRESULT DirectDrawObject::FlipToGDISurface()
{
    HRESULT result = DD_OK;
    if (FailsAsQueued(DDrawCall::FlipToGDISurface, &result))
    {
        return result;
    }
    bool shown = false;
    {
        const std::lock_guard<std::mutex> guard(GetSurfaceMemoryLock());
        // Without exclusive mode or a primary there is nothing to switch, and the call still
        // returns DD_OK. Whether the primary is the one on screen is settled under the lock, then
        // NoteChanged runs after its release.
        if (mDevice->mExclusive && mDevice->mPrimary != nullptr)
        {
            mDevice->mPrimary->ShowGDISurfaceLocked();
            shown = GetVirtualScreen().IsPrimaryLocked(mDevice->mPrimary);
        }
    }
    LogDDrawCall(DDrawCall::FlipToGDISurface, result);
    if (shown)
    {
        GetVirtualScreen().NoteChanged();
    }
    return result;
}

HRESULT DirectDrawObject::GetAvailableVidMem(DDSCAPS2* caps, LPDWORD total, LPDWORD free)
{
    if (caps == nullptr)
    {
        return DDERR_INVALIDPARAMS;
    }
    HRESULT result = DD_OK;
    if (FailsAsQueued(DDrawCall::GetAvailableVidMem, &result))
    {
        return result;
    }
    // caps must not be null, but its contents do not narrow the figures: the totals cover the
    // whole budget. Either output may be null when the caller wants only the other.
    DDrawHardware& hardware = GetDDrawHardware();
    if (total != nullptr)
    {
        *total = hardware.GetVideoMemoryTotal();
    }
    if (free != nullptr)
    {
        *free = hardware.GetVideoMemoryFree();
    }
    LogDDrawCall(DDrawCall::GetAvailableVidMem, result);
    return result;
}

HRESULT DirectDrawObject::GetDeviceIdentifier(LPDDDEVICEIDENTIFIER2 identifier, DWORD /*flags*/)
{
    if (identifier == nullptr)
    {
        return DDERR_INVALIDPARAMS;
    }
    HRESULT result = DD_OK;
    // A queued failure returns before the identifier is written, so the caller's structure keeps
    // its old contents.
    if (FailsAsQueued(DDrawCall::GetDeviceIdentifier, &result))
    {
        return result;
    }
    *identifier = GetDDrawHardware().GetDeviceIdentifier();
    LogDDrawCall(DDrawCall::GetDeviceIdentifier, result);
    return result;
}

} // namespace Platform
