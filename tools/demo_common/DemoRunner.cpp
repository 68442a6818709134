/*
 * Carries a window demo from its command line to its shutdown. A demo parses its options, prepares
 * the application, makes the window, opens the display over it, runs the frames and closes the
 * display, in that order. The window procedure and the frame loop talk through gDemoQuit, which a
 * demo's own threads may watch too. Failures are printed here and handed back as false or nullptr,
 * so the caller only has to choose its exit status.
 */
#include "tools/demo_common/DemoRunner.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "framework/app/TernAppBase.h"
#include "framework/display/D3DTester.h"
#include "framework/display/DDInterface.h"
#include "platform/win32/Clock.h"
#include "platform/win32/Keyboard.h"
#include "platform/win32/Library.h"
#include "platform/win32/Messages.h"
#include "platform/win32/SystemInfo.h"
#include "platform/win32/Window.h"

std::atomic<bool> gDemoQuit{false};

LRESULT CALLBACK DemoWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_CLOSE:
        // Returning without DefWindowProcA keeps the window from being destroyed at once: the
        // display still needs it until CloseDemoDisplay.
        gDemoQuit = true;
        return 0;
    case WM_KEYDOWN:
        if (wParam == VK_ESCAPE)
        {
            gDemoQuit = true;
        }
        return 0;
    default:
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }
}

bool ParseDemoOptions(int argc, char** argv, DemoOptions* options)
{
    for (int i = 1; i < argc; ++i)
    {
        if (strcmp(argv[i], "--fullscreen") == 0)
        {
            options->windowed = false;
        }
        else if (strcmp(argv[i], "--seconds") == 0 && i + 1 < argc)
        {
            // Takes the number along with the flag. Text that is no number reads as 0, which means
            // run until closed; a last --seconds with nothing after it ends in the usage line.
            options->seconds = strtol(argv[++i], nullptr, 10);
        }
        else if (strcmp(argv[i], "--3d") == 0)
        {
            options->ask3D = true;
        }
        else
        {
            fprintf(stderr, "usage: %s [--fullscreen] [--seconds N] [--3d]\n", argv[0]);
            return false;
        }
    }
    return true;
}

void PrepareDemoApp(Tern::TernAppBase& app, int width, int height)
{
    app.mWidth = width;
    app.mHeight = height;
    app.mFullScreenDepth = 32;
    gDDrawDLL = LoadLibraryA("ddraw.dll");
}

HWND CreateDemoWindow(WNDPROC windowProc, const char* className, const char* title, bool windowed, int width,
                      int height, const char* name)
{
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = windowProc;
    windowClass.lpszClassName = className;
    RegisterClassA(&windowClass);
    // An 800 wide window on a 1920 wide screen starts at x 560. On a screen smaller than the
    // window the result is negative and is raised to 0 below, which keeps the top left corner in
    // view.
    const int x = windowed ? (GetSystemMetrics(SM_CXSCREEN) - width) / 2 : 0;
    const int y = windowed ? (GetSystemMetrics(SM_CYSCREEN) - height) / 2 : 0;
    const HWND window =
        CreateWindowExA(windowed ? 0 : WS_EX_TOPMOST, className, title,
                        (windowed ? WS_OVERLAPPEDWINDOW : WS_POPUP) | WS_VISIBLE, x < 0 ? 0 : x,
                        y < 0 ? 0 : y, width, height, nullptr, nullptr, nullptr, nullptr);
    if (window == nullptr)
    {
        fprintf(stderr, "%s: no window could be made\n", name);
    }
    return window;
}

