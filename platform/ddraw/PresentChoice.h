#pragma once
// How the SDL presenter puts a picture in the window, chosen per mode from
// the shell demo's present times under a virtual X server (800 x 600 on a
// 1024 x 768 desktop, no GPU; medians of 5 runs):
//   way                          window                 full screen (scaled)
//   window surface, accel off    0.4 ms, 22 MiB         -
//   renderer, accel off          0.8 ms, 24 MiB         1.9 ms, 24 MiB
//   renderer, accel on           8.2 ms, 114 MiB        9.3 ms, 115 MiB
// Without a GPU the accelerated window image is OpenGL drawn by the CPU.
// The window surface takes the picture straight into the window's image;
// the software renderer is kept for what it alone does: scaling to a full
// screen, 16-bit pictures, a window whose size lags its picture's.
//
// KESTROVA_PRESENT_PATH=surface|renderer and
// KESTROVA_FRAMEBUFFER_ACCELERATION=0|1 override the table. SDL's own
// SDL_FRAMEBUFFER_ACCELERATION still wins over the latter, and SDL reads the
// setting once per run, when the first window image is made.

namespace Platform
{

enum class PresentPath
{
    // The picture is written into the window's own image.
    WindowSurface,
    // The picture goes into a streaming texture the software renderer draws
    // (and scales) onto the window's image.
    Renderer,
};

struct PresentChoice
{
    PresentPath path;
    // SDL's window image through the 2D renderer's GPU texture.
    bool accelerateFramebuffer;
};

// The choice for a picture in a window or full screen; pathOverride and
// accelerationOverride are the environment's values (null when unset).
PresentChoice ChoosePresent(bool fullScreen, const char* pathOverride, const char* accelerationOverride);

// The same with the overrides read from the environment.
PresentChoice ChoosePresentFromEnvironment(bool fullScreen);

} // namespace Platform
