#include "framework/display/D3DInterface.h"

namespace Tern
{

std::string gD3DErrorText;
bool gD3DRenderTargetFailed = false;

namespace
{

const char kNoDevice[] = "no Direct3D device on this system";

} // namespace

D3DInterface::D3DInterface() {}

D3DInterface::~D3DInterface()
{
    Cleanup();
}

bool D3DInterface::Init(DDInterface* display)
{
    (void)display;
    gD3DErrorText = kNoDevice;
    return false;
}

void D3DInterface::Cleanup() {}

void D3DInterface::EndFrame() {}

void D3DInterface::RemoveImageTextures(MemoryImage* image)
{
    // Nothing ever gets a texture without a device.
    (void)image;
}

bool D3DInterface::CopyTexturesToBits(MemoryImage* image)
{
    (void)image;
    return false;
}

bool D3DInterface::GetTextureMemory(const MemoryImage* image, TextureMemory* memory) const
{
    (void)image;
    (void)memory;
    return false;
}

} // namespace Tern