namespace
{

// The lines the screenshot script reads.
void Print3DState(const Tern::DDInterface* display)
{
    const Tern::D3DTester* const tester = display->mD3DTester;
    if (tester == nullptr)
    {
        printf("3D test: not run\n");
    }
    else
    {
        printf("3D test: %s%s\n",
               tester->mFailureReason.empty() ? "passed" : "failed: ", tester->mFailureReason.c_str());
        printf("3D test warning: %s\n", tester->mWarning.empty() ? "none" : tester->mWarning.c_str());
        printf("3D test first run: %s\n", tester->mFirstRun ? "yes" : "no");
    }
    printf("3D drawing: %s\n", display->mIs3D ? "on" : "off");
    // Output to a pipe is buffered in blocks, so without the flush a script would not see these
    // lines while the demo runs.
    fflush(stdout);
}

// Init, and once more without 3D when the 3D start fails.
Tern::DDInterface::Result InitDisplay(Tern::DDInterface* display, HWND window, bool windowed)
{
    // Serves both the first start and the recovery in RunDemoFrames. Any result but the 3D failure
    // goes straight back to the caller.
    const Tern::DDInterface::Result result = display->Init(window, windowed);
    if (result != Tern::DDInterface::RESULT_3D_FAIL)
    {
        return result;
    }
    printf("3D start failed: %s\n", display->mErrorText.c_str());
    // Must be cleared before the second Init, which would otherwise be asked for 3D again.
    display->mIs3D = false;
    return display->Init(window, windowed);
}

} // namespace

Tern::DDInterface* OpenDemoDisplay(Tern::TernAppBase& app, HWND window, const DemoOptions& options)
{
    Tern::DDInterface* const display = new Tern::DDInterface(&app);
    app.mDDInterface = display;
    if (options.ask3D)
    {
        // The demos' own key: the test's cache is kept apart from the game's.
        app.mRegistryKey = "Vantrel Games\\Kestrova demos";
        // These settings have to be in place before InitDisplay, since the test and the 3D start
        // happen inside it.
        app.mForce3DTest = true;
        display->mIs3D = true;
    }
    const Tern::DDInterface::Result result = InitDisplay(display, window, options.windowed);
    if (options.ask3D)
    {
        // Printed before the result is checked, so a failed start still reports its verdict while
        // the display exists.
        Print3DState(display);
    }
    if (result != Tern::DDInterface::RESULT_OK)
    {
        fprintf(stderr, "Failed to initialize DirectDraw: %s %s\n",
                Tern::DDInterface::GetResultName(result).c_str(), display->mErrorText.c_str());
        // Deletes the display, so its error text has to be printed first. The window goes too: the
        // caller must not destroy it again.
        CloseDemoDisplay(app, display, window);
        return nullptr;
    }
    return display;
}

void CloseDemoDisplay(Tern::TernAppBase& app, Tern::DDInterface* display, HWND window)
{
    // Unhooked first so that the application never holds a pointer to a deleted display. The
    // window goes last because the display was brought up over it.
    app.mDDInterface = nullptr;
    delete display;
    DestroyWindow(window);
}

void RunDemoFrames(Tern::DDInterface* display, HWND window, const DemoOptions& options, DWORD frameMs,
                   const char* name, const std::function<void(DWORD)>& draw,
                   const std::function<void()>& presented)
{
    // Tick differences are unsigned, so they stay right when the counter wraps round to 0.
    const DWORD start = GetTickCount();
    while (!gDemoQuit)
    {
        MSG msg;
        // Empties the whole queue before each frame. A quit found here still lets this frame be
        // drawn, as the flag is tested only at the top of the outer loop.
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
        {
            if (msg.message == WM_QUIT)
            {
                gDemoQuit = true;
            }
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        const DWORD frameStart = GetTickCount();
        // Zero or a negative count never ends the run; 5 ends it at the first frame that starts
        // 5000 ms or more after the beginning.
        if (options.seconds > 0 && frameStart - start >= static_cast<DWORD>(options.seconds) * 1000u)
        {
            break;
        }

        draw(frameStart - start);
        // After a successful recovery this frame is not presented again; the next pass draws a new
        // one.
        if (!display->Redraw(nullptr))
        {
            // What the application does: bring the display up again.
            const Tern::DDInterface::Result again = InitDisplay(display, window, options.windowed);
            if (again != Tern::DDInterface::RESULT_OK)
            {
                fprintf(stderr, "%s: %s %s\n", name, Tern::DDInterface::GetResultName(again).c_str(),
                        display->mErrorText.c_str());
                break;
            }
        }
        // Calling an empty std::function throws, and a demo may pass nullptr here.
        if (presented)
        {
            presented();
        }

        const DWORD spent = GetTickCount() - frameStart;
        // With 16 ms a frame and 5 spent, 11 are slept. The test also keeps the unsigned
        // subtraction from wrapping into a huge sleep when a frame runs over.
        if (spent < frameMs)
        {
            Sleep(frameMs - spent);
        }
    }
}
