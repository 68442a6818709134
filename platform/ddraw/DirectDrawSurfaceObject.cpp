#include "platform/ddraw/DirectDrawSurfaceObject.h"

#include <cstring>
#include <new>
#include <vector>

#include "platform/ddraw/DirectDrawClipperObject.h"
#include "platform/ddraw/DirectDrawDevice.h"
#include "platform/ddraw/DirectDrawPaletteObject.h"
#include "platform/ddraw/FullScreenWindow.h"
#include "platform/ddraw/PixelFormats.h"
#include "platform/ddraw/SurfaceBlit.h"
#include "platform/ddraw/SurfaceMemoryLock.h"
#include "platform/ddraw/VirtualScreen.h"
#include "platform/gdi/DeviceContext.h"

namespace Platform
{

namespace
{

constexpr int kMaxSide = 16384;
constexpr size_t kMaxBytes = size_t(1) << 30;

bool IsValidSize(DWORD size, DWORD designSize, size_t actualSize)
{
    return size == designSize || size == actualSize;
}

bool IsInside(const RECT& rect, int width, int height)
{
    return rect.left >= 0 && rect.top >= 0 && rect.right <= width && rect.bottom <= height &&
           rect.left <= rect.right && rect.top <= rect.bottom;
}

RECT Intersect(const RECT& a, const RECT& b)
{
    RECT r;
    r.left = a.left > b.left ? a.left : b.left;
    r.top = a.top > b.top ? a.top : b.top;
    r.right = a.right < b.right ? a.right : b.right;
    r.bottom = a.bottom < b.bottom ? a.bottom : b.bottom;
    if (r.right < r.left)
    {
        r.right = r.left;
    }
    if (r.bottom < r.top)
    {
        r.bottom = r.top;
    }
    return r;
}

// The old description is the new one without its last word and with one caps
// word instead of four.
void CopyToOldDesc(const DDSURFACEDESC2& from, DDSURFACEDESC* to)
{
    const DWORD size = to->dwSize;
    memset(to, 0, sizeof(DDSURFACEDESC));
    to->dwSize = size;
    to->dwFlags = from.dwFlags;
    to->dwHeight = from.dwHeight;
    to->dwWidth = from.dwWidth;
    to->lPitch = from.lPitch;
    to->dwBackBufferCount = from.dwBackBufferCount;
    to->dwMipMapCount = from.dwMipMapCount;
    to->dwAlphaBitDepth = from.dwAlphaBitDepth;
    to->lpSurface = from.lpSurface;
    to->ddckCKSrcBlt = from.ddckCKSrcBlt;
    to->ddpfPixelFormat = from.ddpfPixelFormat;
    to->ddsCaps.dwCaps = from.ddsCaps.dwCaps;
}

// The new one is held before the old one is let go, so setting the same one
// again cannot free it; the old one is let go outside the lock.
template <typename Object> void Replace(Object*& slot, Object* ours)
{
    if (ours != nullptr)
    {
        ours->AddRef();
    }
    Object* previous = nullptr;
    {
        const std::lock_guard<std::mutex> guard(GetSurfaceMemoryLock());
        previous = slot;
        slot = ours;
    }
    if (previous != nullptr)
    {
        previous->Release();
    }
}

} // namespace

HRESULT DirectDrawSurfaceObject::Create(const std::shared_ptr<DirectDrawDevice>& device,
                                        const SurfaceRequest& request, DirectDrawSurfaceObject** surface)
{
    *surface = nullptr;
    DDrawHardware& hardware = GetDDrawHardware();
    const DWORD asked = (request.flags & DDSD_CAPS) != 0 ? request.caps : 0;
    const DWORD keep = asked & (DDSCAPS_3DDEVICE | DDSCAPS_TEXTURE);

    if ((asked & DDSCAPS_PRIMARYSURFACE) != 0)
    {
        if ((request.flags & (DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT)) != 0)
        {
            return DDERR_INVALIDPARAMS;
        }
        const bool chain = (asked & DDSCAPS_FLIP) != 0;
        if (chain && ((asked & DDSCAPS_COMPLEX) == 0 || (request.flags & DDSD_BACKBUFFERCOUNT) == 0))
        {
            return DDERR_INVALIDCAPS;
        }
        if (chain && request.backBufferCount != 1)
        {
            return DDERR_INVALIDPARAMS;
        }

        SurfaceRequest sized = request;
        hardware.GetDesktopSize(&sized.width, &sized.height);
        sized.format = hardware.GetDesktopFormat();
        bool windowed = false;
        {
            const std::lock_guard<std::mutex> guard(GetSurfaceMemoryLock());
            if (!device->mLevelSet)
            {
                return DDERR_NOCOOPERATIVELEVELSET;
            }
            if (device->mPrimary != nullptr)
            {
                return DDERR_PRIMARYSURFACEALREADYEXISTS;
            }
            if (chain && !device->mExclusive)
            {
                return DDERR_NOEXCLUSIVEMODE;
            }
            if (device->mExclusive && device->mModeSet)
            {
                sized.width = device->mModeWidth;
                sized.height = device->mModeHeight;
                sized.format = device->mModeFormat;
            }
            windowed = !device->mExclusive;
        }

        const DWORD memory = DDSCAPS_VIDEOMEMORY | DDSCAPS_LOCALVIDMEM;
        const DWORD chainCaps = chain ? DDSCAPS_FLIP | DDSCAPS_COMPLEX : 0;
        DirectDrawSurfaceObject* front = nullptr;
        HRESULT result = Make(device, sized,
                              DDSCAPS_PRIMARYSURFACE | DDSCAPS_VISIBLE | memory | chainCaps |
                                  (chain ? DDSCAPS_FRONTBUFFER : 0) | keep,
                              &front);
        if (FAILED(result))
        {
            return result;
        }
        if (chain)
        {
            DirectDrawSurfaceObject* back = nullptr;
            result = Make(device, sized, DDSCAPS_BACKBUFFER | memory | chainCaps | keep, &back);
            if (FAILED(result))
            {
                front->Release();
                return result;
            }
            const std::lock_guard<std::mutex> guard(GetSurfaceMemoryLock());
            front->mBackBuffer = back;
            back->mFrontBuffer = front;
        }
        {
            const std::lock_guard<std::mutex> guard(GetSurfaceMemoryLock());
            if (device->mPrimary != nullptr)
            {
                result = DDERR_PRIMARYSURFACEALREADYEXISTS;
            }
            else
            {
                device->mPrimary = front;
                GetVirtualScreen().SetPrimaryLocked(front);
            }
        }
        if (FAILED(result))
        {
            front->Release();
            return result;
        }
        if (windowed)
        {
            GetFullScreenWindow().WindowedPrimaryMade();
        }
        *surface = front;
        return DD_OK;
    }

    if ((asked & (DDSCAPS_FLIP | DDSCAPS_BACKBUFFER | DDSCAPS_FRONTBUFFER)) != 0 ||
        (asked & (DDSCAPS_SYSTEMMEMORY | DDSCAPS_VIDEOMEMORY)) ==
            (DDSCAPS_SYSTEMMEMORY | DDSCAPS_VIDEOMEMORY))
    {
        return DDERR_INVALIDCAPS;
    }
    if ((request.flags & (DDSD_WIDTH | DDSD_HEIGHT)) != (DDSD_WIDTH | DDSD_HEIGHT))
    {
        return DDERR_INVALIDPARAMS;
    }
    SurfaceRequest sized = request;
    if ((request.flags & DDSD_PIXELFORMAT) != 0)
    {
        // Textures come only in the formats the 3D device offers.
        if (!IsSupportedFormat(request.format) ||
            ((asked & DDSCAPS_TEXTURE) != 0 && !hardware.IsTextureFormatOffered(request.format)))
        {
            return DDERR_INVALIDPIXELFORMAT;
        }
    }
    else
    {
        sized.format = hardware.GetDesktopFormat();
        const std::lock_guard<std::mutex> guard(GetSurfaceMemoryLock());
        if (device->mExclusive && device->mModeSet)
        {
            sized.format = device->mModeFormat;
        }
    }
    DWORD caps = (asked & ~(DDSCAPS_SYSTEMMEMORY | DDSCAPS_VIDEOMEMORY | DDSCAPS_LOCALVIDMEM)) |
                 ((asked & (DDSCAPS_TEXTURE | DDSCAPS_3DDEVICE)) == 0 ? DDSCAPS_OFFSCREENPLAIN : 0);
    if ((asked & DDSCAPS_SYSTEMMEMORY) != 0 || (request.caps2 & DDSCAPS2_TEXTUREMANAGE) != 0 ||
        (request.caps2 & DDSCAPS2_D3DTEXTUREMANAGE) != 0)
    {
        return Make(device, sized, caps | DDSCAPS_SYSTEMMEMORY, surface);
    }
    const HRESULT result = Make(device, sized, caps | DDSCAPS_VIDEOMEMORY | DDSCAPS_LOCALVIDMEM, surface);
    if (result == DDERR_OUTOFVIDEOMEMORY && (asked & DDSCAPS_VIDEOMEMORY) == 0)
    {
        // Memory not named: system memory when video memory is full.
        return Make(device, sized, caps | DDSCAPS_SYSTEMMEMORY, surface);
    }
    return result;
}

HRESULT DirectDrawSurfaceObject::Make(const std::shared_ptr<DirectDrawDevice>& device,
                                      const SurfaceRequest& request, DWORD caps,
                                      DirectDrawSurfaceObject** surface)
{
    if (request.width <= 0 || request.height <= 0)
    {
        return DDERR_INVALIDPARAMS;
    }
    if (request.width > kMaxSide || request.height > kMaxSide)
    {
        return DDERR_TOOBIGSIZE;
    }
    const int bytes = BytesPerPixel(request.format);
    const int pitch = (request.width * bytes + 3) & ~3;
    const size_t size = static_cast<size_t>(pitch) * static_cast<size_t>(request.height);
    if (size > kMaxBytes)
    {
        return DDERR_TOOBIGSIZE;
    }
    const DWORD videoBytes = (caps & DDSCAPS_VIDEOMEMORY) != 0 ? static_cast<DWORD>(size) : 0;
    if (videoBytes != 0 && !GetDDrawHardware().AllocateVideoMemory(videoBytes))
    {
        return DDERR_OUTOFVIDEOMEMORY;
    }
    DirectDrawSurfaceObject* const made =
        new (std::nothrow) DirectDrawSurfaceObject(device, request, caps, pitch, videoBytes);
    if (made == nullptr)
    {
        GetDDrawHardware().FreeVideoMemory(videoBytes);
        return DDERR_OUTOFMEMORY;
    }
    made->mMemory = AllocateSurfaceMemory(size);
    if (made->mMemory == nullptr)
    {
        made->Release();
        return DDERR_OUTOFMEMORY;
    }
    *surface = made;
    return DD_OK;
}

DirectDrawSurfaceObject::DirectDrawSurfaceObject(const std::shared_ptr<DirectDrawDevice>& device,
                                                 const SurfaceRequest& request, DWORD caps, int pitch,
                                                 DWORD videoBytes)
    : mRefCount(1), mDevice(device), mWidth(request.width), mHeight(request.height), mPitch(pitch),
      mFormat(request.format), mCaps(caps), mCaps2(request.caps2), mVideoBytes(videoBytes), mMemory(),
      mBackBuffer(nullptr), mFrontBuffer(nullptr), mFlipped(false),
      mHasSourceKey((request.flags & DDSD_CKSRCBLT) != 0), mSourceKey(request.sourceKey), mLocked(false),
      mDCOut(false), mDC(nullptr), mClipper(nullptr), mPalette(nullptr)
{
    GetDDrawHardware().CountSurface(1);
}

DirectDrawSurfaceObject::~DirectDrawSurfaceObject()
{
    DirectDrawSurfaceObject* back = nullptr;
    DirectDrawClipperObject* clipper = nullptr;
    DirectDrawPaletteObject* palette = nullptr;
    HDC dc = nullptr;
    {
        const std::lock_guard<std::mutex> guard(GetSurfaceMemoryLock());
        if (mDevice->mPrimary == this)
        {
            mDevice->mPrimary = nullptr;
        }
        GetVirtualScreen().ClearPrimaryLocked(this);
        if (mBackBuffer != nullptr)
        {
            mBackBuffer->mFrontBuffer = nullptr;
        }
        if (mFrontBuffer != nullptr)
        {
            mFrontBuffer->mBackBuffer = nullptr;
        }
        back = mBackBuffer;
        clipper = mClipper;
        palette = mPalette;
        dc = mDC;
    }
    // A context left open would draw into freed memory.
    if (dc != nullptr)
    {
        DeleteSurfaceDC(dc);
    }
    if (back != nullptr)
    {
        back->Release();
    }
    if (clipper != nullptr)
    {
        clipper->Release();
    }
    if (palette != nullptr)
    {
        palette->Release();
    }
    GetDDrawHardware().FreeVideoMemory(mVideoBytes);
    GetDDrawHardware().CountSurface(-1);
}

DirectDrawSurfaceObject* DirectDrawSurfaceObject::FromInterface(IDirectDrawSurface* surface)
{
    return dynamic_cast<DirectDrawSurfaceObject*>(surface);
}

DirectDrawSurfaceObject* DirectDrawSurfaceObject::FromInterface(IDirectDrawSurface7* surface)
{
    return dynamic_cast<DirectDrawSurfaceObject*>(surface);
}

IDirectDrawSurface* DirectDrawSurfaceObject::AsSurface()
{
    return this;
}

IDirectDrawSurface7* DirectDrawSurfaceObject::AsSurface7()
{
    return this;
}

HRESULT DirectDrawSurfaceObject::QueryInterface(REFIID iid, void** object)
{
    if (object == nullptr)
    {
        return E_POINTER;
    }
    *object = nullptr;
    HRESULT result = S_OK;
    if (GetDDrawHardware().TakeFailure(DDrawCall::QueryInterface, &result))
    {
        Log(DDrawCall::QueryInterface, result);
        return result;
    }
    if (iid == IID_IDirectDrawSurface)
    {
        *object = AsSurface();
    }
    else if (iid == IID_IDirectDrawSurface7 || iid == IID_IUnknown)
    {
        *object = AsSurface7();
    }
    else
    {
        result = E_NOINTERFACE;
    }
    if (SUCCEEDED(result))
    {
        AddRef();
    }
    Log(DDrawCall::QueryInterface, result);
    return result;
}

ULONG DirectDrawSurfaceObject::AddRef()
{
    return ++mRefCount;
}

ULONG DirectDrawSurfaceObject::Release()
{
    const ULONG left = --mRefCount;
    if (left == 0)
    {
        delete this;
    }
    return left;
}

HRESULT DirectDrawSurfaceObject::Blt(LPRECT destRect, IDirectDrawSurface7* source, LPRECT sourceRect,
                                     DWORD flags, DDBLTFX* effects)
{
    return BltFrom(destRect, FromInterface(source), source != nullptr, sourceRect, flags, effects);
}

HRESULT DirectDrawSurfaceObject::Blt(LPRECT destRect, IDirectDrawSurface* source, LPRECT sourceRect,
                                     DWORD flags, DDBLTFX* effects)
{
    return BltFrom(destRect, FromInterface(source), source != nullptr, sourceRect, flags, effects);
}

HRESULT DirectDrawSurfaceObject::BltFrom(LPRECT destRect, DirectDrawSurfaceObject* source, bool sourceGiven,
                                         LPRECT sourceRect, DWORD flags, const DDBLTFX* effects)
{
    const RECT dest = WholeOr(destRect);
    const RECT from = source != nullptr ? source->WholeOr(sourceRect) : RECT{0, 0, 0, 0};
    IDirectDrawSurface* const sourceFace = source != nullptr ? source->AsSurface() : nullptr;
    HRESULT result = DD_OK;
    bool shown = false;
    if (!GetDDrawHardware().TakeFailure(DDrawCall::Blt, &result))
    {
        if (sourceGiven && source == nullptr)
        {
            result = DDERR_INVALIDPARAMS;
        }
        else
        {
            const std::lock_guard<std::mutex> guard(GetSurfaceMemoryLock());
            result = BltLocked(dest, source, from, flags, effects, &shown);
        }
    }
    Log(DDrawCall::Blt, result, &dest, sourceFace, &from, flags);
    if (shown)
    {
        GetVirtualScreen().NoteChanged();
    }
    return result;
}

HRESULT DirectDrawSurfaceObject::BltLocked(const RECT& dest, DirectDrawSurfaceObject* source,
                                           const RECT& from, DWORD flags, const DDBLTFX* effects, bool* shown)
{
    const bool fill = (flags & DDBLT_COLORFILL) != 0;
    const bool needsEffects = fill || (flags & (DDBLT_DDFX | DDBLT_KEYSRCOVERRIDE)) != 0;
    if (needsEffects && (effects == nullptr || effects->dwSize != sizeof(DDBLTFX)))
    {
        return DDERR_INVALIDPARAMS;
    }
    if (!fill && source == nullptr)
    {
        return DDERR_INVALIDPARAMS;
    }
    if (mLocked || (!fill && source->mLocked))
    {
        return DDERR_SURFACEBUSY;
    }
    // Callers' rectangles may hold anything: differences in 64 bits.
    const int64_t destWidth = int64_t(dest.right) - dest.left;
    const int64_t destHeight = int64_t(dest.bottom) - dest.top;
    const int64_t sourceWidth = fill ? 1 : int64_t(from.right) - from.left;
    const int64_t sourceHeight = fill ? 1 : int64_t(from.bottom) - from.top;
    if (destWidth < 0 || destHeight < 0 || sourceWidth < 0 || sourceHeight < 0)
    {
        return DDERR_INVALIDRECT;
    }
    // An empty rectangle copies nothing, and that is no failure.
    if (destWidth == 0 || destHeight == 0 || sourceWidth == 0 || sourceHeight == 0)
    {
        return DD_OK;
    }
    if (!fill)
    {
        if (BytesPerPixel(source->mFormat) != BytesPerPixel(mFormat))
        {
            return DDERR_INVALIDPIXELFORMAT;
        }
        // Reading past the source is refused outright: nothing is written.
        if (!IsInside(from, source->mWidth, source->mHeight))
        {
            return DDERR_INVALIDRECT;
        }
    }
    RECT clip = dest;
    if (mClipper != nullptr)
    {
        clip = Intersect(dest, RECT{0, 0, mWidth, mHeight});
    }
    else if (!IsInside(dest, mWidth, mHeight))
    {
        return DDERR_INVALIDRECT;
    }

    const BltSurface target = GetPixelsLocked();
    if (fill)
    {
        FillPixels(target, clip, effects->dwFillColor);
        *shown = IsShownLocked();
        return DD_OK;
    }

    BltRequest request = {};
    request.dest = dest;
    request.source = from;
    request.clip = clip;
    if ((flags & DDBLT_DDFX) != 0)
    {
        request.mirrorLeftRight = (effects->dwDDFX & DDBLTFX_MIRRORLEFTRIGHT) != 0;
        request.mirrorUpDown = (effects->dwDDFX & DDBLTFX_MIRRORUPDOWN) != 0;
    }
    if ((flags & DDBLT_KEYSRCOVERRIDE) != 0)
    {
        request.useKey = true;
        request.keyLow = effects->ddckSrcColorkey.dwColorSpaceLowValue;
        request.keyHigh = effects->ddckSrcColorkey.dwColorSpaceHighValue;
    }
    else if ((flags & DDBLT_KEYSRC) != 0)
    {
        if (!source->mHasSourceKey)
        {
            return DDERR_NOCOLORKEY;
        }
        request.useKey = true;
        request.keyLow = source->mSourceKey.dwColorSpaceLowValue;
        request.keyHigh = source->mSourceKey.dwColorSpaceHighValue;
    }
    request.keyMask = ColorBitsMask(source->mFormat);

    BltSurface pixels = source->GetPixelsLocked();
    std::vector<uint8_t> copy;
    if (source == this)
    {
        // Within one surface the rectangles may overlap: read from a copy.
        const size_t rowBytes = static_cast<size_t>(sourceWidth) * static_cast<size_t>(pixels.bytesPerPixel);
        copy.resize(rowBytes * static_cast<size_t>(sourceHeight));
        // Inside the source by now, so the sizes fit an int.
        const int width = static_cast<int>(sourceWidth);
        const int height = static_cast<int>(sourceHeight);
        for (int y = 0; y < height; ++y)
        {
            memcpy(&copy[static_cast<size_t>(y) * rowBytes],
                   pixels.pixels + static_cast<size_t>(from.top + y) * static_cast<size_t>(pixels.pitch) +
                       static_cast<size_t>(from.left) * static_cast<size_t>(pixels.bytesPerPixel),
                   rowBytes);
        }
        pixels = {copy.data(), static_cast<int>(rowBytes), width, height, pixels.bytesPerPixel};
        request.source = {0, 0, width, height};
    }
    BltPixels(target, pixels, request);
    *shown = IsShownLocked();
    return DD_OK;
}

HRESULT DirectDrawSurfaceObject::Flip(IDirectDrawSurface7* target, DWORD flags)
{
    if (target != nullptr && FromInterface(target) != mBackBuffer)
    {
        return DDERR_INVALIDPARAMS;
    }
    return FlipChain(flags);
}

HRESULT DirectDrawSurfaceObject::Flip(IDirectDrawSurface* target, DWORD flags)
{
    if (target != nullptr && FromInterface(target) != mBackBuffer)
    {
        return DDERR_INVALIDPARAMS;
    }
    return FlipChain(flags);
}

HRESULT DirectDrawSurfaceObject::FlipChain(DWORD flags)
{
    HRESULT result = DD_OK;
    bool shown = false;
    if (!GetDDrawHardware().TakeFailure(DDrawCall::Flip, &result))
    {
        const std::lock_guard<std::mutex> guard(GetSurfaceMemoryLock());
        if (mBackBuffer == nullptr)
        {
            result = DDERR_NOTFLIPPABLE;
        }
        else if (!mDevice->mExclusive)
        {
            result = DDERR_NOEXCLUSIVEMODE;
        }
        else if (mLocked || mBackBuffer->mLocked)
        {
            result = DDERR_SURFACEBUSY;
        }
        else
        {
            mMemory.swap(mBackBuffer->mMemory);
            mFlipped = !mFlipped;
            shown = IsShownLocked();
        }
    }
    Log(DDrawCall::Flip, result, nullptr, nullptr, nullptr, flags);
    if (shown)
    {
        GetVirtualScreen().NoteChanged();
    }
    return result;
}

void DirectDrawSurfaceObject::ShowGDISurfaceLocked()
{
    if (mBackBuffer != nullptr && mFlipped && !mLocked && !mBackBuffer->mLocked)
    {
        mMemory.swap(mBackBuffer->mMemory);
        mFlipped = false;
    }
}

HRESULT DirectDrawSurfaceObject::GetAttachedSurface(DDSCAPS2* caps, IDirectDrawSurface7** attached)
{
    if (caps == nullptr || attached == nullptr)
    {
        return DDERR_INVALIDPARAMS;
    }
    DirectDrawSurfaceObject* back = nullptr;
    const HRESULT result = GetBackBuffer(caps->dwCaps, &back);
    *attached = back != nullptr ? back->AsSurface7() : nullptr;
    return result;
}

HRESULT DirectDrawSurfaceObject::GetAttachedSurface(DDSCAPS* caps, IDirectDrawSurface** attached)
{
    if (caps == nullptr || attached == nullptr)
    {
        return DDERR_INVALIDPARAMS;
    }
    DirectDrawSurfaceObject* back = nullptr;
    const HRESULT result = GetBackBuffer(caps->dwCaps, &back);
    *attached = back != nullptr ? back->AsSurface() : nullptr;
    return result;
}

HRESULT DirectDrawSurfaceObject::GetBackBuffer(DWORD caps, DirectDrawSurfaceObject** attached)
{
    HRESULT result = DD_OK;
    if (!GetDDrawHardware().TakeFailure(DDrawCall::GetAttachedSurface, &result))
    {
        const std::lock_guard<std::mutex> guard(GetSurfaceMemoryLock());
        if ((caps & DDSCAPS_BACKBUFFER) == 0 || mBackBuffer == nullptr)
        {
            result = DDERR_NOTFOUND;
        }
        else
        {
            mBackBuffer->AddRef();
            *attached = mBackBuffer;
        }
    }
    Log(DDrawCall::GetAttachedSurface, result);
    return result;
}

HRESULT DirectDrawSurfaceObject::GetSurfaceDesc(DDSURFACEDESC2* desc)
{
    if (desc == nullptr || !IsValidSize(desc->dwSize, DDSURFACEDESC2_DESIGN_SIZE, sizeof(DDSURFACEDESC2)))
    {
        return DDERR_INVALIDPARAMS;
    }
    return Describe(desc);
}

HRESULT DirectDrawSurfaceObject::GetSurfaceDesc(DDSURFACEDESC* desc)
{
    if (desc == nullptr || !IsValidSize(desc->dwSize, DDSURFACEDESC_DESIGN_SIZE, sizeof(DDSURFACEDESC)))
    {
        return DDERR_INVALIDPARAMS;
    }
    DDSURFACEDESC2 full = {};
    const HRESULT result = Describe(&full);
    if (SUCCEEDED(result))
    {
        CopyToOldDesc(full, desc);
    }
    return result;
}

HRESULT DirectDrawSurfaceObject::Describe(DDSURFACEDESC2* desc)
{
    HRESULT result = DD_OK;
    if (!GetDDrawHardware().TakeFailure(DDrawCall::GetSurfaceDesc, &result))
    {
        const DWORD size = desc->dwSize;
        memset(desc, 0, sizeof(DDSURFACEDESC2));
        desc->dwSize = size;
        desc->dwFlags = DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH | DDSD_PITCH | DDSD_PIXELFORMAT;
        desc->dwHeight = static_cast<DWORD>(mHeight);
        desc->dwWidth = static_cast<DWORD>(mWidth);
        desc->lPitch = mPitch;
        desc->ddpfPixelFormat = mFormat;
        desc->ddsCaps.dwCaps = mCaps;
        desc->ddsCaps.dwCaps2 = mCaps2;
        const std::lock_guard<std::mutex> guard(GetSurfaceMemoryLock());
        if (mBackBuffer != nullptr)
        {
            desc->dwFlags |= DDSD_BACKBUFFERCOUNT;
            desc->dwBackBufferCount = 1;
        }
        if (mHasSourceKey)
        {
            desc->dwFlags |= DDSD_CKSRCBLT;
            desc->ddckCKSrcBlt = mSourceKey;
        }
    }
    Log(DDrawCall::GetSurfaceDesc, result);
    return result;
}

HRESULT DirectDrawSurfaceObject::Lock(LPRECT rect, DDSURFACEDESC2* desc, DWORD flags, HANDLE)
{
    if (desc == nullptr || !IsValidSize(desc->dwSize, DDSURFACEDESC2_DESIGN_SIZE, sizeof(DDSURFACEDESC2)))
    {
        return DDERR_INVALIDPARAMS;
    }
    return LockMemory(rect, flags, desc);
}

HRESULT DirectDrawSurfaceObject::Lock(LPRECT rect, DDSURFACEDESC* desc, DWORD flags, HANDLE)
{
    if (desc == nullptr || !IsValidSize(desc->dwSize, DDSURFACEDESC_DESIGN_SIZE, sizeof(DDSURFACEDESC)))
    {
        return DDERR_INVALIDPARAMS;
    }
    DDSURFACEDESC2 full = {};
    full.dwSize = sizeof(DDSURFACEDESC2);
    const HRESULT result = LockMemory(rect, flags, &full);
    if (SUCCEEDED(result))
    {
        CopyToOldDesc(full, desc);
    }
    return result;
}

HRESULT DirectDrawSurfaceObject::LockMemory(LPRECT rect, DWORD flags, DDSURFACEDESC2* desc)
{
    const RECT area = WholeOr(rect);
    HRESULT result = DD_OK;
    if (!GetDDrawHardware().TakeFailure(DDrawCall::Lock, &result))
    {
        const std::lock_guard<std::mutex> guard(GetSurfaceMemoryLock());
        if (!IsInside(area, mWidth, mHeight) || area.right == area.left || area.bottom == area.top)
        {
            result = DDERR_INVALIDRECT;
        }
        else if (mLocked)
        {
            result = DDERR_SURFACEBUSY;
        }
        else
        {
            mLocked = true;
            const DWORD size = desc->dwSize;
            memset(desc, 0, sizeof(DDSURFACEDESC2));
            desc->dwSize = size;
            desc->dwFlags =
                DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH | DDSD_PITCH | DDSD_PIXELFORMAT | DDSD_LPSURFACE;
            desc->dwHeight = static_cast<DWORD>(mHeight);
            desc->dwWidth = static_cast<DWORD>(mWidth);
            desc->lPitch = mPitch;
            desc->ddpfPixelFormat = mFormat;
            desc->ddsCaps.dwCaps = mCaps;
            desc->ddsCaps.dwCaps2 = mCaps2;
            desc->lpSurface = mMemory.get() + static_cast<size_t>(area.top) * static_cast<size_t>(mPitch) +
                              static_cast<size_t>(area.left) * static_cast<size_t>(BytesPerPixel(mFormat));
        }
    }
    Log(DDrawCall::Lock, result, &area, nullptr, nullptr, flags);
    return result;
}

HRESULT DirectDrawSurfaceObject::Unlock(LPRECT)
{
    return UnlockMemory();
}

HRESULT DirectDrawSurfaceObject::Unlock(LPVOID)
{
    return UnlockMemory();
}

HRESULT DirectDrawSurfaceObject::UnlockMemory()
{
    HRESULT result = DD_OK;
    bool shown = false;
    if (!GetDDrawHardware().TakeFailure(DDrawCall::Unlock, &result))
    {
        const std::lock_guard<std::mutex> guard(GetSurfaceMemoryLock());
        if (!mLocked || mDCOut)
        {
            result = DDERR_NOTLOCKED;
        }
        else
        {
            mLocked = false;
            shown = IsShownLocked();
        }
    }
    Log(DDrawCall::Unlock, result);
    if (shown)
    {
        GetVirtualScreen().NoteChanged();
    }
    return result;
}

HRESULT DirectDrawSurfaceObject::SetColorKey(DWORD flags, DDCOLORKEY* key)
{
    HRESULT result = DD_OK;
    if (!GetDDrawHardware().TakeFailure(DDrawCall::SetColorKey, &result))
    {
        if ((flags & DDCKEY_SRCBLT) == 0)
        {
            result = DDERR_INVALIDPARAMS;
        }
        else
        {
            const std::lock_guard<std::mutex> guard(GetSurfaceMemoryLock());
            mHasSourceKey = key != nullptr;
            if (key != nullptr)
            {
                mSourceKey = *key;
                if ((flags & DDCKEY_COLORSPACE) == 0)
                {
                    mSourceKey.dwColorSpaceHighValue = mSourceKey.dwColorSpaceLowValue;
                }
            }
        }
    }
    Log(DDrawCall::SetColorKey, result, nullptr, nullptr, nullptr, flags);
    return result;
}

HRESULT DirectDrawSurfaceObject::SetClipper(IDirectDrawClipper* clipper)
{
    DirectDrawClipperObject* const ours = DirectDrawClipperObject::FromInterface(clipper);
    HRESULT result = DD_OK;
    if (!GetDDrawHardware().TakeFailure(DDrawCall::SetClipper, &result))
    {
        if (clipper != nullptr && ours == nullptr)
        {
            result = DDERR_INVALIDOBJECT;
        }
        else
        {
            Replace(mClipper, ours);
        }
    }
    Log(DDrawCall::SetClipper, result);
    return result;
}

HRESULT DirectDrawSurfaceObject::SetPalette(IDirectDrawPalette* palette)
{
    DirectDrawPaletteObject* const ours = DirectDrawPaletteObject::FromInterface(palette);
    HRESULT result = DD_OK;
    if (!GetDDrawHardware().TakeFailure(DDrawCall::SetPalette, &result))
    {
        if (palette != nullptr && ours == nullptr)
        {
            result = DDERR_INVALIDOBJECT;
        }
        else if ((mFormat.dwFlags & DDPF_PALETTEINDEXED8) == 0)
        {
            result = DDERR_NOTPALETTIZED;
        }
        else
        {
            Replace(mPalette, ours);
        }
    }
    Log(DDrawCall::SetPalette, result);
    return result;
}

HRESULT DirectDrawSurfaceObject::GetDC(HDC* dc)
{
    if (dc == nullptr)
    {
        return DDERR_INVALIDPARAMS;
    }
    *dc = nullptr;
    HRESULT result = DD_OK;
    SurfaceDCBitmap bitmap = {};
    if (!GetDDrawHardware().TakeFailure(DDrawCall::GetDC, &result))
    {
        const std::lock_guard<std::mutex> guard(GetSurfaceMemoryLock());
        if (mDCOut)
        {
            result = DDERR_DCALREADYCREATED;
        }
        else if (mLocked)
        {
            result = DDERR_SURFACEBUSY;
        }
        else if (mFormat.dwRGBBitCount != 16 && mFormat.dwRGBBitCount != 32)
        {
            result = DDERR_CANTCREATEDC;
        }
        else
        {
            // The memory is locked for the context's whole life.
            mLocked = true;
            mDCOut = true;
            bitmap.pixels = mMemory.get();
            bitmap.pitch = mPitch;
            bitmap.width = mWidth;
            bitmap.height = mHeight;
            bitmap.bitCount = static_cast<int>(mFormat.dwRGBBitCount);
            bitmap.redMask = mFormat.dwRBitMask;
            bitmap.greenMask = mFormat.dwGBitMask;
            bitmap.blueMask = mFormat.dwBBitMask;
        }
    }
    if (SUCCEEDED(result))
    {
        HDC const made = CreateSurfaceDC(bitmap);
        const std::lock_guard<std::mutex> guard(GetSurfaceMemoryLock());
        if (made == nullptr)
        {
            mLocked = false;
            mDCOut = false;
            result = DDERR_CANTCREATEDC;
        }
        else
        {
            mDC = made;
            *dc = made;
        }
    }
    Log(DDrawCall::GetDC, result);
    return result;
}

HRESULT DirectDrawSurfaceObject::ReleaseDC(HDC dc)
{
    HRESULT result = DD_OK;
    bool shown = false;
    if (!GetDDrawHardware().TakeFailure(DDrawCall::ReleaseDC, &result))
    {
        {
            const std::lock_guard<std::mutex> guard(GetSurfaceMemoryLock());
            if (!mDCOut || dc == nullptr || dc != mDC)
            {
                result = DDERR_NODC;
            }
        }
        if (SUCCEEDED(result))
        {
            DeleteSurfaceDC(dc);
            const std::lock_guard<std::mutex> guard(GetSurfaceMemoryLock());
            mDC = nullptr;
            mDCOut = false;
            mLocked = false;
            shown = IsShownLocked();
        }
    }
    Log(DDrawCall::ReleaseDC, result);
    if (shown)
    {
        GetVirtualScreen().NoteChanged();
    }
    return result;
}

HRESULT DirectDrawSurfaceObject::IsLost()
{
    return DD_OK;
}

HRESULT DirectDrawSurfaceObject::Restore()
{
    HRESULT result = DD_OK;
    GetDDrawHardware().TakeFailure(DDrawCall::Restore, &result);
    Log(DDrawCall::Restore, result);
    return result;
}

bool DirectDrawSurfaceObject::IsBusyLocked() const
{
    return mLocked;
}

bool DirectDrawSurfaceObject::IsExclusiveLocked() const
{
    return mDevice->mExclusive;
}

HWND DirectDrawSurfaceObject::GetPresentWindowLocked() const
{
    if (mClipper != nullptr && mClipper->GetWindowLocked() != nullptr)
    {
        return mClipper->GetWindowLocked();
    }
    return mDevice->mWindow;
}

BltSurface DirectDrawSurfaceObject::GetPixelsLocked() const
{
    return {mMemory.get(), mPitch, mWidth, mHeight, BytesPerPixel(mFormat)};
}

const DDPIXELFORMAT& DirectDrawSurfaceObject::GetFormatLocked() const
{
    return mFormat;
}

DWORD DirectDrawSurfaceObject::GetCapsLocked() const
{
    return mCaps;
}

DirectDrawPaletteObject* DirectDrawSurfaceObject::GetPaletteLocked() const
{
    return mPalette;
}

RECT DirectDrawSurfaceObject::WholeOr(const RECT* rect) const
{
    return rect != nullptr ? *rect : RECT{0, 0, mWidth, mHeight};
}

bool DirectDrawSurfaceObject::IsShownLocked() const
{
    return GetVirtualScreen().IsPrimaryLocked(this);
}

void DirectDrawSurfaceObject::Log(DDrawCall call, HRESULT result, const RECT* dest,
                                  IDirectDrawSurface* source, const RECT* sourceRect, DWORD flags)
{
    DDrawCallRecord record = {};
    record.call = call;
    record.surface = AsSurface();
    record.source = source;
    if (dest != nullptr)
    {
        record.destRect = *dest;
    }
    if (sourceRect != nullptr)
    {
        record.sourceRect = *sourceRect;
    }
    record.flags = flags;
    record.result = result;
    GetDDrawHardware().Log(record);
}

} // namespace Platform
