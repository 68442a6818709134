#include "platform/ddraw/SDLPresenter.h"

#include <SDL.h>
#include <cstring>
#include <string>

#include "platform/ddraw/PresentChoice.h"
#include "platform/ddraw/PresentWindow.h"
#include "platform/ddraw/ScaledPicture.h"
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

// The window's image holds 32-bit pixels with the picture's colour masks
// (its unused top byte, like the picture's, is not shown).
bool SameLayout(const SDL_PixelFormat& surface, const DDPIXELFORMAT& picture)
{
    return surface.BytesPerPixel == 4 && picture.dwRGBBitCount == 32 && surface.Rmask == picture.dwRBitMask &&
           surface.Gmask == picture.dwGBitMask && surface.Bmask == picture.dwBBitMask;
}

void ReportSDLError(const char* what)
{
    const std::string text = std::string("SDL presenter: ") + what + ": " + SDL_GetError() + "\n";
    OutputDebugStringA(text.c_str());
}

} // namespace

SDLPresenter::SDLPresenter()
    : mWindowId(0), mRenderer(nullptr), mOwnsRenderer(false), mTexture(nullptr),
      mTextureFormat(SDL_PIXELFORMAT_UNKNOWN), mTextureWidth(0), mTextureHeight(0), mTextureLocked(false),
      mSurfaceWindowId(0), mScaled(false), mPictureWidth(0), mPictureHeight(0), mPictureFresh(false),
      mShownSurface(nullptr), mShownWindowId(0), mShownScaled(false), mWindowEvent(false), mWatching(false),
      mHintSet(false)
{
}

SDLPresenter::~SDLPresenter()
{
    if (mWatching)
    {
        SDL_DelEventWatch(NoteWindowEvent, this);
    }
    ReleaseRenderer();
}

int SDLPresenter::NoteWindowEvent(void* presenter, SDL_Event* event)
{
    if (event->type == SDL_WINDOWEVENT)
    {
        static_cast<SDLPresenter*>(presenter)->mWindowEvent.store(true);
    }
    return 0;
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
    if (window == nullptr)
    {
        return nullptr;
    }
    const PresentChoice choice = ChoosePresentFromEnvironment(frame.fullScreen);
    if (!mHintSet)
    {
        // SDL reads this once, when the first window image is made; the
        // user's own setting still wins. Off, SDL also keeps the window it
        // was given (a software renderer over the GPU texture makes it
        // replace the shown window: a visible flash, a stale window id).
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, choice.accelerateFramebuffer ? "1" : "0");
        mHintSet = true;
    }
    if (choice.path == PresentPath::WindowSurface)
    {
        if (void* const pixels = BeginSurfaceFrame(window, frame, pitch))
        {
            return pixels;
        }
    }
    return BeginRendererFrame(window, format, frame, pitch);
}

void* SDLPresenter::BeginSurfaceFrame(SDL_Window* window, const PresentFrame& frame, int* pitch)
{
    SDL_Surface* const surface = SDL_GetWindowSurface(window);
    if (surface == nullptr || SDL_MUSTLOCK(surface) || !SameLayout(*surface->format, frame.format))
    {
        return nullptr;
    }
    // The renderer drew into this same image: nothing of it is needed now.
    if (mRenderer != nullptr)
    {
        ReleaseRenderer();
    }
    mSurfaceWindowId = SDL_GetWindowID(window);
    if (!mWatching || mSurfaceWindowId != mShownWindowId)
    {
        // Again for a new window: SDL drops its watches when its events stop,
        // and a window made since may belong to a fresh start of SDL.
        SDL_DelEventWatch(NoteWindowEvent, this);
        SDL_AddEventWatch(NoteWindowEvent, this);
        mWatching = true;
    }
    if (frame.width == surface->w && frame.height == surface->h)
    {
        mScaled = false;
        *pitch = surface->pitch;
        return surface->pixels;
    }
    // Full screen, or a window whose size has not caught up with its
    // picture's: the picture is kept here and scaled into the window.
    mScaled = true;
    if (frame.width != mPictureWidth || frame.height != mPictureHeight)
    {
        mPicture.assign(static_cast<size_t>(frame.width) * static_cast<size_t>(frame.height), 0);
        mPictureWidth = frame.width;
        mPictureHeight = frame.height;
        mPictureFresh = true;
    }
    *pitch = frame.width * 4;
    return mPicture.data();
}

