#pragma once
// How the SDL presenter puts a picture in the window, chosen per mode from
// the shell demo's present times under a virtual X server (800 x 600; full
// screen scaled to a 1024 x 768 desktop; no GPU; medians of 5 runs):
//   way                              window            full screen
//   window surface, accel off        0.27 ms, 22 MiB   0.26 ms, 24 MiB
//   window surface, accel on         5.7 ms, 112 MiB   4.7 ms, 115 MiB
//   renderer, accel off              0.7 ms, 24 MiB    1.3 ms, 24 MiB
//   renderer, accel on               8.2 ms, 114 MiB   9.3 ms, 115 MiB
// Without a GPU the accelerated window image is OpenGL drawn by the CPU.
// With one it still uploads the whole picture each time, where the window
// surface sends only the changed rows; a machine where the GPU wins can turn
// it on below.
// The window surface takes the picture straight into the window's image
// (full screen: scaled into it as the renderer would) and sends only the
// rows that changed; the software renderer is kept for 16-bit pictures and
// window images of another layout.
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
