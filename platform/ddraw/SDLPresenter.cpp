#include "platform/ddraw/SDLPresenter.h"

#include <SDL.h>
#include <string>

#include "platform/ddraw/PresentWindow.h"
#include "platform/win32/DebugOutput.h"

namespace Platform
{

namespace
{

uint32_t TextureFormatFor(const DDPIXELFORMAT& format)
{
    if (format.dwRGBBitCount == 32 && format.dwRBitMask == 0x00FF0000 && format.dwGBitMask == 0x0000FF00 &&
        format.dwBBitMask == 0x000000FF)
    {
        return SDL_PIXELFORMAT_ARGB8888;
    }
    if (format.dwRGBBitCount == 16 && format.dwRBitMask == 0xF800 && format.dwGBitMask == 0x07E0 &&
        format.dwBBitMask == 0x001F)
    {
        return SDL_PIXELFORMAT_RGB565;
    }
    if (format.dwRGBBitCount == 16 && format.dwRBitMask == 0x7C00 && format.dwGBitMask == 0x03E0 &&
        format.dwBBitMask == 0x001F)
    {
        return SDL_PIXELFORMAT_RGB555;
    }
    return SDL_PIXELFORMAT_UNKNOWN;
}

void ReportSDLError(const char* what)
{
    const std::string text = std::string("SDL presenter: ") + what + ": " + SDL_GetError() + "\n";
    OutputDebugStringA(text.c_str());
}

} // namespace

SDLPresenter::SDLPresenter()
    : mWindowId(0), mRenderer(nullptr), mOwnsRenderer(false), mTexture(nullptr),
      mTextureFormat(SDL_PIXELFORMAT_UNKNOWN), mTextureWidth(0), mTextureHeight(0), mTextureLocked(false)
{
}

SDLPresenter::~SDLPresenter()
{
    ReleaseRenderer();
}

void SDLPresenter::GetDesktopSize(int* width, int* height)
{
    // The screen the windows are placed on, so window positions and the
    // primary surface agree.
    Platform::GetDesktopSize(width, height);
}

DWORD SDLPresenter::GetRefreshRate()
{
    SDL_DisplayMode mode;
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0 && SDL_GetDesktopDisplayMode(0, &mode) == 0 && mode.refresh_rate > 0)
    {
        return static_cast<DWORD>(mode.refresh_rate);
    }
    return 0;
}

void* SDLPresenter::BeginFrame(const PresentFrame& frame, int* pitch)
{
    const uint32_t format = TextureFormatFor(frame.format);
    if (format == SDL_PIXELFORMAT_UNKNOWN || frame.width <= 0 || frame.height <= 0)
    {
        return nullptr;
    }
    SDL_Window* const window = FindPresentWindow(frame.window);
    if (window == nullptr || !PrepareRenderer(window) || !PrepareTexture(format, frame.width, frame.height))
    {
        return nullptr;
    }
    // The picture keeps its own size; the renderer scales it to the window,
    // which in a window is the same size and in full screen the desktop.
    SDL_RenderSetLogicalSize(mRenderer, frame.width, frame.height);
    void* pixels = nullptr;
    if (SDL_LockTexture(mTexture, nullptr, &pixels, pitch) != 0)
    {
        ReportSDLError("SDL_LockTexture");
        return nullptr;
    }
    mTextureLocked = true;
    return pixels;
}

void SDLPresenter::EndFrame()
{
    if (!mTextureLocked)
    {
        return;
    }
    SDL_UnlockTexture(mTexture);
    mTextureLocked = false;
    SDL_SetRenderDrawColor(mRenderer, 0, 0, 0, 255);
    SDL_RenderClear(mRenderer);
    SDL_RenderCopy(mRenderer, mTexture, nullptr, nullptr);
    SDL_RenderPresent(mRenderer);
}

bool SDLPresenter::PrepareRenderer(SDL_Window* window)
{
    const uint32_t windowId = SDL_GetWindowID(window);
    if (mRenderer != nullptr && windowId == mWindowId && SDL_GetRenderer(window) == mRenderer)
    {
        return true;
    }
    ReleaseRenderer();
    mRenderer = SDL_GetRenderer(window);
    mOwnsRenderer = false;
    if (mRenderer == nullptr)
    {
        // A software renderer over an accelerated window framebuffer makes SDL
        // replace the shown window with a new one (a visible flash, and a
        // window id that no longer exists). The user's own setting still wins.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        mRenderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
        if (mRenderer == nullptr)
        {
            ReportSDLError("SDL_CreateRenderer");
            return false;
        }
        mOwnsRenderer = true;
    }
    mWindowId = windowId;
    return true;
}

bool SDLPresenter::PrepareTexture(uint32_t format, int width, int height)
{
    if (mTexture != nullptr && format == mTextureFormat && width == mTextureWidth && height == mTextureHeight)
    {
        return true;
    }
    if (mTexture != nullptr)
    {
        SDL_DestroyTexture(mTexture);
        mTexture = nullptr;
    }
    mTexture = SDL_CreateTexture(mRenderer, format, SDL_TEXTUREACCESS_STREAMING, width, height);
    if (mTexture == nullptr)
    {
        ReportSDLError("SDL_CreateTexture");
        return false;
    }
    // The unused top byte of 32-bit pixels is not alpha.
    SDL_SetTextureBlendMode(mTexture, SDL_BLENDMODE_NONE);
    mTextureFormat = format;
    mTextureWidth = width;
    mTextureHeight = height;
    return true;
}

void SDLPresenter::ReleaseRenderer()
{
    // A destroyed window took its renderer and textures with it; only a
    // window that is still there has anything to free.
    SDL_Window* const window = mWindowId != 0 ? SDL_GetWindowFromID(mWindowId) : nullptr;
    if (window != nullptr && mRenderer != nullptr && SDL_GetRenderer(window) == mRenderer)
    {
        if (mTexture != nullptr)
        {
            if (mTextureLocked)
            {
                SDL_UnlockTexture(mTexture);
            }
            SDL_DestroyTexture(mTexture);
        }
        if (mOwnsRenderer)
        {
            SDL_DestroyRenderer(mRenderer);
        }
    }
    mTexture = nullptr;
    mTextureLocked = false;
    mRenderer = nullptr;
    mOwnsRenderer = false;
    mWindowId = 0;
    mTextureFormat = SDL_PIXELFORMAT_UNKNOWN;
    mTextureWidth = 0;
    mTextureHeight = 0;
}

} // namespace Platform
