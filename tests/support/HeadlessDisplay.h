#pragma once
// The display brought up the way the program brings it up, without a screen:
// an application, its main window and a windowed DirectDraw display started
// by Init over a fresh DirectDraw hardware of the chosen depth (16 = 565,
// 15 = 555, 32 = 888) and a memory presenter. Shared by the surface tests
// and the surface benchmark, so both draw through the display players get.

#include <cstring>
#include <memory>

#include "framework/app/TernAppBase.h"
#include "framework/display/DDInterface.h"
#include "platform/ddraw/DDraw.h"
#include "platform/ddraw/DDrawHardware.h"
#include "platform/ddraw/internal/InstalledPresenter.h"
#include "platform/win32/Window.h"

namespace TestSupport
{

// An off-screen system-memory surface of the display's format, one
// reference; null when creation fails.
inline IDirectDrawSurface* MakeOffscreenSurface(Tern::DDInterface& display, int width, int height)
{
    DDSURFACEDESC2 desc;
    std::memset(&desc, 0, sizeof(desc));
    desc.dwSize = sizeof(desc);
    desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
    desc.dwWidth = static_cast<DWORD>(width);
    desc.dwHeight = static_cast<DWORD>(height);
    desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY;
    IDirectDrawSurface* surface = nullptr;
    if (FAILED(display.CreateSurface(&desc, &surface, nullptr)))
    {
        return nullptr;
    }
    return surface;
}

class HeadlessDisplay
{
public:
    explicit HeadlessDisplay(int depth)
        : mWindow(nullptr), mDisplay(nullptr), mResult(Tern::DDInterface::RESULT_FAIL)
    {
        mHardware->SetForcedDepth(depth);
        // The application loads the DirectDraw library the display reads its
        // entry points from.
        mApp = std::make_unique<Tern::TernAppBase>();
        mWindow = CreateWindowExA(0, WindowClass(), "Headless", WS_POPUP | WS_VISIBLE, 0, 0, mApp->mWidth,
                                  mApp->mHeight, nullptr, nullptr, nullptr, nullptr);
        mDisplay = new Tern::DDInterface(mApp.get());
        mApp->mDDInterface = mDisplay;
        if (mWindow != nullptr)
        {
            mResult = mDisplay->Init(mWindow, true);
        }
    }

    ~HeadlessDisplay()
    {
        mApp->mDDInterface = nullptr;
        delete mDisplay;
        mApp.reset();
        if (mWindow != nullptr)
        {
            DestroyWindow(mWindow);
        }
    }

    HeadlessDisplay(const HeadlessDisplay&) = delete;
    HeadlessDisplay& operator=(const HeadlessDisplay&) = delete;

    bool IsReady() const { return mResult == Tern::DDInterface::RESULT_OK; }
    Tern::DDInterface::Result GetResult() const { return mResult; }
    Tern::DDInterface* Get() const { return mDisplay; }
    Tern::TernAppBase* GetApp() const { return mApp.get(); }
    Platform::DDrawHardware& Hardware() { return Platform::GetDDrawHardware(); }
    int LiveSurfaces() { return Platform::GetDDrawHardware().GetLiveObjects().surfaces; }

    // An off-screen system-memory surface of the display's format, one
    // reference; null when creation fails.
    IDirectDrawSurface* MakeSurface(int width, int height)
    {
        return MakeOffscreenSurface(*mDisplay, width, height);
    }

    // A window class of the default window procedure, registered once.
    static LPCSTR WindowClass()
    {
        static const bool registered = []
        {
            WNDCLASSA windowClass = {};
            windowClass.lpfnWndProc = DefWindowProcA;
            windowClass.lpszClassName = "KrvHeadlessDisplay";
            return RegisterClassA(&windowClass) != 0;
        }();
        (void)registered;
        return "KrvHeadlessDisplay";
    }

private:
    // Declared first so the hardware outlives the display that uses it.
    Platform::ScopedDDrawHardware mHardware;
    Platform::ScopedMemoryPresenter mPresenter;
    std::unique_ptr<Tern::TernAppBase> mApp;
    HWND mWindow;
    Tern::DDInterface* mDisplay;
    Tern::DDInterface::Result mResult;
};

} // namespace TestSupport
