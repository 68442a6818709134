/*
 * Serves images without an application: it holds one pixel format, set at construction, and a set
 * of live image pointers it does not own. The methods here touch that set only under mCritSect,
 * which GetDisplayLock also hands out, so a caller can hold off changes to it. The 3D queries
 * answer false or null.
 */
#include "framework/graphics/BasicImageServices.h"

namespace Tern
{

BasicImageServices::BasicImageServices()
{
    mDisplay.SetPixelFormat(32, 0xFF0000u, 0xFF00u, 0xFFu);
}

BasicImageServices::BasicImageServices(int bitCount, uint32_t redMask, uint32_t greenMask, uint32_t blueMask)
{
    mDisplay.SetPixelFormat(bitCount, redMask, greenMask, blueMask);
}

BasicImageServices::~BasicImageServices() {}

const NativeDisplay* BasicImageServices::GetNativeDisplay()
{
    return &mDisplay;
}

CritSect& BasicImageServices::GetDisplayLock()
{
    return mCritSect;
}

void BasicImageServices::AddMemoryImage(MemoryImage* image)
{
    CritSectLock lock(mCritSect);
    // A set, so adding an image twice keeps one entry and one removal clears it.
    mImages.insert(image);
}

void BasicImageServices::RemoveMemoryImage(MemoryImage* image)
{
    {
        CritSectLock lock(mCritSect);
        mImages.erase(image);
    }
    // The lock is released first: this call is virtual, and an override runs without
    // RemoveMemoryImage still holding it.
    RemoveImageTextures(image);
}

void BasicImageServices::RemoveImageTextures(MemoryImage*) {}

bool BasicImageServices::Is3DAccelerated()
{
    return false;
}

bool BasicImageServices::CopyTexturesToBits(MemoryImage*)
{
    return false;
}

bool BasicImageServices::TexturesHoldPicture(const MemoryImage*)
{
    return false;
}

Renderer3D* BasicImageServices::Get3DRenderer()
{
    return nullptr;
}

const uint8_t* BasicImageServices::GetSaturationTable()
{
    return DefaultSaturationTable();
}

const int* BasicImageServices::GetRedClampTable()
{
    return mDisplay.mRedClampTable;
}

const int* BasicImageServices::GetGreenClampTable()
{
    return mDisplay.mGreenClampTable;
}

const int* BasicImageServices::GetBlueClampTable()
{
    return mDisplay.mBlueClampTable;
}

size_t BasicImageServices::GetImageCount()
{
    CritSectLock lock(mCritSect);
    return mImages.size();
}

bool BasicImageServices::HasImage(MemoryImage* image)
{
    CritSectLock lock(mCritSect);
    return mImages.count(image) != 0;
}

} // namespace Tern
