#pragma once
// Presents through SDL: the software renderer of the window and one
// streaming texture in the picture's format (ARGB8888, RGB565 or RGB555).
// Full-screen pictures are scaled to the window by the renderer's logical
// size; the desktop mode is never changed.

#include <cstdint>

#include "platform/ddraw/Presenter.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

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
    void EndFrame() override;

private:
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
};

} // namespace Platform
