#pragma once
// What the display tests share: a fresh DirectDraw hardware, a memory
// presenter with a 1024 x 768 desktop, a fake clock, a registry, an
// application, a window, and pixel access to the display's surfaces in their
// own format.

#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

#include "framework/app/TernAppBase.h"
#include "framework/display/DDInterface.h"
#include "framework/graphics/MemoryImage.h"
#include "platform/ddraw/DDrawHardware.h"
#include "platform/ddraw/internal/InstalledPresenter.h"
#include "platform/win32/Library.h"
#include "platform/win32/Window.h"
#include "tests/support/FakeClock.h"
#include "tests/support/HeadlessDisplay.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"

namespace DisplayTest
{

inline LPCSTR WindowClass()
{
    return TestSupport::HeadlessDisplay::WindowClass();
}

class TestApp : public Tern::TernAppBase
{
public:
    int mFirstRunHooks = 0;
    void On3DTestFirstRun() override { ++mFirstRunHooks; }
};

// A display pixel from an opaque ARGB colour, in a 16- or 32-bit format.
inline uint32_t ToNative(uint32_t argb, const DDPIXELFORMAT& format)
{
    if (format.dwRGBBitCount == 32)
    {
        return argb & 0x00FFFFFFu;
    }
    const uint32_t r = (argb >> 16) & 0xFF;
    const uint32_t g = (argb >> 8) & 0xFF;
    const uint32_t b = argb & 0xFF;
    if (format.dwGBitMask == 0x07E0)
    {
        return ((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3);
    }
    return ((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3);
}

inline DDPIXELFORMAT FormatOf(IDirectDrawSurface* surface)
{
    DDSURFACEDESC desc = {};
    desc.dwSize = sizeof(desc);
    EXPECT_EQ(DD_OK, surface->GetSurfaceDesc(&desc));
    return desc.ddpfPixelFormat;
}

// Runs f(row pointer, bytes per pixel, width, height) with the surface locked.
inline void
WithLocked(IDirectDrawSurface* surface,
           const std::function<void(uint8_t* pixels, int pitch, int bytes, int width, int height)>& f)
{
    DDSURFACEDESC desc = {};
    desc.dwSize = sizeof(desc);
    ASSERT_EQ(DD_OK, surface->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr));
    f(static_cast<uint8_t*>(desc.lpSurface), desc.lPitch,
      static_cast<int>(desc.ddpfPixelFormat.dwRGBBitCount / 8), static_cast<int>(desc.dwWidth),
      static_cast<int>(desc.dwHeight));
    ASSERT_EQ(DD_OK, surface->Unlock(nullptr));
}

inline void FillSurface(IDirectDrawSurface* surface, const std::function<uint32_t(int x, int y)>& value)
{
    WithLocked(surface,
               [&](uint8_t* pixels, int pitch, int bytes, int width, int height)
               {
                   for (int y = 0; y < height; ++y)
                   {
                       for (int x = 0; x < width; ++x)
                       {
                           const uint32_t v = value(x, y);
                           memcpy(pixels + static_cast<size_t>(y) * static_cast<size_t>(pitch) +
                                      static_cast<size_t>(x) * static_cast<size_t>(bytes),
                                  &v, static_cast<size_t>(bytes));
                       }
                   }
               });
}

inline uint32_t ReadPixel(IDirectDrawSurface* surface, int x, int y)
{
    uint32_t value = 0;
    WithLocked(surface,
               [&](uint8_t* pixels, int pitch, int bytes, int, int)
               {
                   memcpy(&value,
                          pixels + static_cast<size_t>(y) * static_cast<size_t>(pitch) +
                              static_cast<size_t>(x) * static_cast<size_t>(bytes),
                          static_cast<size_t>(bytes));
               });
    return value;
}

// A background no two neighbours share, in the display's format.
inline uint32_t Pattern(int x, int y, const DDPIXELFORMAT& format)
{
    const uint32_t argb = 0xFF000000u | (static_cast<uint32_t>(x * 7 + y * 3) & 0xFF) << 16 |
                          (static_cast<uint32_t>(y * 5) & 0xFF) << 8 |
                          (static_cast<uint32_t>(x * 11 + 40) & 0xFF);
    return ToNative(argb, format);
}

class DisplayFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mApp = std::make_unique<TestApp>();
        // The display finds its entry points in the DirectDraw library.
        gDDrawDLL = LoadLibraryA("ddraw.dll");
    }

