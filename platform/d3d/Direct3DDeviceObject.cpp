/*
 * Holds the state of a 3D device and turns clear and draw calls into pixel work on the render
 * target. The setters only check and store what they are given; DrawPrimitive gathers the
 * viewport, the stage 0 texture and the states into one RasterState and hands it to RasterDraw,
 * while Clear hands cut rectangles to RasterFill. That state is shared between calls under the
 * surface memory lock, which is not recursive, so helpers ending in Locked expect it held and
 * CheckTarget expects it free. Drawing needs BeginScene first, clearing does not.
 */
#include "platform/d3d/Direct3DDeviceObject.h"

#include <algorithm>
#include <mutex>

#include "platform/d3d/DeviceCalls.h"
#include "platform/d3d/SoftRaster.h"
#include "platform/ddraw/DDrawHardware.h"
#include "platform/ddraw/DirectDrawPaletteObject.h"
#include "platform/ddraw/DirectDrawSurfaceObject.h"
#include "platform/ddraw/SurfaceBlit.h"
#include "platform/ddraw/SurfaceMemoryLock.h"
#include "platform/ddraw/VirtualScreen.h"

namespace Platform
{

namespace
{

// Replaces a held surface; the old one is given back by the caller, outside
// the surface memory lock.
DirectDrawSurfaceObject* Swap(DirectDrawSurfaceObject*& held, DirectDrawSurfaceObject* next)
{
    DirectDrawSurfaceObject* const old = held;
    // The new reference is taken before the caller drops the old one, so setting the surface that
    // is already held is harmless: a count of 1 goes to 2 here and back to 1 in ReleaseIfHeld.
    if (next != nullptr)
    {
        next->AddRef();
    }
    held = next;
    return old;
}

// Null is a normal input: a stage may have had no texture, or the call may have failed before
// anything was swapped out.
void ReleaseIfHeld(DirectDrawSurfaceObject* surface)
{
    if (surface != nullptr)
    {
        surface->AsSurface7()->Release();
    }
}

ColorSource ArgumentSource(DWORD argument)
{
    // The mask drops modifier bits, so a texture argument with a modifier still counts as the
    // texel. Anything that is not the texture, D3DTA_CURRENT included, is taken as the vertex
    // colour; in stage 0, the only one drawn, current and diffuse mean the same.
    return (argument & D3DTA_SELECTMASK) == D3DTA_TEXTURE ? ColorSource::Texel : ColorSource::Diffuse;
}

// Where a texture stage operation takes its result from. Operations beyond
// selecting and modulating are drawn as a modulation.
ColorSource OperationSource(DWORD operation, DWORD argument1, DWORD argument2)
{
    switch (operation)
    {
    case D3DTOP_DISABLE:
        return ColorSource::Diffuse;
    case D3DTOP_SELECTARG1:
        return ArgumentSource(argument1);
    case D3DTOP_SELECTARG2:
        return ArgumentSource(argument2);
    default:
        break;
    }
    const ColorSource a = ArgumentSource(argument1);
    const ColorSource b = ArgumentSource(argument2);
    // D3DTOP_MODULATE with D3DTA_TEXTURE and D3DTA_CURRENT gives Texel and Diffuse, hence Product.
    // With the same source on both sides the result is that source itself.
    return a == b ? a : ColorSource::Product;
}

// Gate for the types RasterDraw is given; point lists and separate line lists are among those
// DrawPrimitive turns away.
bool IsDrawnPrimitive(D3DPRIMITIVETYPE type)
{
    return type == D3DPT_TRIANGLELIST || type == D3DPT_TRIANGLESTRIP || type == D3DPT_TRIANGLEFAN ||
           type == D3DPT_LINESTRIP;
}

// Call with the surface memory lock held and finish using the result before letting go of it,
// since it carries a raw pixel pointer. The outcome of ClassifyTarget is not looked at because
// CheckTarget accepted the format before the surface became the target.
RasterTarget TargetOf(const DirectDrawSurfaceObject* surface)
{
    const BltSurface pixels = surface->GetPixelsLocked();
    RasterTarget target = {pixels.pixels, pixels.pitch, pixels.width, pixels.height, TargetKind::X8888};
    ClassifyTarget(surface->GetFormatLocked(), &target.kind);
    return target;
}

} // namespace

HRESULT Direct3DDeviceObject::CheckTarget(DirectDrawSurfaceObject* surface)
{
    TargetKind kind;
    // The lock is taken here, so a caller already holding it would deadlock; Create and
    // SetRenderTarget both call this before locking.
    const std::lock_guard<std::mutex> guard(GetSurfaceMemoryLock());
    // The capability is tested before the format, so a surface failing both reports
    // DDERR_INVALIDCAPS. The kind found below is dropped, as TargetOf works it out again for each
    // clear or draw.
    if ((surface->GetCapsLocked() & DDSCAPS_3DDEVICE) == 0)
    {
        return DDERR_INVALIDCAPS;
    }
    if (!ClassifyTarget(surface->GetFormatLocked(), &kind))
    {
        return DDERR_INVALIDPIXELFORMAT;
    }
    return DD_OK;
}

HRESULT Direct3DDeviceObject::Create(IDirect3D7* direct3D, DirectDrawSurfaceObject* target,
                                     IDirect3DDevice7** device)
{
    // All checks come before construction, so the constructor cannot fail on the target and
    // *device is written only on success.
    const HRESULT result = CheckTarget(target);
    if (FAILED(result))
    {
        return result;
    }
    *device = new Direct3DDeviceObject(direct3D, target);
    return D3D_OK;
}

Direct3DDeviceObject::Direct3DDeviceObject(IDirect3D7* direct3D, DirectDrawSurfaceObject* target)
    : mDirect3D(direct3D), mTarget(target)
{
    // Both pointers are raw, so these references are what keeps the objects alive; the destructor
    // gives back exactly these two and whatever textures are still set.
    mDirect3D->AddRef();
    mTarget->AddRef();
    SetDefaultStates();
    // Needed only for reading the target's size. The states above are filled without it because no
    // other caller can have the object yet.
    const std::lock_guard<std::mutex> guard(GetSurfaceMemoryLock());
    FullViewportLocked();
    GetDDrawHardware().CountDevice(1);
}

Direct3DDeviceObject::~Direct3DDeviceObject()
{
    // Textures stay referenced until replaced or until this point, so an application that never
    // clears its stages does not leak them.
    for (DirectDrawSurfaceObject* texture : mTextures)
    {
        ReleaseIfHeld(texture);
    }
    ReleaseIfHeld(mTarget);
    // Released after the surfaces, so the DirectDraw object that the Direct3D object holds is
    // still referenced while they go.
    mDirect3D->Release();
    GetDDrawHardware().CountDevice(-1);
}

// The arrays start zeroed, so a state not set here is 0; that is how
// D3DRENDERSTATE_ALPHABLENDENABLE begins as FALSE. Drawing reads just the shade mode, the cull
// mode and the three blending states; the others are kept so that GetRenderState can return them.
void Direct3DDeviceObject::SetDefaultStates()
{
    // What a fresh device starts with: no blending, counter-clockwise
    // triangles culled, Gouraud shading, point sampling, wrapping, the
    // texture modulated by the vertex colour and alpha from the texture.
    mRenderStates[D3DRENDERSTATE_TEXTUREPERSPECTIVE] = TRUE;
    mRenderStates[D3DRENDERSTATE_FILLMODE] = 3;
    mRenderStates[D3DRENDERSTATE_SHADEMODE] = D3DSHADE_GOURAUD;
    mRenderStates[D3DRENDERSTATE_ZWRITEENABLE] = TRUE;
    mRenderStates[D3DRENDERSTATE_LASTPIXEL] = TRUE;
    mRenderStates[D3DRENDERSTATE_SRCBLEND] = D3DBLEND_ONE;
    mRenderStates[D3DRENDERSTATE_DESTBLEND] = D3DBLEND_ZERO;
    mRenderStates[D3DRENDERSTATE_CULLMODE] = D3DCULL_CCW;
    mRenderStates[D3DRENDERSTATE_ZFUNC] = 4;
    mRenderStates[D3DRENDERSTATE_ALPHAFUNC] = 8;
    mRenderStates[D3DRENDERSTATE_CLIPPING] = TRUE;
    mRenderStates[D3DRENDERSTATE_LIGHTING] = TRUE;
    mRenderStates[D3DRENDERSTATE_COLORVERTEX] = TRUE;
    for (DWORD stage = 0; stage < kStageCount; ++stage)
    {
        DWORD* const states = mStageStates[stage];
        // Only stage 0 starts enabled. With the arguments below, OperationSource yields Product
        // for its colour and Texel for its alpha.
        states[D3DTSS_COLOROP] = stage == 0 ? D3DTOP_MODULATE : D3DTOP_DISABLE;
        states[D3DTSS_COLORARG1] = D3DTA_TEXTURE;
        states[D3DTSS_COLORARG2] = D3DTA_CURRENT;
        states[D3DTSS_ALPHAOP] = stage == 0 ? D3DTOP_SELECTARG1 : D3DTOP_DISABLE;
        states[D3DTSS_ALPHAARG1] = D3DTA_TEXTURE;
        states[D3DTSS_ALPHAARG2] = D3DTA_CURRENT;
        states[D3DTSS_TEXCOORDINDEX] = stage;
        // The combined mode and its U and V parts start equal, the same relation
        // SetTextureStageState restores when D3DTSS_ADDRESS is set.
        states[D3DTSS_ADDRESS] = D3DTADDRESS_WRAP;
        states[D3DTSS_ADDRESSU] = D3DTADDRESS_WRAP;
        states[D3DTSS_ADDRESSV] = D3DTADDRESS_WRAP;
        states[D3DTSS_MAGFILTER] = D3DTFG_POINT;
        states[D3DTSS_MINFILTER] = D3DTFN_POINT;
        states[D3DTSS_MIPFILTER] = D3DTFP_NONE;
    }
}

// Needs the surface memory lock and a valid mTarget. For a 640 by 480 target the viewport becomes
// origin 0, 0, size 640 by 480 and depth range 0 to 1.
void Direct3DDeviceObject::FullViewportLocked()
{
    const BltSurface pixels = mTarget->GetPixelsLocked();
    mViewport = {0, 0, static_cast<DWORD>(pixels.width), static_cast<DWORD>(pixels.height), 0.0f, 1.0f};
}

HRESULT Direct3DDeviceObject::QueryInterface(REFIID iid, void** object)
{
    if (object == nullptr)
    {
        return E_POINTER;
    }
    *object = nullptr;
    // Both accepted ids lead to the same pointer, which keeps COM identity: comparing IUnknown
    // pointers tells whether two interfaces are one object.
    if (iid != IID_IDirect3DDevice7 && iid != IID_IUnknown)
    {
        return E_NOINTERFACE;
    }
    AddRef();
    *object = static_cast<IDirect3DDevice7*>(this);
    return S_OK;
}

HRESULT Direct3DDeviceObject::GetCaps(D3DDEVICEDESC7* desc)
{
    if (desc == nullptr)
    {
        return DDERR_INVALIDPARAMS;
    }
    HRESULT result = D3D_OK;
    // A true return ends the call with the result stored here, before any state is touched or the
    // call is logged below. Every logged method of this class passes this gate; null pointer
    // checks placed before it return without reaching either the gate or the log.
    if (FailsAsQueued(DDrawCall::GetCaps, &result))
    {
        return result;
    }
    *desc = GetDDrawHardware().GetDeviceCaps();
    LogDeviceCall(DDrawCall::GetCaps, result);
    return result;
}

HRESULT Direct3DDeviceObject::EnumTextureFormats(LPD3DENUMPIXELFORMATSCALLBACK callback, LPVOID context)
{
    if (callback == nullptr)
    {
        return DDERR_INVALIDPARAMS;
    }
    HRESULT result = D3D_OK;
    if (FailsAsQueued(DDrawCall::EnumTextureFormats, &result))
    {
        return result;
    }
    // Logged before the loop, so calls the callback makes on the device appear after this one in
    // the log.
    LogDeviceCall(DDrawCall::EnumTextureFormats, result);
    // The callback gets a copy it may scribble on, and no lock is held.
    for (const DDPIXELFORMAT& format : GetDDrawHardware().GetTextureFormats())
    {
        DDPIXELFORMAT offered = format;
        // Only D3DENUMRET_CANCEL stops the loop, and stopping early still counts as success.
        if (callback(&offered, context) == D3DENUMRET_CANCEL)
        {
            break;
        }
    }
    return result;
}

HRESULT Direct3DDeviceObject::BeginScene()
{
    return ChangeScene(DDrawCall::BeginScene, true);
}

HRESULT Direct3DDeviceObject::EndScene()
{
    return ChangeScene(DDrawCall::EndScene, false);
}

HRESULT Direct3DDeviceObject::ChangeScene(DDrawCall call, bool begin)
{
    HRESULT result = D3D_OK;
    if (FailsAsQueued(call, &result))
    {
        return result;
    }
    {
        const std::lock_guard<std::mutex> guard(GetSurfaceMemoryLock());
        // One test covers both mistakes: beginning inside a scene and ending outside one each find
        // the flag already at the wanted value. The assignment below then changes nothing, so a
        // failed call leaves the scene as it was.
        if (mInScene == begin)
        {
            result = begin ? D3DERR_SCENE_IN_SCENE : D3DERR_SCENE_NOT_IN_SCENE;
        }
        mInScene = begin;
    }
    LogDeviceCall(call, result);
    return result;
}

HRESULT Direct3DDeviceObject::SetRenderTarget(IDirectDrawSurface7* surface, DWORD /*flags*/)
{
    HRESULT result = D3D_OK;
    if (FailsAsQueued(DDrawCall::SetRenderTarget, &result))
    {
        return result;
    }
    DirectDrawSurfaceObject* const ours = DirectDrawSurfaceObject::FromInterface(surface);
    DirectDrawSurfaceObject* old = nullptr;
    if (ours == nullptr)
    {
        // A null surface is a bad parameter, while a non-null one that FromInterface does not
        // recognise is a bad object.
        result = surface == nullptr ? DDERR_INVALIDPARAMS : DDERR_INVALIDOBJECT;
    }
    else
    {
        // Must run before the lock below is taken, because CheckTarget locks the same mutex
        // itself.
        result = CheckTarget(ours);
    }
    if (SUCCEEDED(result))
    {
        const std::lock_guard<std::mutex> guard(GetSurfaceMemoryLock());
        old = Swap(mTarget, ours);
        // Follows the swap because it reads the size from mTarget. A viewport set earlier is lost
        // here, so an application wanting a smaller one sets it again after changing the target.
        FullViewportLocked();
    }
    // Still null when a check failed, in which case the previous target stays in place and nothing
    // is released.
    ReleaseIfHeld(old);
    LogDeviceCall(DDrawCall::SetRenderTarget, result, surface);
    return result;
}

HRESULT Direct3DDeviceObject::GetRenderTarget(IDirectDrawSurface7** surface)
{
    if (surface == nullptr)
    {
        return DDERR_INVALIDPARAMS;
    }
    // Holding the lock keeps SetRenderTarget from swapping the target between the AddRef and the
    // store. The caller owns the new reference.
    const std::lock_guard<std::mutex> guard(GetSurfaceMemoryLock());
    mTarget->AddRef();
    *surface = mTarget->AsSurface7();
    return D3D_OK;
}

HRESULT Direct3DDeviceObject::Clear(DWORD count, LPD3DRECT rects, DWORD flags, D3DCOLOR color, D3DVALUE /*z*/,
                                    DWORD /*stencil*/)
{
    if (count > 0 && rects == nullptr)
    {
        return DDERR_INVALIDPARAMS;
    }
    HRESULT result = D3D_OK;
    if (FailsAsQueued(DDrawCall::Clear, &result))
    {
        return result;
    }
    bool shown = false;
    // Without D3DCLEAR_TARGET no pixel is touched and the call succeeds; depth and stencil values
    // are ignored.
    if ((flags & D3DCLEAR_TARGET) != 0)
    {
        const std::lock_guard<std::mutex> guard(GetSurfaceMemoryLock());
        if (mTarget->IsBusyLocked())
        {
            result = DDERR_SURFACEBUSY;
        }
        else
        {
            const RasterTarget target = TargetOf(mTarget);
            // The viewport is cut to the target. The sums are made in 64 bits because a huge width
            // would wrap in 32: x 16 plus width 4294967295 would become 15, while here it is
            // capped at the target's width. A viewport starting beyond the right edge gets left
            // equal to right, hence an empty area.
            const RECT view = {static_cast<LONG>(std::min<DWORD>(mViewport.dwX, target.width)),
                               static_cast<LONG>(std::min<DWORD>(mViewport.dwY, target.height)),
                               static_cast<LONG>(std::min<uint64_t>(
                                   uint64_t(mViewport.dwX) + mViewport.dwWidth, uint64_t(target.width))),
                               static_cast<LONG>(std::min<uint64_t>(
                                   uint64_t(mViewport.dwY) + mViewport.dwHeight, uint64_t(target.height)))};
            // A count of 0 means the whole viewport, so the loop still runs once and leaves the
            // area uncut.
            const DWORD areas = count > 0 ? count : 1;
            for (DWORD i = 0; i < areas; ++i)
            {
                RECT area = view;
                if (count > 0)
                {
                    // Each rectangle is intersected with the visible viewport: x from 600 to 700
                    // on a 640 wide view becomes 600 to 640.
                    area.left = std::max(area.left, rects[i].x1);
                    area.top = std::max(area.top, rects[i].y1);
                    area.right = std::min(area.right, rects[i].x2);
                    area.bottom = std::min(area.bottom, rects[i].y2);
                }
                // Drops rectangles that are empty, inverted or wholly outside, so RasterFill only
                // gets areas with at least one pixel.
                if (area.left < area.right && area.top < area.bottom)
                {
                    RasterFill(target, area, color);
                }
            }
            // Read while the lock is held, but acted on only after it is released, so NoteChanged
            // runs without the surface memory lock. DrawPrimitive does the same.
            shown = mTarget->IsShownLocked();
        }
    }
    LogDeviceCall(DDrawCall::Clear, result, mTarget->AsSurface7(), flags);
    if (shown)
    {
        GetVirtualScreen().NoteChanged();
    }
    return result;
}

HRESULT Direct3DDeviceObject::SetViewport(LPD3DVIEWPORT7 viewport)
{
    if (viewport == nullptr)
    {
        return DDERR_INVALIDPARAMS;
    }
    HRESULT result = D3D_OK;
    if (FailsAsQueued(DDrawCall::SetViewport, &result))
    {
        return result;
    }
    {
        // A viewport reaching past the target is cut to it when drawing.
        const std::lock_guard<std::mutex> guard(GetSurfaceMemoryLock());
        // Kept exactly as given, so GetViewport returns the caller's own numbers and not the cut
        // ones.
        mViewport = *viewport;
    }
    LogDeviceCall(DDrawCall::SetViewport, result);
    return result;
}

HRESULT Direct3DDeviceObject::GetViewport(LPD3DVIEWPORT7 viewport)
{
    if (viewport == nullptr)
    {
        return DDERR_INVALIDPARAMS;
    }
    const std::lock_guard<std::mutex> guard(GetSurfaceMemoryLock());
    *viewport = mViewport;
    return D3D_OK;
}

HRESULT Direct3DDeviceObject::SetRenderState(D3DRENDERSTATETYPE state, DWORD value)
{
    HRESULT result = D3D_OK;
    if (FailsAsQueued(DDrawCall::SetRenderState, &result))
    {
        return result;
    }
    // The cast makes a negative state a very large number, so one comparison guards both ends of
    // the array.
    if (static_cast<DWORD>(state) >= kRenderStateCount)
    {
        result = DDERR_INVALIDPARAMS;
    }
    else
    {
        const std::lock_guard<std::mutex> guard(GetSurfaceMemoryLock());
        // The value is not checked; it is stored and takes effect at the next DrawPrimitive. The
        // log line below carries the state number in its flags argument.
        mRenderStates[state] = value;
    }
    LogDeviceCall(DDrawCall::SetRenderState, result, nullptr, static_cast<DWORD>(state));
    return result;
}

HRESULT Direct3DDeviceObject::GetRenderState(D3DRENDERSTATETYPE state, LPDWORD value)
{
    if (value == nullptr || static_cast<DWORD>(state) >= kRenderStateCount)
    {
        return DDERR_INVALIDPARAMS;
    }
    const std::lock_guard<std::mutex> guard(GetSurfaceMemoryLock());
    *value = mRenderStates[state];
    return D3D_OK;
}

HRESULT Direct3DDeviceObject::GetTexture(DWORD stage, IDirectDrawSurface7** texture)
{
    if (texture == nullptr || stage >= kStageCount)
    {
        return DDERR_INVALIDPARAMS;
    }
    const std::lock_guard<std::mutex> guard(GetSurfaceMemoryLock());
    DirectDrawSurfaceObject* const held = mTextures[stage];
    // An empty stage is no error: the caller gets null and D3D_OK. Otherwise the caller gets a
    // reference of its own to release.
    if (held != nullptr)
    {
        held->AddRef();
    }
    *texture = held != nullptr ? held->AsSurface7() : nullptr;
    return D3D_OK;
}

HRESULT Direct3DDeviceObject::SetTexture(DWORD stage, IDirectDrawSurface7* texture)
{
    HRESULT result = D3D_OK;
    if (FailsAsQueued(DDrawCall::SetTexture, &result))
    {
        return result;
    }
    DirectDrawSurfaceObject* const ours = DirectDrawSurfaceObject::FromInterface(texture);
    DirectDrawSurfaceObject* old = nullptr;
    // The stage is checked first because it indexes mTextures below.
    if (stage >= kStageCount)
    {
        result = DDERR_INVALIDPARAMS;
    }
    else if (texture != nullptr && ours == nullptr)
    {
        result = DDERR_INVALIDOBJECT;
    }
    else
    {
        const std::lock_guard<std::mutex> guard(GetSurfaceMemoryLock());
        TexKind kind;
        // A null texture passes both tests and is swapped in, which empties the stage. The format
        // is checked here so that DrawPrimitive can classify it again without looking at the
        // outcome.
        if (ours != nullptr && (ours->GetCapsLocked() & DDSCAPS_TEXTURE) == 0)
        {
            result = DDERR_INVALIDCAPS;
        }
        else if (ours != nullptr && !ClassifyTexture(ours->GetFormatLocked(), &kind))
        {
            result = D3DERR_WRONGTEXTUREFORMAT;
        }
        else
        {
            old = Swap(mTextures[stage], ours);
        }
    }
    ReleaseIfHeld(old);
    LogDeviceCall(DDrawCall::SetTexture, result, texture, stage);
    return result;
}

HRESULT Direct3DDeviceObject::GetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE state, LPDWORD value)
{
    if (value == nullptr || stage >= kStageCount || static_cast<DWORD>(state) >= kStageStateCount)
    {
        return DDERR_INVALIDPARAMS;
    }
    const std::lock_guard<std::mutex> guard(GetSurfaceMemoryLock());
    *value = mStageStates[stage][state];
    return D3D_OK;
}

