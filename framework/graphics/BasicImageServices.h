#pragma once

#include <set>

#include "framework/base/CritSect.h"
#include "framework/graphics/ImageServices.h"
#include "framework/graphics/NativeDisplay.h"

namespace Tern
{

// Image services without an application: a fixed pixel format, its own lock
// and image set, no 3D. Tools and benchmarks draw memory images through it;
// tests derive their fakes from it.
class BasicImageServices : public ImageServices
{
public:
    // Defaults to a 32-bit display (masks 0xFF0000, 0xFF00, 0xFF).
    BasicImageServices();
    BasicImageServices(int bitCount, uint32_t redMask, uint32_t greenMask, uint32_t blueMask);
    ~BasicImageServices() override;

    const NativeDisplay* GetNativeDisplay() override;
    CritSect& GetDisplayLock() override;
    void AddMemoryImage(MemoryImage* image) override;
    void RemoveMemoryImage(MemoryImage* image) override;
    void RemoveImageTextures(MemoryImage* image) override;
    bool Is3DAccelerated() override;
    bool CopyTexturesToBits(MemoryImage* image) override;
    bool TexturesHoldPicture(const MemoryImage* image) override;
    Renderer3D* Get3DRenderer() override;
    const uint8_t* GetSaturationTable() override;
    const int* GetRedClampTable() override;
    const int* GetGreenClampTable() override;
    const int* GetBlueClampTable() override;

    // Live images, as the application would walk them.
    size_t GetImageCount();
    bool HasImage(MemoryImage* image);

protected:
    NativeDisplay mDisplay;
    CritSect mCritSect;
    std::set<MemoryImage*> mImages;
};

} // namespace Tern
