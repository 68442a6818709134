/*
 * Drives a Direct3D 7 device that draws on the display's surface. Init takes over the display's
 * objects and lock and hands on to InitDevice, which creates the device, reads its texture limits
 * and formats into globals, and clears the target. BeginFrame then opens a scene with a fixed set
 * of states, PrepareTextures gives images their textures, and EndFrame closes the scene. Images
 * that own textures are recorded in mImages under the display's lock, so that Cleanup can delete
 * the textures before it releases the device they belong to.
 */
#include "framework/display/D3DInterface.h"

#include <cstring>

#include "framework/app/TernAppBase.h"
#include "framework/base/CritSect.h"
#include "framework/display/DDInterface.h"
#include "framework/display/DXErrorName.h"
#include "framework/display/ImageTextures.h"
#include "framework/display/TextureSize.h"
#include "framework/display/TextureUpload.h"
#include "framework/graphics/MemoryImage.h"
#include "platform/win32/Window.h"

namespace Tern
{

// Text of the latest failed call, written by CheckDXError. Init clears it, and so does the end of
// an open scene.
std::string gD3DErrorText;
bool gD3DRenderTargetFailed = false;
uint32_t gTextureFormats = 0;
// Has to agree with the filter set on the device, so it goes back to false wherever point
// filtering is set anew.
bool gTextureFilterLinear = false;

namespace
{

const char kRuntimeErrorValue[] = "Test3D\\RuntimeError";

// The display's lock when the renderer has met the display; before that no
// image has textures and there is nothing to guard.
class ImagesLock
{
public:
    explicit ImagesLock(CritSect* section) : mSection(section)
    {
        if (mSection != nullptr)
        {
            mSection->Enter();
        }
    }
    ~ImagesLock()
    {
        if (mSection != nullptr)
        {
            mSection->Leave();
        }
    }
    ImagesLock(const ImagesLock&) = delete;
    ImagesLock& operator=(const ImagesLock&) = delete;

private:
    // Kept from construction, so Enter and Leave act on the same section even if the renderer's
    // own pointer changes in between.
    CritSect* mSection;
};

// Adds the flag of one offered format to gTextureFormats, which the caller must zero before the
// enumeration starts. D3DENUMRET_OK asks for the next format.
HRESULT EnumTextureFormatsCallback(DDPIXELFORMAT* format, LPVOID)
{
    if (format != nullptr)
    {
        gTextureFormats |= D3DInterface::ClassifyPixelFormat(*format);
    }
    return D3DENUMRET_OK;
}

HRESULT EnumZBufferFormatsCallback(DDPIXELFORMAT*, LPVOID)
{
    return D3DENUMRET_OK;
}

// Nulling the pointer makes a second release harmless and lets the null tests elsewhere tell that
// the object is gone.
template <typename T> void ReleaseAndClear(T*& object)
{
    if (object != nullptr)
    {
        object->Release();
        object = nullptr;
    }
}

void SetTextureLimitsFromCaps(const D3DDEVICEDESC7& caps)
{
    if (caps.dwMaxTextureWidth == 0)
    {
        // The device names no limits: one safe size.
        gMinTextureWidth = gMinTextureHeight = 64;
        gMaxTextureWidth = gMaxTextureHeight = 64;
        gMaxTextureAspectRatio = 1;
        return;
    }
    // Compares as unsigned before converting, so a huge value ends at the upper bound instead of
    // turning negative. A maximum width of 2048 becomes 1024, and a minimum of 0 becomes 1.
    const auto limit = [](DWORD value, int lowest, int highest)
    { return value < DWORD(lowest) ? lowest : (value > DWORD(highest) ? highest : int(value)); };
    gMinTextureWidth = limit(caps.dwMinTextureWidth, 1, 1024);
    gMinTextureHeight = limit(caps.dwMinTextureHeight, 1, 1024);
    gMaxTextureWidth = limit(caps.dwMaxTextureWidth, 1, 1024);
    gMaxTextureHeight = limit(caps.dwMaxTextureHeight, 1, 1024);
    // Zero means that the device states no aspect limit, so a ratio too large to matter for sides
    // of at most 1024 stands in for it.
    gMaxTextureAspectRatio =
        caps.dwMaxTextureAspectRatio == 0 ? 0x10000 : limit(caps.dwMaxTextureAspectRatio, 1, 0x10000);
}

} // namespace

D3DInterface::D3DInterface()
    : mHWnd(nullptr), mWidth(640), mHeight(480), mDD(nullptr), mDrawSurface(nullptr), mD3D(nullptr),
      mD3DDevice(nullptr), mInScene(false), mWindowed(true), mDeepTarget(false), mTargetFormat(nullptr),
      mCritSect(nullptr)
{
    // Until a device has reported its caps, the texture limits are the same 64 by 64 as for a
    // device that names none.
    std::memset(&mViewport, 0, sizeof(mViewport));
    gMinTextureWidth = gMinTextureHeight = 64;
    gMaxTextureWidth = gMaxTextureHeight = 64;
    gMaxTextureAspectRatio = 1;
}

D3DInterface::~D3DInterface()
{
    Cleanup();
}

// Returns true on failure, so callers can leave at once. The text joins operation and error name
// with a colon and is also written to the registry when there is an application object.
bool D3DInterface::CheckDXError(HRESULT result, const char* operation)
{
    if (!FAILED(result))
    {
        return false;
    }
    gD3DErrorText = std::string(operation) + ": " + DXErrorName(result);
    if (gAppBase != nullptr)
    {
        gAppBase->RegistryWriteString(kRuntimeErrorValue, gD3DErrorText);
    }
    return true;
}

bool D3DInterface::Init(DDInterface* display)
{
    // A second start replaces everything of the first, textures included:
    // they belong to the old device.
    Cleanup();
    gD3DErrorText.clear();
    mCritSect = &display->mCritSect;
    // Borrowed without adding a reference, which is why Cleanup does not release it. The surface
    // queried below does carry its own reference and is released there.
    mDD = display->mDirectDraw7;
    mHWnd = display->mHWnd;
    mWidth = display->mWidth;
    mHeight = display->mHeight;
    void* surface = nullptr;
    // A missing draw surface is turned into an error code, so it takes the same reporting path as
    // a failed query.
    const HRESULT queried = display->mDrawSurface != nullptr
                                ? display->mDrawSurface->QueryInterface(IID_IDirectDrawSurface7, &surface)
                                : DDERR_INVALIDOBJECT;
    if (CheckDXError(queried, "Query DrawSurface"))
    {
        return false;
    }
    mDrawSurface = static_cast<IDirectDrawSurface7*>(surface);
    mWindowed = display->mWindowed;
    // A 16-bit display gives false, a 32-bit one true.
    mDeepTarget = display->mBitCount > 16;
    mTargetFormat = display;
    return InitDevice();
}

bool D3DInterface::InitDevice()
{
    // A display made through the old entry point has no DirectDraw 7 object
    // to ask.
    void* direct3D = nullptr;
    const HRESULT queried = mDD != nullptr ? mDD->QueryInterface(IID_IDirect3D7, &direct3D) : E_NOINTERFACE;
    if (CheckDXError(queried, "QueryInterface IID_IDirect3D7"))
    {
        return false;
    }
    mD3D = static_cast<IDirect3D7*>(direct3D);
    if (CheckDXError(mD3D->CreateDevice(IID_IDirect3DHALDevice, mDrawSurface, &mD3DDevice),
                     "CreateDevice IID_IDirect3DHALDevice"))
    {
        // BeginFrame and PrepareTextures take a null device as the sign that nothing can be drawn.
        mD3DDevice = nullptr;
        return false;
    }
    D3DDEVICEDESC7 caps;
    std::memset(&caps, 0, sizeof(caps));
    if (CheckDXError(mD3DDevice->GetCaps(&caps), ""))
    {
        return false;
    }
    SetTextureLimitsFromCaps(caps);
    gTextureFilterLinear = false;

    gTextureFormats = 0;
    mD3DDevice->EnumTextureFormats(EnumTextureFormatsCallback, nullptr);
    // Must follow the enumeration, which may have set the palette bit. Without alpha in palettes,
    // 8-bit textures could not carry transparency, so that format is withdrawn.
    if ((caps.dpcTriCaps.dwTextureCaps & D3DPTEXTURECAPS_ALPHAPALETTE) == 0)
    {
        gTextureFormats &= ~uint32_t(TextureFormat_Palette8);
    }
    SetViewportFromWindow();
    mD3D->EnumZBufferFormats(IID_IDirect3DHALDevice, EnumZBufferFormatsCallback, nullptr);
    // Clears to opaque black. No rectangles means the whole viewport, so the viewport has to be
    // set first.
    mD3DDevice->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0);
    return true;
}

