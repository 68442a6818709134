#pragma once
// What the window demos share: the command line, a window centred on the
// screen (or covering it), the display over it and the frame loop that
// presents through it.

#include <atomic>
#include <functional>

#include "platform/win32/Window.h"

namespace Tern
{
class DDInterface;
class TernAppBase;
} // namespace Tern

// Set to end the demo: by WM_QUIT, closing the window or Esc.
extern std::atomic<bool> gDemoQuit;

// Closing the window or Esc quits; the rest goes to DefWindowProcA.
LRESULT CALLBACK DemoWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

struct DemoOptions
{
    bool windowed = true;
    long seconds = 0; // 0: until closed
    // Draw through Direct3D when the 3D test allows it.
    bool ask3D = false;
};

// [--fullscreen] [--seconds N] [--3d]; false after the usage line.
bool ParseDemoOptions(int argc, char** argv, DemoOptions* options);

// Sizes the application, asks for a 32-bit full screen and loads ddraw.dll.
void PrepareDemoApp(Tern::TernAppBase& app, int width, int height);

// Registers the class and makes the window; nullptr after a message that
// names the demo.
HWND CreateDemoWindow(WNDPROC windowProc, const char* className, const char* title, bool windowed, int width,
                      int height, const char* name);

// A display made and brought up over the window, hooked into the
// application; nullptr after the error when it cannot be, with the window
// destroyed. With ask3D the display is asked for 3D and the 3D test runs
// (its cache under the application's registry key): its verdict and whether
// the display draws in 3D are printed, and a display whose 3D start fails is
// brought up again without, as the application does.
Tern::DDInterface* OpenDemoDisplay(Tern::TernAppBase& app, HWND window, const DemoOptions& options);

// Unhooks and deletes the display, then destroys the window.
void CloseDemoDisplay(Tern::TernAppBase& app, Tern::DDInterface* display, HWND window);

// Runs frames until gDemoQuit is set or the options' seconds have passed:
// draw gets the milliseconds since the start and draws the screen image,
// which is then presented; a lost display is brought up again, as the
// application does, and the loop ends when it cannot be. presented (may be
// empty) runs after each frame; the rest of frameMs is slept.
void RunDemoFrames(Tern::DDInterface* display, HWND window, const DemoOptions& options, DWORD frameMs,
                   const char* name, const std::function<void(DWORD)>& draw,
                   const std::function<void()>& presented);
