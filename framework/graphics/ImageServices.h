#pragma once

#include <cstdint>

namespace Tern
{

class CritSect;
class MemoryImage;
class NativeDisplay;
class Renderer3D;

// What memory images need of the application and its display: the pixel
// format, the display lock, the set of live images, the 3D texture store and
// the saturation tables. The application implements it; tests and tools use
// a small stand-alone one. Each image keeps the services it was made with.
class ImageServices
{
public:
    virtual ~ImageServices() {}

    // The running display's pixel format; null while there is no display.
    virtual const NativeDisplay* GetNativeDisplay() = 0;
    // The display's re-entrant lock, held while the image set changes.
    virtual CritSect& GetDisplayLock() = 0;

    // Called by every memory image's constructor and destructor. Removal also
    // drops the image's 3D textures.
    virtual void AddMemoryImage(MemoryImage* image) = 0;
    virtual void RemoveMemoryImage(MemoryImage* image) = 0;
    virtual void RemoveImageTextures(MemoryImage* image) = 0;

    virtual bool Is3DAccelerated() = 0;
    // Copies the image's texture contents back into its (already made)
    // pixels; false when it has no textures or they cannot be read.
    virtual bool CopyTexturesToBits(MemoryImage* image) = 0;
    // The image's 3D textures hold its whole current picture, so its own
    // copies may be freed. False when it has none, they failed to be made or
    // filled, or the picture changed since.
    virtual bool TexturesHoldPicture(const MemoryImage* image) = 0;
    // The renderer that draws the screen while the display is in 3D; null
    // when there is none.
    virtual Renderer3D* Get3DRenderer() = 0;

    // 512 entries, entry i = min(i, 255): saturating sums of two channels.
    virtual const uint8_t* GetSaturationTable() = 0;
    // Per-channel clamp tables of the display format: 2 * max + 1 entries,
    // entry i = min(i, max) with max = 2^bits - 1. Null without a display.
    virtual const int* GetRedClampTable() = 0;
    virtual const int* GetGreenClampTable() = 0;
    virtual const int* GetBlueClampTable() = 0;

    // The saturation table for images made without services.
    static const uint8_t* DefaultSaturationTable();
};

} // namespace Tern
