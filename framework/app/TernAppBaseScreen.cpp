// Screen mode, 3D acceleration and the display restarts they cause; the live
// images' caches, image loading and copying; the clipboard.

#include <cstring>

#include "framework/app/DSoundManager.h"
#include "framework/app/TernAppBase.h"
#include "framework/app/WidgetManager.h"
#include "framework/display/D3DTester.h"
#include "framework/display/DDInterface.h"
#include "framework/graphics/DDImage.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/ImageLib.h"
#include "framework/graphics/MemoryImage.h"
#include "platform/win32/Clipboard.h"
#include "platform/win32/Clock.h"
#include "platform/win32/Messages.h"

namespace Tern
{

namespace
{

constexpr UINT_PTR kUpdateTimerId = 100;

// Brings the display up again in the main window's current mode.
DDInterface::Result RestartDisplay(TernAppBase* app)
{
    // The start deletes the screen image the widget manager draws on.
    app->ReleaseScreenImage();
    app->OnDisplayReset();
    app->DropAllImageData();
    const DDInterface::Result result = app->mDDInterface->Init(app->mMainWindow, app->mIsWindowedNow);
    app->RecordDisplayState();
    return result;
}

} // namespace

void TernAppBase::ReleaseScreenImage()
{
    if (mWidgetManager != nullptr)
    {
        mWidgetManager->mImage = nullptr;
    }
}

void TernAppBase::OnDisplayStarted()
{
    RebuildAllImages();
    if (mWidgetManager != nullptr)
    {
        mWidgetManager->mImage = mDDInterface != nullptr ? mDDInterface->GetScreenImage() : nullptr;
        mWidgetManager->MarkAllDirty();
    }
    if (mMainWindow != nullptr)
    {
        // Setting the timer again only restarts it.
        const UINT period = mFrameTimeMs > 0 ? static_cast<UINT>(mFrameTimeMs) : USER_TIMER_MINIMUM;
        SetTimer(mMainWindow, kUpdateTimerId, period, nullptr);
    }
}

void TernAppBase::ChangeScreenMode(bool windowed, bool is3D, bool force)
{
    // Once the desktop's colour depth ruled a window out, only full screen works.
    if (mForceFullscreen)
    {
        windowed = false;
    }

    if (windowed == mWindowed && !force)
    {
        Set3DAcceleration(is3D, true);
        return;
    }

    // CreateMainWindow brings the display up with this flag.
    Set3DAcceleration(is3D, false);
    mWindowed = windowed;
    CreateMainWindow();

    if (mMainWindow != nullptr)
    {
        if (mURLOpenPending)
        {
            // The browser keeps the foreground.
            ShowWindow(mMainWindow, SW_SHOWNA);
        }
        else
        {
            ShowWindow(mMainWindow, SW_SHOWNORMAL);
            SetForegroundWindow(mMainWindow);
        }
    }

    if (mSoundManager != nullptr)
    {
        mSoundManager->SetCooperativeWindow(mMainWindow, mWindowed);
    }
    const uint32_t now = timeGetTime();
    mLastDrawStart = now;
    mNextDrawTime = now;
}

void TernAppBase::Set3DAcceleration(bool on, bool reinitialise)
{
    if (mDDInterface == nullptr || mDDInterface->mIs3D == on)
    {
        return;
    }
    m3DChanged = true;
    mDDInterface->mIs3D = on;
    // Without a window there is no display to bring up yet; the flag is used
    // when the window is made.
    if (!reinitialise || mMainWindow == nullptr)
    {
        return;
    }

    DDInterface::Result result = RestartDisplay(this);
    if (result != DDInterface::RESULT_OK && on)
    {
        // Once more without 3D.
        mDDInterface->mIs3D = false;
        result = RestartDisplay(this);
    }
    if (result == DDInterface::RESULT_OK)
    {
        // Turning 3D off needs the new screen image as much as turning it on.
        OnDisplayStarted();
        return;
    }
    ShowFatalError("Failed to initialize DirectDraw: " + DDInterface::GetResultName(result) + " " +
                   mDDInterface->mErrorText);
    DoExit(1);
}

bool TernAppBase::Is3DSupported()
{
    return mDDInterface != nullptr && mDDInterface->mD3DTester != nullptr &&
           mDDInterface->mD3DTester->mFailureReason.empty();
}

bool TernAppBase::Is3DRecommended()
{
    return mDDInterface != nullptr && mDDInterface->mD3DTester != nullptr &&
           mDDInterface->mD3DTester->mFailureReason.empty() && mDDInterface->mD3DTester->mWarning.empty();
}

void TernAppBase::SetDrawInVideoMemory(bool on)
{
    if (on == mDrawInVideoMemory)
    {
        return;
    }
    mDrawInVideoMemory = on;
    if (mDDInterface == nullptr)
    {
        return;
    }
    if (!mDDInterface->mInitialized)
    {
        // A display without surfaces has no screen image to remake; its next
        // start reads the wish.
        mDDInterface->mDrawInVideoMemory = on;
        return;
    }
    mDDInterface->SetDrawInVideoMemory(on);
    if (mWidgetManager != nullptr)
    {
        mWidgetManager->mImage = mDDInterface->GetScreenImage();
        mWidgetManager->MarkAllDirty();
    }
}

// The loading thread makes and drops images meanwhile; the display lock keeps
// the set still. The lock is re-entrant, so the images may take it again.
void TernAppBase::RebuildAllImages()
{
    CritSectLock lock(GetDisplayLock());
    for (MemoryImage* const image : mMemoryImages)
    {
        image->ApplyLoadOptions();
    }
}

void TernAppBase::DropAllImageCaches()
{
    CritSectLock lock(GetDisplayLock());
    for (MemoryImage* const image : mMemoryImages)
    {
        image->DropNativeCaches();
    }
}

void TernAppBase::DropAllImageData()
{
    CritSectLock lock(GetDisplayLock());
    for (MemoryImage* const image : mMemoryImages)
    {
        image->DropAllCaches();
    }
}

DDImage* TernAppBase::LoadDDImage(const std::string& fileName)
{
    ImageLib::Image* const loaded = ImageLib::LoadImageByName(fileName, true);
    if (loaded == nullptr)
    {
        return nullptr;
    }
    DDImage* const image = new DDImage(mDDInterface);
    image->SetBits(loaded->mBits, loaded->mWidth, loaded->mHeight);
    delete loaded;
    return image;
}

DDImage* TernAppBase::CopyImageRect(Image* image, const Rect& rect)
{
    const int width = rect.mWidth > 0 ? rect.mWidth : 0;
    const int height = rect.mHeight > 0 ? rect.mHeight : 0;
    DDImage* const copy = new DDImage(mDDInterface);
    copy->SetBits(nullptr, width, height);
    if (image == nullptr)
    {
        return copy;
    }

    // Pixels in memory are copied as they are: drawing them onto the empty
    // copy would blend, which takes a little off every opaque colour.
    MemoryImage* const memory = dynamic_cast<MemoryImage*>(image);
    const uint32_t* const source = memory != nullptr ? memory->GetBits() : nullptr;
    uint32_t* const dest = copy->GetBits();
    if (source != nullptr && dest != nullptr)
    {
        for (int y = 0; y < height; ++y)
        {
            const int64_t sourceY = static_cast<int64_t>(rect.mY) + y;
            if (sourceY < 0 || sourceY >= image->mHeight)
            {
                continue;
            }
            for (int x = 0; x < width; ++x)
            {
                const int64_t sourceX = static_cast<int64_t>(rect.mX) + x;
                if (sourceX >= 0 && sourceX < image->mWidth)
                {
                    dest[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] =
                        source[static_cast<size_t>(sourceY) * static_cast<size_t>(image->mWidth) +
                               static_cast<size_t>(sourceX)];
                }
            }
        }
        copy->MarkBitsChanged();
    }
    else
    {
        Graphics g(copy);
        g.DrawImagePart(image, 0, 0, rect);
    }
    copy->CopyAttributes(image);
    return copy;
}

DDImage* TernAppBase::CopyImage(Image* image)
{
    if (image == nullptr)
    {
        return CopyImageRect(nullptr, Rect(0, 0, 0, 0));
    }
    return CopyImageRect(image, Rect(0, 0, image->mWidth, image->mHeight));
}

void TernAppBase::CopyToClipboard(const std::string& text)
{
    if (mPlayingDemo)
    {
        return;
    }
    if (!OpenClipboard(mMainWindow))
    {
        return;
    }
    EmptyClipboard();

    // The text up to its first zero, as the receiving programs read it.
    const size_t length = std::strlen(text.c_str());
    HGLOBAL const narrow = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, length + 1);
    if (narrow != nullptr)
    {
        char* const bytes = static_cast<char*>(GlobalLock(narrow));
        if (bytes != nullptr)
        {
            std::memcpy(bytes, text.c_str(), length + 1);
            GlobalUnlock(narrow);
            SetClipboardData(CF_TEXT, narrow);
            SetClipboardData(CF_OEMTEXT, narrow);
            SetClipboardData(CF_LOCALE, narrow);
        }
        else
        {
            GlobalFree(narrow);
        }
    }

    const int wideCount = MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, nullptr, 0);
    if (wideCount > 0)
    {
        HGLOBAL const wide =
            GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, static_cast<size_t>(wideCount) * sizeof(WCHAR));
        if (wide != nullptr)
        {
            WCHAR* const chars = static_cast<WCHAR*>(GlobalLock(wide));
            if (chars != nullptr)
            {
                MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, chars, wideCount);
                GlobalUnlock(wide);
                SetClipboardData(CF_UNICODETEXT, wide);
            }
            else
            {
                GlobalFree(wide);
            }
        }
    }
    CloseClipboard();
}

} // namespace Tern