// Only the size of the client area counts, since the origin stays at 0, 0. A client area with
// screen corners 100, 50 and 740, 530 gives 640 by 480. Without a device the values are just
// stored.
void D3DInterface::SetViewportFromWindow()
{
    RECT client = {0, 0, 0, 0};
    GetClientRect(mHWnd, &client);
    POINT topLeft = {client.left, client.top};
    POINT bottomRight = {client.right, client.bottom};
    ClientToScreen(mHWnd, &topLeft);
    ClientToScreen(mHWnd, &bottomRight);
    mViewport.dwX = 0;
    mViewport.dwY = 0;
    mViewport.dwWidth = DWORD(bottomRight.x - topLeft.x);
    mViewport.dwHeight = DWORD(bottomRight.y - topLeft.y);
    mViewport.dvMinZ = 0.0f;
    mViewport.dvMaxZ = 1.0f;
    if (mD3DDevice != nullptr)
    {
        mD3DDevice->SetViewport(&mViewport);
    }
}

// Returns true when a scene is open and drawing may go on. Calls within an open scene return early
// and leave the states alone, while a minimized application gets false even then.
bool D3DInterface::BeginFrame()
{
    if (gAppBase != nullptr && gAppBase->mMinimized)
    {
        return false;
    }
    if (mInScene)
    {
        return true;
    }
    // After the full-screen release a draw may still come in the same pass.
    if (mD3DDevice == nullptr)
    {
        return false;
    }
    // The target is set before the scene opens. On failure mInScene stays false, so the next call
    // tries again, and the global flag stays up until an attempt succeeds.
    if (FAILED(mD3DDevice->SetRenderTarget(mDrawSurface, 0)))
    {
        gD3DRenderTargetFailed = true;
        return false;
    }
    gD3DRenderTargetFailed = false;
    mD3DDevice->BeginScene();

    struct RenderState
    {
        D3DRENDERSTATETYPE state;
        DWORD value;
    };
    struct StageState
    {
        D3DTEXTURESTAGESTATETYPE state;
        DWORD value;
    };
    // Ordinary transparency: source alpha weighs the new pixel and its inverse the old one.
    // Vertices come with their final colours, so lighting is off.
    const RenderState blend[] = {
        {D3DRENDERSTATE_ALPHABLENDENABLE, TRUE},
        {D3DRENDERSTATE_SRCBLEND, D3DBLEND_SRCALPHA},
        {D3DRENDERSTATE_DESTBLEND, D3DBLEND_INVSRCALPHA},
        {D3DRENDERSTATE_LIGHTING, FALSE},
    };
    // Point sampling keeps texels sharp, and clamping stops an edge from picking up texels of the
    // opposite side.
    const StageState stage[] = {
        {D3DTSS_MINFILTER, D3DTFN_POINT},     {D3DTSS_MAGFILTER, D3DTFG_POINT},
        {D3DTSS_MIPFILTER, D3DTFP_NONE},      {D3DTSS_ALPHAOP, D3DTOP_MODULATE},
        {D3DTSS_ADDRESSU, D3DTADDRESS_CLAMP}, {D3DTSS_ADDRESSV, D3DTADDRESS_CLAMP},
    };
    // Depth testing and culling are off, so later draws cover earlier ones whichever way their
    // triangles wind.
    const RenderState rest[] = {
        {D3DRENDERSTATE_DITHERENABLE, FALSE},    {D3DRENDERSTATE_SPECULARENABLE, FALSE},
        {D3DRENDERSTATE_ZWRITEENABLE, FALSE},    {D3DRENDERSTATE_ZENABLE, D3DZB_FALSE},
        {D3DRENDERSTATE_CULLMODE, D3DCULL_NONE},
    };
    for (const RenderState& s : blend)
    {
        mD3DDevice->SetRenderState(s.state, s.value);
    }
    for (const StageState& s : stage)
    {
        mD3DDevice->SetTextureStageState(0, s.state, s.value);
    }
    for (const RenderState& s : rest)
    {
        mD3DDevice->SetRenderState(s.state, s.value);
    }
    mInScene = true;
    gTextureFilterLinear = false;
    return true;
}

