#pragma once
// The Direct3D renderer of the display. This system has no Direct3D device
// yet: Init reports that, so a display asked for 3D fails with
// RESULT_3D_FAIL and the application brings it up again without 3D.

#include <cstdint>
#include <string>

namespace Tern
{

class DDInterface;
class MemoryImage;

// The renderer's failure text of the current frame; empty = no failure.
extern std::string gD3DErrorText;
// The last render-target change of a frame failed.
extern bool gD3DRenderTargetFailed;

// What the textures of one image take, as the image report shows it.
struct TextureMemory
{
    std::string mFormat; // "A8R8G8B8", "A4R4G4B4", "R5G6B5" or "Palette8"
    int64_t mBytes = 0;
};

class D3DInterface
{
public:
    D3DInterface();
    virtual ~D3DInterface();

    // False, with gD3DErrorText set, when 3D drawing cannot be used.
    bool Init(DDInterface* display);
    void Cleanup();
    // Ends the frame's drawing; called once per presented frame.
    void EndFrame();
    // Drops the textures an image holds.
    void RemoveImageTextures(MemoryImage* image);
    // Copies an image's textures back into its pixels; false when it has none.
    bool CopyTexturesToBits(MemoryImage* image);
    // False when the image has no textures.
    bool GetTextureMemory(const MemoryImage* image, TextureMemory* memory) const;

private:
    D3DInterface(const D3DInterface&) = delete;
    D3DInterface& operator=(const D3DInterface&) = delete;
};

} // namespace Tern