void* SDLPresenter::BeginRendererFrame(SDL_Window* window, uint32_t format, const PresentFrame& frame,
                                       int* pitch)
{
    if (!PrepareRenderer(window) || !PrepareTexture(format, frame.width, frame.height))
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

void SDLPresenter::EndFrame(int changedTop, int changedBottom)
{
    if (mSurfaceWindowId != 0)
    {
        EndSurfaceFrame(changedTop, changedBottom);
        return;
    }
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

void SDLPresenter::EndSurfaceFrame(int changedTop, int changedBottom)
{
    const uint32_t windowId = mSurfaceWindowId;
    mSurfaceWindowId = 0;
    SDL_Window* const window = SDL_GetWindowFromID(windowId);
    SDL_Surface* const surface = window != nullptr ? SDL_GetWindowSurface(window) : nullptr;
    if (surface == nullptr)
    {
        return;
    }
    // The watch sees the events of every window: one of them costs one
    // whole picture more.
    const bool whole = mWindowEvent.exchange(false) || surface != mShownSurface ||
                       windowId != mShownWindowId || mScaled != mShownScaled || (mScaled && mPictureFresh);
    SDL_Rect rows = {0, changedTop, surface->w, changedBottom - changedTop};
    if (mScaled)
    {
        rows = DrawScaled(surface, whole, changedTop, changedBottom);
        mPictureFresh = false;
    }
    if (whole)
    {
        rows = {0, 0, surface->w, surface->h};
    }
    if (rows.h <= 0)
    {
        return;
    }
    if (SDL_UpdateWindowSurfaceRects(window, &rows, 1) != 0)
    {
        ReportSDLError("SDL_UpdateWindowSurfaceRects");
        mShownSurface = nullptr;
        return;
    }
    mShownSurface = surface;
    mShownWindowId = windowId;
    mShownScaled = mScaled;
}

SDL_Rect SDLPresenter::DrawScaled(SDL_Surface* surface, bool whole, int changedTop, int changedBottom)
{
    uint8_t* const pixels = static_cast<uint8_t*>(surface->pixels);
    const uint8_t* const picture = reinterpret_cast<const uint8_t*>(mPicture.data());
    const int picturePitch = mPictureWidth * 4;
    const ScaledPlacement place = PlaceScaled(mPictureWidth, mPictureHeight, surface->w, surface->h);
    if (place.width <= 0 || place.height <= 0)
    {
        if (whole)
        {
            memset(pixels, 0, static_cast<size_t>(surface->pitch) * static_cast<size_t>(surface->h));
        }
        return {0, 0, 0, 0};
    }
    if (whole)
    {
        // The bars beside a picture of another shape are black.
        memset(pixels, 0, static_cast<size_t>(surface->pitch) * static_cast<size_t>(surface->h));
        DrawScaledRows(picture, picturePitch, mPictureWidth, mPictureHeight, pixels, surface->pitch, place, 0,
                       place.height);
        return {0, 0, surface->w, surface->h};
    }
    // The window's rows showing the picture's changed rows: the source row
    // only grows down the window.
    int first = 0;
    while (first < place.height && ScaledSourceRow(mPictureHeight, place, first) < changedTop)
    {
        ++first;
    }
    int end = first;
    while (end < place.height && ScaledSourceRow(mPictureHeight, place, end) < changedBottom)
    {
        ++end;
    }
    DrawScaledRows(picture, picturePitch, mPictureWidth, mPictureHeight, pixels, surface->pitch, place, first,
                   end);
    return {place.x, place.y + first, place.width, end - first};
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