void D3DInterface::EndFrame()
{
    if (!mInScene)
    {
        return;
    }
    if (mD3DDevice != nullptr)
    {
        mD3DDevice->EndScene();
    }
    mInScene = false;
    gD3DErrorText.clear();
}

// Can be called repeatedly, as everything it frees is nulled or emptied. It reads the images in
// mImages and takes the display's lock, so both must still exist, also when the destructor runs.
void D3DInterface::Cleanup()
{
    // The scene has to end while the device is still there.
    EndFrame();
    {
        // During a restart this is still the former display's lock, because Init stores the new
        // one afterwards. The block gives it up before the device is released.
        ImagesLock lock(mCritSect);
        for (MemoryImage* image : mImages)
        {
            delete image->mImageTextures;
            image->mImageTextures = nullptr;
        }
        mImages.clear();
    }
    ReleaseAndClear(mD3DDevice);
    ReleaseAndClear(mD3D);
    ReleaseAndClear(mDrawSurface);
}

bool D3DInterface::PrepareTextures(MemoryImage* image)
{
    if (image == nullptr || mD3DDevice == nullptr)
    {
        return false;
    }
    // Held throughout: another thread may drop the image's textures.
    ImagesLock lock(mCritSect);
    bool discard = false;
    if (image->mImageTextures == nullptr)
    {
        // Being listed here is what lets Cleanup find the textures. An image must therefore go
        // through RemoveImageTextures before it is destroyed.
        mImages.insert(image);
        image->mImageTextures = new ImageTextures();
        // Read only when the textures are first made, so later refreshes do not ask for another
        // discard.
        discard = image->mDiscardRequested;
    }
    if (mDeepTarget)
    {
        // A 565 texture would cut each channel to 5 or 6 bits on a target
        // that shows all 8.
        image->mTextureFlags |= TextureFlag_Keep8888;
    }
    ImageTextures* const textures = image->mImageTextures;
    textures->Refresh(image, mD3DDevice, mDD);
    if (discard)
    {
        // The textures now hold the picture; the image frees its own copies
        // when they really do.
        image->DiscardBits();
    }
    // On false the textures object stays attached and listed, and the next call refreshes it
    // again.
    return textures->mFormat != TextureFormat_None;
}