    void TearDown() override
    {
        mCursorPicture.reset();
        DestroyDisplay();
        if (mWindow != nullptr)
        {
            DestroyWindow(mWindow);
            mWindow = nullptr;
        }
        mApp.reset();
        const Platform::DDrawLiveObjects live = Platform::GetDDrawHardware().GetLiveObjects();
        EXPECT_EQ(0, live.surfaces) << "a surface leaked";
        EXPECT_EQ(0, live.clippers) << "a clipper leaked";
        EXPECT_EQ(0, live.directDraws) << "a DirectDraw object leaked";
    }

    // Made on first use, after the test has set up the entry points.
    Tern::DDInterface& Display()
    {
        if (mDisplay == nullptr)
        {
            mDisplay = new Tern::DDInterface(mApp.get());
            mApp->mDDInterface = mDisplay;
        }
        return *mDisplay;
    }

    void DestroyDisplay()
    {
        if (mApp != nullptr && mApp->mDDInterface == mDisplay)
        {
            mApp->mDDInterface = nullptr;
        }
        delete mDisplay;
        mDisplay = nullptr;
    }

    HWND MakeWindow(int x, int y)
    {
        mWindow = CreateWindowExA(0, WindowClass(), "Display", WS_POPUP | WS_VISIBLE, x, y, mApp->mWidth,
                                  mApp->mHeight, nullptr, nullptr, nullptr, nullptr);
        EXPECT_NE(nullptr, mWindow);
        return mWindow;
    }

    // A window at (x, y) and a windowed display in it.
    Tern::DDInterface::Result InitWindowed(int x = 100, int y = 50)
    {
        if (mWindow == nullptr)
        {
            MakeWindow(x, y);
        }
        return Display().Init(mWindow, true);
    }

    DDPIXELFORMAT DisplayFormat() { return FormatOf(Display().mPrimarySurface); }

    // The draw surface filled with Pattern.
    void DrawBackground()
    {
        const DDPIXELFORMAT format = DisplayFormat();
        FillSurface(Display().mDrawSurface, [&](int x, int y) { return Pattern(x, y, format); });
    }

    // A 16 x 16 picture: an opaque frame of `color` around a transparent
    // middle, and one opaque pixel in the middle.
    Tern::MemoryImage* MakeCursorPicture(uint32_t color)
    {
        mCursorPicture = std::make_unique<Tern::MemoryImage>(mApp.get());
        uint32_t bits[16 * 16];
        for (int y = 0; y < 16; ++y)
        {
            for (int x = 0; x < 16; ++x)
            {
                const bool edge = x < 2 || y < 2 || x >= 14 || y >= 14 || (x == 8 && y == 8);
                bits[y * 16 + x] = edge ? color : 0x00000000u;
            }
        }
        mCursorPicture->SetBits(bits, 16, 16);
        return mCursorPicture.get();
    }

    // Whether the picture made by MakeCursorPicture covers a pixel when its
    // mouse point is at (cursorX, cursorY).
    static bool CursorCovers(int cursorX, int cursorY, int x, int y)
    {
        const int px = x - (cursorX - 8);
        const int py = y - (cursorY - 8);
        if (px < 0 || py < 0 || px >= 16 || py >= 16)
        {
            return false;
        }
        return px < 2 || py < 2 || px >= 14 || py >= 14 || (px == 8 && py == 8);
    }

    // The 3D test keeps its verdict in a registry of the test's own.
    TempDir mStore;
    ScopedEnv mStoreEnv{"KESTROVA_REGISTRY", mStore.Str().c_str()};
    Platform::ScopedDDrawHardware mHardware;
    Platform::ScopedMemoryPresenter mPresenter;
    Platform::ScopedFakeClock mClock;
    std::unique_ptr<TestApp> mApp;
    std::unique_ptr<Tern::MemoryImage> mCursorPicture;
    Tern::DDInterface* mDisplay = nullptr;
    HWND mWindow = nullptr;
};

} // namespace DisplayTest
