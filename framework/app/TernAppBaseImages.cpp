#include "framework/app/TernAppBase.h"

namespace Tern
{

// The lock moves from the application's own section to the display's when
// the display device is made. That happens in Init on the main thread before
// the loading thread starts, so no image is being added or removed then.
CritSect& TernAppBase::GetDisplayLock()
{
    CritSect* const displayLock = DisplayCritSect();
    return displayLock != nullptr ? *displayLock : mCritSect;
}

const NativeDisplay* TernAppBase::GetNativeDisplay()
{
    const NativeDisplay* const format = DisplayFormat();
    return format != nullptr ? format : mNoDisplayServices.GetNativeDisplay();
}

void TernAppBase::AddMemoryImage(MemoryImage* image)
{
    CritSectLock lock(GetDisplayLock());
    mMemoryImages.insert(image);
}

void TernAppBase::RemoveMemoryImage(MemoryImage* image)
{
    {
        CritSectLock lock(GetDisplayLock());
        mMemoryImages.erase(image);
    }
    RemoveImageTextures(image);
}

void TernAppBase::RemoveImageTextures(MemoryImage* image)
{
    DisplayRemoveImageTextures(image);
}

bool TernAppBase::Is3DAccelerated()
{
    return DisplayIs3D();
}

bool TernAppBase::CopyTexturesToBits(MemoryImage* image)
{
    return DisplayCopyTexturesToBits(image);
}

const uint8_t* TernAppBase::GetSaturationTable()
{
    return mSaturationTable;
}

const int* TernAppBase::GetRedClampTable()
{
    const int* const table = DisplayClampTable(0);
    return table != nullptr ? table : mNoDisplayServices.GetRedClampTable();
}

const int* TernAppBase::GetGreenClampTable()
{
    const int* const table = DisplayClampTable(1);
    return table != nullptr ? table : mNoDisplayServices.GetGreenClampTable();
}

const int* TernAppBase::GetBlueClampTable()
{
    const int* const table = DisplayClampTable(2);
    return table != nullptr ? table : mNoDisplayServices.GetBlueClampTable();
}

} // namespace Tern
