#pragma once
// Presents through SDL. A picture in the window's image layout is written
// straight into the window's image (one copy), or, full screen, kept here and
// scaled into it exactly as the renderer scales; only the rows that changed
// are sent on. Otherwise the software renderer of the window draws one
// streaming texture in the picture's format (ARGB8888, RGB565 or RGB555),
// scaling full-screen pictures to the window by its logical size. The
// desktop mode is never changed. PresentChoice.h says which way each mode
// takes.

#include <atomic>
#include <cstdint>
#include <vector>

#include "platform/ddraw/Presenter.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;
struct SDL_Rect;
union SDL_Event;

namespace Platform
{

class SDLPresenter : public Presenter
{
public:
    SDLPresenter();
    ~SDLPresenter() override;

    SDLPresenter(const SDLPresenter&) = delete;
    SDLPresenter& operator=(const SDLPresenter&) = delete;

    void GetDesktopSize(int* width, int* height) override;
    DWORD GetRefreshRate() override;
    void* BeginFrame(const PresentFrame& frame, int* pitch) override;
    void EndFrame(int changedTop, int changedBottom) override;

private:
    static int NoteWindowEvent(void* presenter, SDL_Event* event);
    void EndSurfaceFrame(int changedTop, int changedBottom);
    // Scales the kept picture (all of it, or the rows that changed) into the
    // window's image; the window's rows that changed.
    SDL_Rect DrawScaled(SDL_Surface* surface, bool whole, int changedTop, int changedBottom);
    void* BeginSurfaceFrame(SDL_Window* window, const PresentFrame& frame, int* pitch);
    void* BeginRendererFrame(SDL_Window* window, uint32_t format, const PresentFrame& frame, int* pitch);
    bool PrepareRenderer(SDL_Window* window);
    bool PrepareTexture(uint32_t format, int width, int height);
    void ReleaseRenderer();

    uint32_t mWindowId;
    SDL_Renderer* mRenderer;
    bool mOwnsRenderer;
    SDL_Texture* mTexture;
    uint32_t mTextureFormat;
    int mTextureWidth;
    int mTextureHeight;
    bool mTextureLocked;
    // The window whose image holds the picture begun, 0 when none.
    uint32_t mSurfaceWindowId;
    // The picture begun is kept in mPicture and scaled into the window.
    bool mScaled;
    std::vector<uint32_t> mPicture;
    int mPictureWidth;
    int mPictureHeight;
    // mPicture was just made: the window has none of it.
    bool mPictureFresh;
    // The window image the X server (or whatever shows it) last got whole;
    // from then on only the rows that change are sent.
    SDL_Surface* mShownSurface;
    uint32_t mShownWindowId;
    bool mShownScaled;
    // A window was shown, uncovered, resized...: its picture may be lost, so
    // the next one is sent whole.
    std::atomic<bool> mWindowEvent;
    bool mWatching;
    bool mHintSet;
};

} // namespace Platform
