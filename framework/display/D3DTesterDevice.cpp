// The device checks of the 3D start-up test: adapter, video memory, driver
// date, card lists, texture formats, and the objects the scenes need.

#include <cstring>

#include "framework/app/PathUtils.h"
#include "framework/app/StringUtils.h"
#include "framework/app/TernAppBase.h"
#include "framework/display/D3DInterface.h"
#include "framework/display/D3DTester.h"
#include "framework/display/DXErrorName.h"
#include "framework/display/TextureFormat.h"
#include "platform/gdi/Gdi.h"
#include "platform/win32/FileHandle.h"
#include "platform/win32/Library.h"
#include "platform/win32/Module.h"
#include "platform/win32/Registry.h"

namespace Tern
{

namespace
{

const DWORD kTargetSize = 100;
const DWORD kTextureSize = 64;

// The size field must be filled in before the structure is handed to DirectDraw, which uses it to
// tell structure versions apart. The zeroed rest keeps stack leftovers out of the calls.
DDSURFACEDESC2 ZeroDesc()
{
    DDSURFACEDESC2 desc;
    memset(&desc, 0, sizeof(desc));
    desc.dwSize = DDSURFACEDESC2_DESIGN_SIZE;
    return desc;
}

} // namespace

// Returning D3DENUMRET_OK asks for the next format, so the word ends up holding the class bits of
// the whole enumeration. The caller must start it at zero.
HRESULT TestTextureFormatsCallback(DDPIXELFORMAT* format, LPVOID context)
{
    *static_cast<uint32_t*>(context) |= D3DInterface::ClassifyPixelFormat(*format);
    return D3DENUMRET_OK;
}

// False has two meanings here: a check failed and the reason is recorded, or a stored verdict was
// found and nothing needs drawing. The caller tells them apart by the texts, not by the return
// value.
bool D3DTester::TestDevice(HWND window, IDirectDraw7* dd)
{
    ReleaseObjects();
    mDriverYear = 0;

    const std::string keyPath =
        "SOFTWARE\\" + RemoveTrailingSlash(gAppBase != nullptr ? gAppBase->mRegistryKey : std::string()) +
        "\\Test3D";
    RegCreateKeyExA(HKEY_LOCAL_MACHINE, keyPath.c_str(), 0, const_cast<LPSTR>(""), 0, KEY_ALL_ACCESS, nullptr,
                    &mRegKey, nullptr);

    try
    {
        if (dd != nullptr)
        {
            // The tester takes its own reference, so mDD is released in the same way whether it
            // was borrowed here or created below.
            dd->AddRef();
            mDD = dd;
        }
        else
        {
            const LPDIRECTDRAWCREATEEX create =
                reinterpret_cast<LPDIRECTDRAWCREATEEX>(GetProcAddress(gDDrawDLL, "DirectDrawCreateEx"));
            if (create == nullptr)
            {
                return Fail("No DirectDrawCreateEx");
            }
            void* object = nullptr;
            ThrowDXError(create(nullptr, &object, IID_IDirectDraw7, nullptr), "DirectDrawCreateEx");
            mDD = static_cast<IDirectDraw7*>(object);
        }

        DDDEVICEIDENTIFIER2 identifier;
        memset(&identifier, 0, sizeof(identifier));
        ThrowDXError(mDD->GetDeviceIdentifier(&identifier, 0), "GetDeviceIdentifier");
        // The GUID has to be known before ReadCachedResults, because a stored verdict counts only
        // for the adapter it was reached on.
        mDisplayGUID = identifier.guidDeviceIdentifier;

        // Memory is measured before the registry is consulted, so too little of it fails the test
        // even when a stored verdict exists.
        if (!CheckVideoMemory())
        {
            return false;
        }

        if (ReadCachedResults())
        {
            return false;
        }
        // Reached only when no stored verdict applied. A failure in any later step therefore
        // happens with writing already switched on.
        mWriteResults = true;

        // The names are fixed-size fields a driver may fill to the brim.
        identifier.szDriver[sizeof(identifier.szDriver) - 1] = '\0';
        identifier.szDescription[sizeof(identifier.szDescription) - 1] = '\0';
        CheckDriverYear(identifier.szDriver);
        // An unknown card is no reason to stop. The warning is recorded and the remaining checks
        // still run.
        if (!IsSupportedCard(identifier.szDescription))
        {
            Warn(FormatString("Unsupported video card: %s", identifier.szDescription));
        }

        void* direct3D = nullptr;
        ThrowDXError(mDD->QueryInterface(IID_IDirect3D7, &direct3D), "QueryInterface IID_IDirect3D7");
        mD3D = static_cast<IDirect3D7*>(direct3D);
        ThrowDXError(mDD->SetCooperativeLevel(window, DDSCL_NORMAL), "SetCooperativeLevel");

        DDSURFACEDESC2 target = ZeroDesc();
        target.dwFlags = DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH;
        target.dwWidth = kTargetSize;
        target.dwHeight = kTargetSize;
        // DDSCAPS_3DDEVICE is what lets CreateDevice below accept this surface as its render
        // target.
        target.ddsCaps.dwCaps = DDSCAPS_3DDEVICE | DDSCAPS_OFFSCREENPLAIN;
        ThrowDXError(mDD->CreateSurface(&target, &mPrimarySurface, nullptr), "CreateSurface (Primary)");
        mResultImage.Create(int32_t(kTargetSize), int32_t(kTargetSize));

        // Only the hardware device is asked for. A machine that could offer just a software
        // rasteriser ends in the catch block and fails.
        ThrowDXError(mD3D->CreateDevice(IID_IDirect3DHALDevice, mPrimarySurface, &mD3DDevice),
                     "CreateDevice");
        // This needs the device, which does the enumerating, and must precede the textures, whose
        // format follows the flag it sets.
        if (!CheckTextureFormats())
        {
            return false;
        }

        DDSURFACEDESC2 texture = ZeroDesc();
        texture.dwFlags = DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH | DDSD_PIXELFORMAT;
        texture.dwWidth = kTextureSize;
        texture.dwHeight = kTextureSize;
        texture.ddsCaps.dwCaps = DDSCAPS_TEXTURE;
        texture.ddsCaps.dwCaps2 = DDSCAPS2_TEXTUREMANAGE;
        D3DInterface::FillPixelFormat(gTest8888Textures ? TextureFormat_A8R8G8B8 : TextureFormat_A4R4G4B4,
                                      &texture.ddpfPixelFormat);
        ThrowDXError(mDD->CreateSurface(&texture, &mTextureSurface1, nullptr),
                     "CreateSurface (TextureSurface1)");
        ThrowDXError(mDD->CreateSurface(&texture, &mTextureSurface2, nullptr),
                     "CreateSurface (TextureSurfacd2)");
    }
    catch (const TestException& error)
    {
        // Every failed DirectX call above ends here as a failure reason. Objects made up to that
        // point stay in the members until they are released.
        return Fail(error.mMessage);
    }
    return true;
}

// Compares the adapter's memory, in whole megabytes, with the two limits. Below the minimum it
// fails, below the recommendation it only warns, and an amount equal to a limit satisfies it.
bool D3DTester::CheckVideoMemory()
{
    const HDC screen = GetDC(nullptr);
    const uint32_t width = uint32_t(GetDeviceCaps(screen, HORZRES));
    const uint32_t height = uint32_t(GetDeviceCaps(screen, VERTRES));
    const uint32_t bitsPerPixel = uint32_t(GetDeviceCaps(screen, BITSPIXEL));
    ReleaseDC(nullptr, screen);

    DDSCAPS2 caps = {};
    caps.dwCaps = DDSCAPS_VIDEOMEMORY;
    DWORD total = 0;
    DWORD free = 0;
    const HRESULT asked = mDD->GetAvailableVidMem(&caps, &total, &free);
    // An unanswered query leaves the amount unknown, which counts as a warning rather than as too
    // little memory.
    if (asked < 0)
    {
        Warn(FormatString("GetAvailableVidMem failed: %s", DXErrorName(asked).c_str()));
        return true;
    }
    // The visible screen's own bytes are added to the reported total before rounding down. At 1024
    // x 768 and 32 bits they are 3,145,728 bytes, exactly 3 MB, so a reported 61 MB counts as 64.
    const uint32_t megabytes = (uint32_t(total) + width * height * (bitsPerPixel / 8)) >> 20;
    if (megabytes < mMinVidMemory)
    {
        return Fail("Not enough video memory.");
    }
    if (megabytes < mRecVidMemory)
    {
        Warn("Low video memory.");
    }
    return true;
}

// Looks the driver file up on disk and keeps the year of its last write. When the file cannot be
// opened or its time read, mDriverYear keeps the 0 that TestDevice gave it.
void D3DTester::CheckDriverYear(const char* driver)
{
    std::string path = driver;
    if (path.find_first_of("/\\") == std::string::npos)
    {
        char directory[260];
        const UINT length = GetSystemDirectoryA(directory, sizeof(directory));
        // The call returns 0 on failure and the needed size when the buffer is too small. In both
        // cases the bare name is kept.
        if (length != 0 && length < sizeof(directory))
        {
            path = AddTrailingSlash(directory, true) + path;
        }
    }
    HANDLE const file =
        CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
    {
        return;
    }
    FILETIME written = {};
    SYSTEMTIME date = {};
    if (GetFileTime(file, nullptr, nullptr, &written) && FileTimeToSystemTime(&written, &date))
    {
        mDriverYear = date.wYear;
    }
    CloseHandle(file);
}

bool D3DTester::CheckTextureFormats()
{
    uint32_t formats = 0;
    ThrowDXError(mD3DDevice->EnumTextureFormats(TestTextureFormatsCallback, &formats), "EnumTextureFormats");
    if ((formats & TextureFormat_A8R8G8B8) != 0)
    {
        gTest8888Textures = true;
        return true;
    }
    // Recorded before the fallback is looked at: a card with only A4R4G4B4 passes with this
    // warning, and one with neither format carries both the warning and the failure.
    Warn("A8R8G8B8 texture format not supported.");
    if ((formats & TextureFormat_A4R4G4B4) == 0)
    {
        return Fail("A4R4G4B4 and A8R8G8B8 texture formats not supported.");
    }
    gTest8888Textures = false;
    return true;
}

} // namespace Tern
