/*
 * Surrounds each test with its own DirectDraw object and lets it describe, create, fill and read
 * surfaces. A description from OffscreenDesc goes to MakeSurface, which hands back a raw pointer
 * the caller has to release, usually through Ref. FillSurface and ReadPixel take the pixel size
 * and pitch from what Lock reports, so they serve different formats. References must be gone
 * before the fixture's TearDown counts the surfaces left.
 */
#pragma once
// What the DirectDraw tests share: a fresh hardware and a memory presenter
// per test, a DirectDraw 7 object, surfaces of a chosen format, and pixel
// access through Lock.

#include <cstring>
#include <functional>
#include <gtest/gtest.h>

#include "platform/ddraw/DDraw.h"
#include "platform/ddraw/DDrawHardware.h"
#include "platform/ddraw/PixelFormats.h"
#include "platform/ddraw/internal/InstalledPresenter.h"

namespace DDrawTest
{

// Holds one reference and gives it back.
template <class T> class Ref
{
public:
    Ref() = default;
    // Takes over the caller's reference without adding one.
    explicit Ref(T* object) : mObject(object) {}
    ~Ref() { Reset(); }
    // A copy would release the same single reference twice.
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;

    T* Get() const { return mObject; }
    T* operator->() const { return mObject; }
    // For calls that return an object through a pointer: the old reference is released first, and
    // whatever is written to the address is then owned here.
    T** Out()
    {
        Reset();
        return &mObject;
    }
    void Reset()
    {
        if (mObject != nullptr)
        {
            mObject->Release();
            mObject = nullptr;
        }
    }

private:
    T* mObject = nullptr;
};

inline DDSURFACEDESC2 OffscreenDesc(int width, int height, DWORD memory = DDSCAPS_SYSTEMMEMORY)
{
    DDSURFACEDESC2 desc = {};
    desc.dwSize = sizeof(desc);
    desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
    desc.dwWidth = static_cast<DWORD>(width);
    desc.dwHeight = static_cast<DWORD>(height);
    desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | memory;
    return desc;
}

// DirectDraw reads the pixel format only when its flag is set, so both are filled in.
inline DDSURFACEDESC2 OffscreenDesc(int width, int height, const DDPIXELFORMAT& format)
{
    DDSURFACEDESC2 desc = OffscreenDesc(width, height);
    desc.dwFlags |= DDSD_PIXELFORMAT;
    desc.ddpfPixelFormat = format;
    return desc;
}

// Returns the raw bits in the surface's own format. A failed lock gives 0, which may also be a
// real pixel, so the recorded failure tells them apart.
inline uint32_t ReadPixel(IDirectDrawSurface7* surface, int x, int y)
{
    DDSURFACEDESC2 desc = {};
    desc.dwSize = sizeof(desc);
    if (FAILED(surface->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr)))
    {
        ADD_FAILURE() << "Lock failed";
        return 0;
    }
    const int bytes = Platform::BytesPerPixel(desc.ddpfPixelFormat);
    // Rows are lPitch bytes apart, which can be more than the pixels need: with a pitch of 64 and
    // 2-byte pixels, (3, 2) lies at 2 * 64 + 3 * 2 = 134.
    const uint8_t* p = static_cast<const uint8_t*>(desc.lpSurface) + static_cast<size_t>(y) * desc.lPitch +
                       static_cast<size_t>(x) * static_cast<size_t>(bytes);
    // Zeroed because a 16-bit pixel fills only two of the four bytes.
    uint32_t value = 0;
    memcpy(&value, p, static_cast<size_t>(bytes));
    surface->Unlock(nullptr);
    return value;
}

// Writes value(x, y) into every pixel.
inline void FillSurface(IDirectDrawSurface7* surface, const std::function<uint32_t(int x, int y)>& value)
{
    DDSURFACEDESC2 desc = {};
    desc.dwSize = sizeof(desc);
    // A failed ASSERT leaves only this function; the calling test carries on.
    ASSERT_EQ(DD_OK, surface->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr));
    const int bytes = Platform::BytesPerPixel(desc.ddpfPixelFormat);
    for (int y = 0; y < static_cast<int>(desc.dwHeight); ++y)
    {
        uint8_t* row = static_cast<uint8_t*>(desc.lpSurface) + static_cast<size_t>(y) * desc.lPitch;
        for (int x = 0; x < static_cast<int>(desc.dwWidth); ++x)
        {
            const uint32_t v = value(x, y);
            memcpy(row + static_cast<size_t>(x) * static_cast<size_t>(bytes), &v, static_cast<size_t>(bytes));
        }
    }
    ASSERT_EQ(DD_OK, surface->Unlock(nullptr));
}

inline void FillSolid(IDirectDrawSurface7* surface, uint32_t value)
{
    FillSurface(surface, [value](int, int) { return value; });
}

// A fresh hardware, a memory presenter and a DirectDraw 7 object at the
// normal cooperative level.
class DDrawFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        void* object = nullptr;
        ASSERT_EQ(DD_OK, DirectDrawCreateEx(nullptr, &object, IID_IDirectDraw7, nullptr));
        mDirectDraw = static_cast<IDirectDraw7*>(object);
        ASSERT_EQ(DD_OK, mDirectDraw->SetCooperativeLevel(nullptr, DDSCL_NORMAL));
    }

    void TearDown() override
    {
        // TearDown runs even when SetUp failed early, with the pointer still null.
        if (mDirectDraw != nullptr)
        {
            mDirectDraw->Release();
        }
        EXPECT_EQ(0, Platform::GetDDrawHardware().GetLiveObjects().surfaces) << "a surface leaked";
    }

    IDirectDrawSurface7* MakeSurface(const DDSURFACEDESC2& desc)
    {
        DDSURFACEDESC2 copy = desc;
        IDirectDrawSurface7* surface = nullptr;
        EXPECT_EQ(DD_OK, mDirectDraw->CreateSurface(&copy, &surface, nullptr));
        return surface;
    }

    // Members outlive TearDown, so the hardware is still there for the leak count; the presenter,
    // declared later, is destroyed before it.
    Platform::ScopedDDrawHardware mHardware;
    Platform::ScopedMemoryPresenter mPresenter;
    IDirectDraw7* mDirectDraw = nullptr;
};

} // namespace DDrawTest