HRESULT Direct3DDeviceObject::SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE state, DWORD value)
{
    HRESULT result = D3D_OK;
    if (FailsAsQueued(DDrawCall::SetTextureStageState, &result))
    {
        return result;
    }
    if (stage >= kStageCount || static_cast<DWORD>(state) >= kStageStateCount)
    {
        result = DDERR_INVALIDPARAMS;
    }
    else
    {
        const std::lock_guard<std::mutex> guard(GetSurfaceMemoryLock());
        mStageStates[stage][state] = value;
        // Drawing reads only the U and V modes, so the combined one is copied to both. The last
        // call wins: D3DTSS_ADDRESS set to clamp and then D3DTSS_ADDRESSU to wrap leaves U
        // wrapping and V clamped.
        if (state == D3DTSS_ADDRESS)
        {
            mStageStates[stage][D3DTSS_ADDRESSU] = value;
            mStageStates[stage][D3DTSS_ADDRESSV] = value;
        }
    }
    LogDeviceCall(DDrawCall::SetTextureStageState, result, nullptr, static_cast<DWORD>(state));
    return result;
}

HRESULT Direct3DDeviceObject::DrawPrimitive(D3DPRIMITIVETYPE type, DWORD vertexFormat, LPVOID vertices,
                                            DWORD count, DWORD /*flags*/)
{
    if (vertices == nullptr && count > 0)
    {
        return DDERR_INVALIDPARAMS;
    }
    HRESULT result = D3D_OK;
    if (FailsAsQueued(DDrawCall::DrawPrimitive, &result))
    {
        return result;
    }
    bool shown = false;
    // The match must be exact, since the vertices are cast to D3DTLVERTEX below and any other
    // layout would be read with the wrong fields and stride.
    if (vertexFormat != D3DFVF_TLVERTEX)
    {
        result = D3DERR_INVALIDVERTEXTYPE;
    }
    else if (!IsDrawnPrimitive(type))
    {
        result = D3DERR_INVALIDPRIMITIVETYPE;
    }
    else
    {
        // Held from the checks until RasterDraw returns, because the state built here points
        // straight at the pixels of the target and the texture.
        const std::lock_guard<std::mutex> guard(GetSurfaceMemoryLock());
        // Only stage 0 is drawn; textures set on higher stages are held but have no effect here.
        DirectDrawSurfaceObject* const texture = mTextures[0];
        if (!mInScene)
        {
            result = D3DERR_SCENE_NOT_IN_SCENE;
        }
        else if (mTarget->IsBusyLocked() || (texture != nullptr && texture->IsBusyLocked()))
        {
            result = DDERR_SURFACEBUSY;
        }
        else
        {
            RasterState state = {};
            state.target = TargetOf(mTarget);
            // Same cut as in Clear, again summed in 64 bits: x 100 with width 600 on a 640 wide
            // target clips to 100 up to 640.
            const uint64_t viewRight = uint64_t(mViewport.dwX) + mViewport.dwWidth;
            const uint64_t viewBottom = uint64_t(mViewport.dwY) + mViewport.dwHeight;
            state.clipLeft = static_cast<int>(std::min<DWORD>(mViewport.dwX, state.target.width));
            state.clipTop = static_cast<int>(std::min<DWORD>(mViewport.dwY, state.target.height));
            state.clipRight = static_cast<int>(std::min<uint64_t>(viewRight, uint64_t(state.target.width)));
            state.clipBottom =
                static_cast<int>(std::min<uint64_t>(viewBottom, uint64_t(state.target.height)));

            // Declared outside the texture block so that it outlives the pointer stored in the
            // state until RasterDraw is done. It is filled, and pointed to, only for a P8 texture.
            uint32_t palette[256];
            state.texture.kind = TexKind::None;
            if (texture != nullptr)
            {
                const BltSurface pixels = texture->GetPixelsLocked();
                state.texture.pixels = pixels.pixels;
                state.texture.pitch = pixels.pitch;
                state.texture.width = pixels.width;
                state.texture.height = pixels.height;
                ClassifyTexture(texture->GetFormatLocked(), &state.texture.kind);
                // The table is rebuilt for every draw, so a palette changed between two draws
                // shows in the second.
                if (state.texture.kind == TexKind::P8)
                {
                    // Without a palette every index is opaque black.
                    const DirectDrawPaletteObject* const colors = texture->GetPaletteLocked();
                    for (int i = 0; i < 256; ++i)
                    {
                        uint32_t c = 0xFF000000u;
                        if (colors != nullptr)
                        {
                            const PALETTEENTRY& e = colors->GetEntriesLocked()[i];
                            // The flags byte serves as alpha only when the palette says it has
                            // one; otherwise the entry is opaque. Alpha 0x80, red 0xFF, green 0x40
                            // and blue 0x10 pack to 0x80FF4010.
                            const uint32_t alpha = colors->HasAlpha() ? e.peFlags : 0xFFu;
                            c = (alpha << 24) | (uint32_t(e.peRed) << 16) | (uint32_t(e.peGreen) << 8) |
                                e.peBlue;
                        }
                        palette[i] = c;
                    }
                    state.texture.palette = palette;
                }
            }
            const DWORD* const stage = mStageStates[0];
            // One setting serves both magnifying and minifying, so linear in either filter makes
            // the whole draw linear.
            state.linear =
                stage[D3DTSS_MAGFILTER] == D3DTFG_LINEAR || stage[D3DTSS_MINFILTER] == D3DTFN_LINEAR;
            // Any address mode other than wrap gives false here.
            state.wrapU = stage[D3DTSS_ADDRESSU] == D3DTADDRESS_WRAP;
            state.wrapV = stage[D3DTSS_ADDRESSV] == D3DTADDRESS_WRAP;
            state.blend = mRenderStates[D3DRENDERSTATE_ALPHABLENDENABLE] != FALSE;
            state.srcBlend = mRenderStates[D3DRENDERSTATE_SRCBLEND];
            state.destBlend = mRenderStates[D3DRENDERSTATE_DESTBLEND];
            state.colorSource =
                OperationSource(stage[D3DTSS_COLOROP], stage[D3DTSS_COLORARG1], stage[D3DTSS_COLORARG2]);
            // A disabled colour stage disables alpha as well.
            state.alphaSource = stage[D3DTSS_COLOROP] == D3DTOP_DISABLE
                                    ? ColorSource::Diffuse
                                    : OperationSource(stage[D3DTSS_ALPHAOP], stage[D3DTSS_ALPHAARG1],
                                                      stage[D3DTSS_ALPHAARG2]);
            state.flatShade = mRenderStates[D3DRENDERSTATE_SHADEMODE] == D3DSHADE_FLAT;
            state.cull = mRenderStates[D3DRENDERSTATE_CULLMODE];
            // The cast relies on the vertex format test above. A null vertices pointer can get
            // this far only with a count of 0.
            RasterDraw(state, type, static_cast<const D3DTLVERTEX*>(vertices), count);
            shown = mTarget->IsShownLocked();
        }
    }
    LogDeviceCall(DDrawCall::DrawPrimitive, result, mTarget->AsSurface7(), static_cast<DWORD>(type));
    if (shown)
    {
        GetVirtualScreen().NoteChanged();
    }
    return result;
}

} // namespace Platform
