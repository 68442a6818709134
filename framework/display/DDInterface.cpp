/*
 * Sets up and tears down the DirectDraw display, windowed or full screen. Init first clears what
 * an earlier call left, creates the DirectDraw objects, lets the 3D test settle mIs3D, and only
 * then makes the surfaces, whose capabilities depend on that choice. Surface creation goes through
 * one method that hides whether the newer or the older DirectDraw interface is present and refuses
 * displays that are not 16 or 32 bits deep. Steps that fail leave a text in mErrorText in most
 * cases and return a result code; whatever they had already made stays in the members until
 * Cleanup. One critical section guards setup, teardown and the image registry.
 */
#include "framework/display/DDInterface.h"

#include <cstring>

#include "framework/app/TernAppBase.h"
#include "framework/display/D3DInterface.h"
#include "framework/display/D3DTester.h"
#include "framework/display/DXErrorName.h"
#include "framework/graphics/DDImage.h"
#include "platform/win32/Library.h"

namespace Tern
{

namespace
{

// The library's entry points; every display constructor looks them up again.
LPDIRECTDRAWCREATE gDirectDrawCreate = nullptr;
LPDIRECTDRAWCREATEEX gDirectDrawCreateEx = nullptr;

// Indexed by the numeric result code in GetResultName, so the order of the entries matters.
const char* const kResultNames[] = {"RESULT_OK",
                                    "RESULT_FAIL",
                                    "RESULT_DD_CREATE_FAIL",
                                    "RESULT_SURFACE_FAIL",
                                    "RESULT_EXCLUSIVE_FAIL",
                                    "RESULT_DISPCHANGE_FAIL",
                                    "RESULT_INVALID_COLORDEPTH"};

DDSURFACEDESC2 ZeroDesc()
{
    DDSURFACEDESC2 desc;
    memset(&desc, 0, sizeof(desc));
    desc.dwSize = DDSURFACEDESC2_DESIGN_SIZE;
    return desc;
}

// The older interfaces take this shorter structure with its own size value; the two kinds of
// description are not interchangeable.
DDSURFACEDESC ZeroOldDesc()
{
    DDSURFACEDESC desc;
    memset(&desc, 0, sizeof(desc));
    desc.dwSize = DDSURFACEDESC_DESIGN_SIZE;
    return desc;
}

// The flags name the fields that are filled in. DirectDraw ignores a field whose flag is missing,
// so a new field here needs its flag as well.
DDSURFACEDESC2 OffscreenDesc(int width, int height, DWORD caps)
{
    DDSURFACEDESC2 desc = ZeroDesc();
    desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
    desc.dwWidth = static_cast<DWORD>(width);
    desc.dwHeight = static_cast<DWORD>(height);
    desc.ddsCaps.dwCaps = caps;
    return desc;
}

} // namespace

// The 3D interface exists from here until the destructor, which is why Cleanup can use it
// unchecked. The tester stays null until Run3DTest makes it. The rate of 60 and the frame of 16 ms
// hold until ReadRefreshRate has asked the display.
DDInterface::DDInterface(TernAppBase* app)
    : mApp(app), mD3DInterface(new D3DInterface()), mD3DTester(nullptr), mIs3D(false), mPresenting(false),
      mDirectDraw(nullptr), mDirectDraw7(nullptr), mPrimarySurface(nullptr), mBackSurface(nullptr),
      mDrawSurface(nullptr), mWidth(0), mHeight(0), mFullScreenDepth(0), mRefreshRate(60),
      mFrameMilliseconds(16), mScanWaitFailures(0), mInitialized(false), mHWnd(nullptr), mWindowed(true),
      mScreenImage(nullptr), mDrawInVideoMemory(false), mInitCount(0), mCursorWidth(64), mCursorHeight(64),
      mCursorX(0), mCursorY(0), mDrawnCursorX(0), mDrawnCursorY(0), mCursorImage(nullptr),
      mCursorAreaSaved(false), mOldCursorAreaSurface(nullptr), mNewCursorAreaSurface(nullptr),
      mOldCursorAreaImage(nullptr), mNewCursorAreaImage(nullptr)
{
    // Either lookup may yield null. Init chooses between the entry points by testing for that.
    gDirectDrawCreate = reinterpret_cast<LPDIRECTDRAWCREATE>(GetProcAddress(gDDrawDLL, "DirectDrawCreate"));
    gDirectDrawCreateEx =
        reinterpret_cast<LPDIRECTDRAWCREATEEX>(GetProcAddress(gDDrawDLL, "DirectDrawCreateEx"));
}

// Cleanup comes first because it still calls into mD3DInterface.
DDInterface::~DDInterface()
{
    Cleanup();
    delete mD3DInterface;
    mD3DInterface = nullptr;
    delete mD3DTester;
    mD3DTester = nullptr;
}

// Takes the pointer by reference and clears it, so releasing the same member twice does nothing
// the second time.
void DDInterface::ReleaseSurface(IDirectDrawSurface*& surface)
{
    if (surface != nullptr)
    {
        surface->Release();
        surface = nullptr;
    }
}

// True means failure, the reverse of the usual success test. The text is replaced only on failure,
// so after a success mErrorText may still hold an earlier error.
bool DDInterface::CheckDXError(HRESULT result, const char* operation)
{
    if (SUCCEEDED(result))
    {
        return false;
    }
    mErrorText = std::string(operation) + ": " + DXErrorName(result);
    return true;
}

// A code outside the table, negative ones included, gets the fallback name instead of reading past
// the array.
std::string DDInterface::GetResultName(int code)
{
    if (code >= 0 && code < static_cast<int>(sizeof(kResultNames) / sizeof(kResultNames[0])))
    {
        return kResultNames[code];
    }
    return "RESULT_UNKNOWN";
}

// The pointer is valid only until the next SetDrawInVideoMemory, Init or Cleanup, which delete the
// image. It is null before the first setup and after Cleanup.
DDImage* DDInterface::GetScreenImage()
{
    return mScreenImage;
}

// Takes the same lock as RemoveDDImage, so images made and destroyed on different threads cannot
// change the registry at the same time.
void DDInterface::AddDDImage(DDImage* image)
{
    CritSectLock lock(mCritSect);
    mDDImages.insert(image);
}

void DDInterface::RemoveDDImage(DDImage* image)
{
    CritSectLock lock(mCritSect);
    mDDImages.erase(image);
}

void DDInterface::RemoveImageTextures(MemoryImage* image)
{
    mD3DInterface->RemoveImageTextures(image);
}

// Can be called again, for example to change between window and full screen. The display counts as
// initialised only once every step has succeeded. After a failure the partly built state stays
// until the next Init or Cleanup.
DDInterface::Result DDInterface::Init(HWND window, bool windowed)
{
    // Held for the whole setup. Cleanup, CreateSurface and SetDrawInVideoMemory enter it again on
    // the same thread, so the lock has to be recursive.
    CritSectLock lock(mCritSect);

    mInitialized = false;
    // Must run before mHWnd is replaced below, because it gives up the cooperative level with the
    // window that was used before.
    Cleanup();

    // Without DirectDrawCreateEx the old entry point must serve; a system
    // that lacks both fails below like a failed creation.
    HRESULT created = DDERR_NODIRECTDRAWHW;
    if (gDirectDrawCreateEx != nullptr)
    {
        void* object = nullptr;
        created = gDirectDrawCreateEx(nullptr, &object, IID_IDirectDraw7, nullptr);
        // A failure of the newer entry point is final; the older one is tried only when the newer
        // one does not exist.
        if (CheckDXError(created, "DirectDrawCreateEx"))
        {
            return RESULT_DD_CREATE_FAIL;
        }
        mDirectDraw7 = static_cast<IDirectDraw7*>(object);
        object = nullptr;
        // Both interfaces are kept for the one object: the newer creates surfaces and goes to the
        // 3D test, the older sets cooperative level and display mode and makes the clipper.
        const HRESULT queried = mDirectDraw7->QueryInterface(IID_IDirectDraw, &object);
        if (CheckDXError(queried, "QueryrInterface IID_IDirectDraw"))
        {
            return RESULT_DD_CREATE_FAIL;
        }
        mDirectDraw = static_cast<IDirectDraw*>(object);
    }
    else if (gDirectDrawCreate != nullptr)
    {
        // The result is not examined until after the 3D test, which accepts a null newer interface
        // and then creates its own.
        created = gDirectDrawCreate(nullptr, &mDirectDraw, nullptr);
    }

    // Has to precede the surfaces, since mIs3D decides whether they are made for 3D. Run3DTest
    // returns true only in the call that ran the test, so a later Init does not notify the
    // application again.
    if (Run3DTest(window) && mD3DTester->mFirstRun)
    {
        mApp->On3DTestFirstRun();
    }

    mHWnd = window;
    // Size and depth are read after the notification, so changes the application makes to them in
    // response take effect in this setup.
    mWidth = mApp->mWidth;
    mHeight = mApp->mHeight;
    mWindowed = windowed;
    mFullScreenDepth = mApp->mFullScreenDepth;
    mCursorAreaSaved = false;

    if (CheckDXError(created, "DirectDrawCreate") || mDirectDraw == nullptr)
    {
        return RESULT_DD_CREATE_FAIL;
    }

    const Result surfaces = windowed ? CreateWindowedSurfaces(window) : CreateFullScreenSurfaces(window);
    if (surfaces != RESULT_OK)
    {
        return surfaces;
    }

    // Comes after the surfaces because full screen may just have changed the display mode, and the
    // rate wanted is that of the new mode.
    ReadRefreshRate();

    const Result areas = CreateCursorAreas();
    if (areas != RESULT_OK)
    {
        return areas;
    }

    const Result format = ReadPixelFormat();
    if (format != RESULT_OK)
    {
        return format;
    }

    // Passing the member its own value is no idle step: the wish is weighed again against mIs3D,
    // and the screen image is built on the new surfaces.
    SetDrawInVideoMemory(mDrawInVideoMemory);
    // The images' caches were dropped for the new display format.
    PrepareCursorImage();

    // The renderer is started last, when the surfaces it works with exist. If it fails they
    // remain, but mInitialized stays false.
    if (mIs3D && !mD3DInterface->Init(this))
    {
        mErrorText = "3D init error: " + gD3DErrorText;
        return RESULT_3D_FAIL;
    }

    // Counts successful setups only, so a changed value shows that the surfaces have been made
    // anew.
    ++mInitCount;
    mInitialized = true;
    return RESULT_OK;
}

// In a window the primary surface is the whole desktop, so its description carries no size, and
// the clipper has to confine presenting to the window.
DDInterface::Result DDInterface::CreateWindowedSurfaces(HWND window)
{
    mDirectDraw->SetCooperativeLevel(window, DDSCL_NORMAL);

    const DWORD caps3D = mIs3D ? DDSCAPS_3DDEVICE : 0;
    DDSURFACEDESC2 primary = ZeroDesc();
    primary.dwFlags = DDSD_CAPS;
    primary.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE | caps3D;
    const HRESULT madePrimary = CreateSurface(&primary, &mPrimarySurface, nullptr);
    // CreateSurface reports this code for a desktop that is not 16 or 32 bits deep. It is told
    // apart from other failures so that the caller learns the colour depth is the cause.
    if (madePrimary == DDERR_INVALIDPIXELFORMAT)
    {
        return RESULT_INVALID_COLORDEPTH;
    }
    if (CheckDXError(madePrimary, "CreateSurface Windowed Primary"))
    {
        return RESULT_SURFACE_FAIL;
    }

    return CreateDrawSurfaceAndClipper(window, "CreateSurface Windowed DrawSurface",
                                       "CreateClipper Windowed");
}

DDInterface::Result DDInterface::CreateFullScreenSurfaces(HWND window)
{
    // Exclusive access must be gained before the display mode is changed. The two failures have
    // separate result codes.
    if (CheckDXError(mDirectDraw->SetCooperativeLevel(window, DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN),
                     "SetCooperativeLevel FullScreen"))
    {
        return RESULT_EXCLUSIVE_FAIL;
    }
    if (CheckDXError(mDirectDraw->SetDisplayMode(static_cast<DWORD>(mWidth), static_cast<DWORD>(mHeight),
                                                 static_cast<DWORD>(mFullScreenDepth)),
                     "SetDisplayMode FullScreen"))
    {
        return RESULT_DISPCHANGE_FAIL;
    }

    const DWORD caps3D = mIs3D ? DDSCAPS_3DDEVICE : 0;
    DDSURFACEDESC2 primary = ZeroDesc();
    // The primary and one back buffer are created together as a flipping chain, so the back buffer
    // needs no creation call of its own.
    primary.dwFlags = DDSD_CAPS | DDSD_BACKBUFFERCOUNT;
    primary.dwBackBufferCount = 1;
    primary.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP | DDSCAPS_COMPLEX | caps3D;
    if (CheckDXError(CreateSurface(&primary, &mPrimarySurface, nullptr), "CreateSurface FullScreen Primary"))
    {
        return RESULT_SURFACE_FAIL;
    }

    DDSCAPS backCaps;
    backCaps.dwCaps = DDSCAPS_BACKBUFFER;
    // Fetching the attached surface adds a reference, which Cleanup releases. Because mBackSurface
    // is then set, SetDrawInVideoMemory does not create another.
    if (CheckDXError(mPrimarySurface->GetAttachedSurface(&backCaps, &mBackSurface), "GetAttachedSurface"))
    {
        return RESULT_SURFACE_FAIL;
    }

    return CreateDrawSurfaceAndClipper(window, "CreateSurface FullScreen DrawSurface",
                                       "CreateClipper FullScreen");
}

// The off-screen surface everything is drawn into, and the clipper that keeps
// presenting inside the window; the texts name the mode in the error log.
DDInterface::Result DDInterface::CreateDrawSurfaceAndClipper(HWND window, const char* drawSurfaceWhat,
                                                             const char* clipperWhat)
{
    // A 3D device can only render into video memory. Without 3D the surface lies in system memory,
    // where the processor can read it back quickly while blending.
    DDSURFACEDESC2 draw =
        OffscreenDesc(mWidth, mHeight,
                      mIs3D ? DDSCAPS_OFFSCREENPLAIN | DDSCAPS_VIDEOMEMORY | DDSCAPS_3DDEVICE
                            : DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY);
    if (CheckDXError(CreateSurface(&draw, &mDrawSurface, nullptr), drawSurfaceWhat))
    {
        return RESULT_SURFACE_FAIL;
    }

    IDirectDrawClipper* clipper = nullptr;
    if (CheckDXError(mDirectDraw->CreateClipper(0, &clipper, nullptr), clipperWhat))
    {
        return RESULT_FAIL;
    }
    return AttachClipper(clipper, window);
}

// Uses up the caller's reference to the clipper whether or not the window could be set, so the
// caller must not release it.
DDInterface::Result DDInterface::AttachClipper(IDirectDrawClipper* clipper, HWND window)
{
    if (SUCCEEDED(clipper->SetHWnd(0, window)))
    {
        mPrimarySurface->SetClipper(clipper);
    }
    // The primary keeps its own reference.
    clipper->Release();
    return RESULT_OK;
}

// Keeps the rate within 60 to 100 and marks vertical sync as broken when the reported one was
// missing or outside. The frame time is rounded down: 60 gives 16 ms, 75 gives 13 and 100 gives
// 10. The lower bound also rules out a division by zero.
void DDInterface::ReadRefreshRate()
{
    DWORD rate = 0;
    const HRESULT result = mDirectDraw->GetMonitorFrequency(&rate);
    if (FAILED(result) || rate < 60)
    {
        rate = 60;
        mApp->mVSyncBroken = true;
    }
    else if (rate > 100)
    {
        rate = 100;
        mApp->mVSyncBroken = true;
    }
    mRefreshRate = rate;
    mFrameMilliseconds = static_cast<int32_t>(1000u / mRefreshRate);
}

// Makes two cursor-sized surfaces in system memory and an image over each. If the second surface
// fails, the first stays in its member for Cleanup.
DDInterface::Result DDInterface::CreateCursorAreas()
{
    DDSURFACEDESC2 oldArea =
        OffscreenDesc(mCursorWidth, mCursorHeight, DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY);
    if (CheckDXError(CreateSurface(&oldArea, &mOldCursorAreaSurface, nullptr), "CreateSurface OldCursorArea"))
    {
        return RESULT_SURFACE_FAIL;
    }
    DDSURFACEDESC2 newArea =
        OffscreenDesc(mCursorWidth, mCursorHeight, DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY);
    if (CheckDXError(CreateSurface(&newArea, &mNewCursorAreaSurface, nullptr), "CreateSurface NewCursorArea"))
    {
        return RESULT_SURFACE_FAIL;
    }

    mOldCursorAreaImage = new DDImage(this);
    mOldCursorAreaImage->SetSurface(mOldCursorAreaSurface);
    mOldCursorAreaImage->SetForcedAlphaFlags(false, false);
    mNewCursorAreaImage = new DDImage(this);
    mNewCursorAreaImage->SetSurface(mNewCursorAreaSurface);
    mNewCursorAreaImage->SetForcedAlphaFlags(false, false);
    return RESULT_OK;
}

// Reads the format from the primary surface, so it must follow surface creation. SetPixelFormat is
// called only after depth and masks have passed, so a refused display leaves the earlier format in
// place.
DDInterface::Result DDInterface::ReadPixelFormat()
{
    DDSURFACEDESC desc = ZeroOldDesc();
    desc.dwFlags = DDSD_PIXELFORMAT | DDSD_WIDTH | DDSD_HEIGHT;
    if (CheckDXError(mPrimarySurface->GetSurfaceDesc(&desc), "GetSurfaceDesc Primary"))
    {
        return RESULT_SURFACE_FAIL;
    }
    const DDPIXELFORMAT& format = desc.ddpfPixelFormat;
    if (format.dwRGBBitCount != 16 && format.dwRGBBitCount != 32)
    {
        return RESULT_INVALID_COLORDEPTH;
    }
    // A channel without bits has no lowest or highest bit to measure.
    if (format.dwRBitMask == 0 || format.dwGBitMask == 0 || format.dwBBitMask == 0)
    {
        return RESULT_INVALID_COLORDEPTH;
    }

    SetPixelFormat(static_cast<int>(format.dwRGBBitCount), format.dwRBitMask, format.dwGBitMask,
                   format.dwBBitMask);
    return RESULT_OK;
}

// On success the caller owns one reference to the surface. On failure the pointer is null,
// provided the arguments were valid. The result is always an older-style surface, whichever
// interface made it.
HRESULT DDInterface::CreateSurface(DDSURFACEDESC2* desc, IDirectDrawSurface** surface, IUnknown* outer)
{
    CritSectLock lock(mCritSect);

    if (surface == nullptr || desc == nullptr)
    {
        return DDERR_INVALIDPARAMS;
    }
    *surface = nullptr;
    // After Cleanup, or when creation failed, there is nothing to ask.
    if (mDirectDraw7 == nullptr && mDirectDraw == nullptr)
    {
        return DDERR_NOTINITIALIZED;
    }

    HRESULT result = DD_OK;
    if (mDirectDraw7 != nullptr)
    {
        IDirectDrawSurface7* made = nullptr;
        result = mDirectDraw7->CreateSurface(desc, &made, outer);
        if (FAILED(result))
        {
            return result;
        }
        void* object = nullptr;
        const HRESULT queried = made->QueryInterface(IID_IDirectDrawSurface, &object);
        // The query added a reference of its own, so the newer one can go. If the query failed,
        // this release destroys the surface and nothing leaks.
        made->Release();
        if (FAILED(queried))
        {
            return queried;
        }
        *surface = static_cast<IDirectDrawSurface*>(object);
    }
    else
    {
        // The shorter structure is filled field by field. Of the capabilities only the first word
        // carries over, as the older structure has no room for the others.
        DDSURFACEDESC old = ZeroOldDesc();
        old.dwFlags = desc->dwFlags;
        old.dwHeight = desc->dwHeight;
        old.dwWidth = desc->dwWidth;
        old.lPitch = desc->lPitch;
        old.dwBackBufferCount = desc->dwBackBufferCount;
        old.dwMipMapCount = desc->dwMipMapCount;
        old.dwAlphaBitDepth = desc->dwAlphaBitDepth;
        old.dwReserved = desc->dwReserved;
        old.lpSurface = desc->lpSurface;
        old.ddpfPixelFormat = desc->ddpfPixelFormat;
        old.ddsCaps.dwCaps = desc->ddsCaps.dwCaps;
        result = mDirectDraw->CreateSurface(&old, surface, outer);
        if (FAILED(result))
        {
            *surface = nullptr;
            return result;
        }
    }

    // The display runs at 16 or 32 bits only. Before the primary exists (it
    // is being made) the new surface answers for the display itself.
    IDirectDrawSurface* const display = mPrimarySurface != nullptr ? mPrimarySurface : *surface;
    DDSURFACEDESC format = ZeroOldDesc();
    format.dwFlags = DDSD_PIXELFORMAT;
    const HRESULT described = display->GetSurfaceDesc(&format);
    if (FAILED(described) ||
        (format.ddpfPixelFormat.dwRGBBitCount != 16 && format.ddpfPixelFormat.dwRGBBitCount != 32))
    {
        (*surface)->Release();
        *surface = nullptr;
        // A failed query passes on its own error. A readable but unsuitable depth gets the code
        // that CreateWindowedSurfaces looks for.
        return FAILED(described) ? described : DDERR_INVALIDPIXELFORMAT;
    }
    return result;
}

// Chooses which surface the screen image covers and builds that image anew, even when the setting
// has not changed. The member may end up false although true was asked for.
void DDInterface::SetDrawInVideoMemory(bool on)
{
    CritSectLock lock(mCritSect);

    // The 3D renderer draws into the draw surface; a video-memory back
    // surface would hide every frame from it.
    mDrawInVideoMemory = on && !mIs3D;

    // True in a window, where no flipping chain supplied a back surface. Failing to make one is no
    // error: drawing falls back to the draw surface.
    if (mBackSurface == nullptr)
    {
        DDSURFACEDESC2 back = OffscreenDesc(mWidth, mHeight, DDSCAPS_VIDEOMEMORY);
        if (FAILED(CreateSurface(&back, &mBackSurface, nullptr)))
        {
            mDrawInVideoMemory = false;
        }
    }

    delete mScreenImage;
    mScreenImage = new DDImage(this);
    mScreenImage->SetSurface(mDrawInVideoMemory ? mBackSurface : mDrawSurface);
    // Direct access by software is ruled out exactly when the image lies on the back surface in
    // video memory.
    mScreenImage->mNoSoftwareAccess = mDrawInVideoMemory;
    mScreenImage->mWantVideoMemory = mDrawInVideoMemory;
    mScreenImage->SetForcedAlphaFlags(false, false);
}

// Runs the test at most once in this object's life and turns its verdict into mIs3D. The return
// value says whether the test ran in this call, not whether 3D is usable.
bool DDInterface::Run3DTest(HWND window)
{
    if (mD3DTester != nullptr)
    {
        return false;
    }
    // With neither setting on there is no test, and mIs3D keeps the value it had.
    if (!mApp->mForce3DTest && !mApp->mAutoSwitch3D)
    {
        return false;
    }

    mD3DTester = new D3DTester();
    mD3DTester->SetVideoMemoryLimits(mApp->m3DMinVideoMemory, mApp->m3DRecommendedVideoMemory);
    mD3DTester->Run(window, mDirectDraw7);

    const bool failed = !mD3DTester->mFailureReason.empty();
    const bool warned = !mD3DTester->mWarning.empty();
    // A verdict without failure or warning turns 3D on only if automatic switching is allowed;
    // otherwise the present choice stands.
    if (mApp->mAutoSwitch3D && !failed && !warned)
    {
        mIs3D = true;
    }
    if (failed)
    {
        mIs3D = false;
    }
    // A warning turns 3D off only when the verdict is fresh. With a stored one, mIs3D is left as
    // it was, so a choice made despite the warning survives the next start.
    if (mD3DTester->mFirstRun && (failed || warned))
    {
        mIs3D = false;
    }
    return true;
}

// Releases in the reverse order of use and clears each member, so it can be called repeatedly or
// after a setup that stopped halfway. The tester is kept, which is what stops the next Init from
// testing again.
void DDInterface::Cleanup()
{
    CritSectLock lock(mCritSect);

    mInitialized = false;
    // The renderer goes first, while the surfaces and DirectDraw objects it was started on still
    // exist.
    mD3DInterface->Cleanup();

    // The images are deleted before the surfaces they were given.
    delete mOldCursorAreaImage;
    mOldCursorAreaImage = nullptr;
    delete mNewCursorAreaImage;
    mNewCursorAreaImage = nullptr;
    ReleaseSurface(mOldCursorAreaSurface);
    ReleaseSurface(mNewCursorAreaSurface);
    mCursorAreaSaved = false;

    delete mScreenImage;
    mScreenImage = nullptr;
    ReleaseSurface(mDrawSurface);
    ReleaseSurface(mBackSurface);
    ReleaseSurface(mPrimarySurface);

    if (mDirectDraw != nullptr)
    {
        // Returning to the normal level gives up exclusive full-screen use, and must be done while
        // the object is still held.
        mDirectDraw->SetCooperativeLevel(mHWnd, DDSCL_NORMAL);
        mDirectDraw->Release();
        mDirectDraw = nullptr;
    }
    if (mDirectDraw7 != nullptr)
    {
        mDirectDraw7->Release();
        mDirectDraw7 = nullptr;
    }
}

} // namespace Tern
