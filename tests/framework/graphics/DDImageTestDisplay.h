#pragma once
// A display for surface-image tests without a window: a DirectDraw object at
// the normal cooperative level with a primary surface of the chosen depth
// (16 = 565, 15 = 555, 32 = 888), the display's pixel format read from it,
// over a fresh DirectDraw hardware and a memory presenter. Unlike a started
// display it has no cursor areas, so the display's image set holds only what
// a test makes. The application sees it as its display.

#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

#include "framework/app/TernAppBase.h"
#include "framework/display/DDInterface.h"
#include "framework/graphics/DDImage.h"
#include "platform/ddraw/DDraw.h"
#include "platform/ddraw/DDrawHardware.h"
#include "platform/ddraw/MemoryPresenter.h"
#include "tests/support/HeadlessDisplay.h"

namespace DDImageTest
{

class DDImageTestDisplay
{
public:
    explicit DDImageTestDisplay(int depth)
    {
        mHardware->SetForcedDepth(depth);
        mApp = std::make_unique<Tern::TernAppBase>();
        mDisplay = std::make_unique<Tern::DDInterface>(mApp.get());
        mApp->mDDInterface = mDisplay.get();

        void* object = nullptr;
        EXPECT_EQ(DD_OK, DirectDrawCreateEx(nullptr, &object, IID_IDirectDraw7, nullptr));
        mDisplay->mDirectDraw7 = static_cast<IDirectDraw7*>(object);
        EXPECT_EQ(DD_OK, mDisplay->mDirectDraw7->SetCooperativeLevel(nullptr, DDSCL_NORMAL));

        DDSURFACEDESC2 primary;
        std::memset(&primary, 0, sizeof(primary));
        primary.dwSize = sizeof(primary);
        primary.dwFlags = DDSD_CAPS;
        primary.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE;
        EXPECT_EQ(DD_OK, mDisplay->CreateSurface(&primary, &mDisplay->mPrimarySurface, nullptr));

        DDSURFACEDESC desc;
        std::memset(&desc, 0, sizeof(desc));
        desc.dwSize = sizeof(desc);
        EXPECT_EQ(DD_OK, mDisplay->mPrimarySurface->GetSurfaceDesc(&desc));
        const DDPIXELFORMAT& f = desc.ddpfPixelFormat;
        mDisplay->SetPixelFormat(static_cast<int>(f.dwRGBBitCount), f.dwRBitMask, f.dwGBitMask, f.dwBBitMask);
    }

    ~DDImageTestDisplay() { mApp->mDDInterface = nullptr; }

    DDImageTestDisplay(const DDImageTestDisplay&) = delete;
    DDImageTestDisplay& operator=(const DDImageTestDisplay&) = delete;

    Tern::DDInterface* Get() const { return mDisplay.get(); }
    Platform::DDrawHardware& Hardware() { return Platform::GetDDrawHardware(); }
    int LiveSurfaces() { return Platform::GetDDrawHardware().GetLiveObjects().surfaces; }

    // An off-screen surface of the display's format, one reference.
    IDirectDrawSurface* MakeSurface(int width, int height)
    {
        IDirectDrawSurface* const surface = TestSupport::MakeOffscreenSurface(*mDisplay, width, height);
        EXPECT_NE(nullptr, surface) << "no surface";
        return surface;
    }

private:
    // Declared first so the hardware outlives the display that uses it.
    Platform::ScopedDDrawHardware mHardware;
    Platform::ScopedMemoryPresenter mPresenter;
    std::unique_ptr<Tern::TernAppBase> mApp;
    std::unique_ptr<Tern::DDInterface> mDisplay;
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
