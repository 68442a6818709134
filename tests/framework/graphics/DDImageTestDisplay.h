#pragma once
// The display of the surface-image tests and the readers of what they draw.

#include <cstring>
#include <gtest/gtest.h>
#include <vector>

#include "framework/graphics/DDImage.h"
#include "platform/ddraw/DDraw.h"
#include "tests/support/HeadlessDisplay.h"

namespace DDImageTest
{

// The display the surface tests draw on: started as the program starts it,
// and ready, or the test fails here.
class DDImageTestDisplay : public TestSupport::HeadlessDisplay
{
public:
    explicit DDImageTestDisplay(int depth) : HeadlessDisplay(depth)
    {
        EXPECT_TRUE(IsReady()) << "display result " << GetResult();
    }

    // An off-screen surface of the display's format, one reference.
    IDirectDrawSurface* MakeSurface(int width, int height)
    {
        IDirectDrawSurface* const surface = HeadlessDisplay::MakeSurface(width, height);
        EXPECT_NE(nullptr, surface) << "no surface";
        return surface;
    }
};

// The raw pixels of a surface, row by row, at its depth.
inline std::vector<uint32_t> ReadSurface(IDirectDrawSurface* surface)
{
    std::vector<uint32_t> pixels;
    DDSURFACEDESC desc;
    std::memset(&desc, 0, sizeof(desc));
    desc.dwSize = sizeof(desc);
    if (FAILED(surface->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr)))
    {
        ADD_FAILURE() << "Lock failed";
        return pixels;
    }
    const int bytes = static_cast<int>(desc.ddpfPixelFormat.dwRGBBitCount / 8);
    for (DWORD y = 0; y < desc.dwHeight; ++y)
    {
        const uint8_t* row = static_cast<const uint8_t*>(desc.lpSurface) + size_t(y) * size_t(desc.lPitch);
        for (DWORD x = 0; x < desc.dwWidth; ++x)
        {
            uint32_t value = 0;
            std::memcpy(&value, row + size_t(x) * size_t(bytes), size_t(bytes));
            pixels.push_back(value);
        }
    }
    surface->Unlock(nullptr);
    return pixels;
}

// The surface's source colour key; false when it has none.
inline bool GetSourceKey(IDirectDrawSurface* surface, uint32_t& key)
{
    DDSURFACEDESC desc;
    std::memset(&desc, 0, sizeof(desc));
    desc.dwSize = sizeof(desc);
    if (FAILED(surface->GetSurfaceDesc(&desc)) || (desc.dwFlags & DDSD_CKSRCBLT) == 0)
    {
        return false;
    }
    key = desc.ddckCKSrcBlt.dwColorSpaceLowValue;
    return true;
}

inline std::vector<uint32_t> CopyBits(Tern::MemoryImage& image)
{
    const uint32_t* bits = image.GetBits();
    if (bits == nullptr)
    {
        return {};
    }
    return std::vector<uint32_t>(bits, bits + image.GetPixelCount());
}

} // namespace DDImageTest