// Needs mBits allocated and the textures built for the image's present size. A false from inside
// the loop can come after earlier pieces were read, so the bits may then be partly overwritten.
bool D3DInterface::CopyTexturesToBits(MemoryImage* image)
{
    ImagesLock lock(mCritSect);
    const ImageTextures* const textures = image->mImageTextures;
    if (textures == nullptr || image->mBits == nullptr || textures->mWidth != image->mWidth ||
        textures->mHeight != image->mHeight)
    {
        return false;
    }
    for (int row = 0; row < textures->mRows; ++row)
    {
        for (int column = 0; column < textures->mColumns; ++column)
        {
            const TexturePiece& piece =
                textures->mPieces[size_t(row) * size_t(textures->mColumns) + size_t(column)];
            // A piece never made holds nothing to copy.
            if (piece.mTexture == nullptr)
            {
                return false;
            }
            const int x = column * textures->mPieceWidth;
            const int y = row * textures->mPieceHeight;
            // Pieces at the right and bottom may reach past the picture, so the copy is cut to
            // what is left. With an image 300 wide and pieces 256 apart, column 1 starts at 256
            // and copies at most 44 pixels.
            const int width = image->mWidth - x < piece.mWidth ? image->mWidth - x : piece.mWidth;
            const int height = image->mHeight - y < piece.mHeight ? image->mHeight - y : piece.mHeight;
            if (!ReadTextureRect(piece.mTexture, textures->mPalette, image, x, y, width, height,
                                 textures->mFormat))
            {
                return false;
            }
        }
    }
    return true;
}

void D3DInterface::RemoveImageTextures(MemoryImage* image)
{
    ImagesLock lock(mCritSect);
    // An image without textures is left alone, so a repeated call does no harm.
    if (image->mImageTextures == nullptr)
    {
        return;
    }
    delete image->mImageTextures;
    image->mImageTextures = nullptr;
    mImages.erase(image);
}

bool D3DInterface::TexturesHoldPicture(const MemoryImage* image)
{
    ImagesLock lock(mCritSect);
    return image->mImageTextures != nullptr && image->mImageTextures->HoldsPicture(image);
}

// On false the caller's structure is left unwritten.
bool D3DInterface::GetTextureMemory(const MemoryImage* image, TextureMemory* memory) const
{
    ImagesLock lock(mCritSect);
    const ImageTextures* const textures = image->mImageTextures;
    if (textures == nullptr)
    {
        return false;
    }
    memory->mFormat = TextureFormatName(textures->mFormat);
    memory->mBytes = textures->mTextureMemory;
    return true;
}

} // namespace Tern
