// The application's view of its display device, kept to these few functions
// so that the display device plugs in here and nowhere else. Until the device
// exists, and before its first successful start, each function answers as
// for an application without a display.

#include "framework/app/TernAppBase.h"
#include "framework/display/D3DInterface.h"
#include "framework/display/DDInterface.h"

namespace Tern
{

const NativeDisplay* TernAppBase::DisplayFormat() const
{
    // The format is known once the display has run at 16 or 32 bits.
    if (mDDInterface == nullptr || mDDInterface->mBitCount == 0)
    {
        return nullptr;
    }
    return mDDInterface;
}

CritSect* TernAppBase::DisplayCritSect() const
{
    return mDDInterface != nullptr ? &mDDInterface->mCritSect : nullptr;
}

void TernAppBase::DisplayRemoveImageTextures(MemoryImage* image)
{
    if (mDDInterface != nullptr)
    {
        mDDInterface->RemoveImageTextures(image);
    }
}

bool TernAppBase::DisplayIs3D() const
{
    return mDDInterface != nullptr && mDDInterface->mIs3D;
}

bool TernAppBase::DisplayCopyTexturesToBits(MemoryImage* image)
{
    return mDDInterface != nullptr && mDDInterface->mD3DInterface->CopyTexturesToBits(image);
}

bool TernAppBase::TexturesHoldPicture(const MemoryImage* image)
{
    return mDDInterface != nullptr && mDDInterface->mD3DInterface != nullptr &&
           mDDInterface->mD3DInterface->TexturesHoldPicture(image);
}

Renderer3D* TernAppBase::Get3DRenderer()
{
    return mDDInterface != nullptr ? mDDInterface->mD3DInterface : nullptr;
}

bool TernAppBase::DisplayTextureMemory(const MemoryImage* image, TextureMemory* memory) const
{
    return mDDInterface != nullptr && mDDInterface->mD3DInterface != nullptr &&
           mDDInterface->mD3DInterface->GetTextureMemory(image, memory);
}

const int* TernAppBase::DisplayClampTable(int channel) const
{
    if (mDDInterface == nullptr)
    {
        return nullptr;
    }
    switch (channel)
    {
    case 0:
        return mDDInterface->mRedClampTable;
    case 1:
        return mDDInterface->mGreenClampTable;
    case 2:
        return mDDInterface->mBlueClampTable;
    default:
        return nullptr;
    }
}

bool TernAppBase::DisplaySetCursorImage(Image* image)
{
    return mDDInterface != nullptr && mDDInterface->SetCursorImage(image);
}

} // namespace Tern
