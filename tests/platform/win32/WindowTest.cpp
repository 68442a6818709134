/*
 * Tests window objects from creation to destruction, then the system queries for the screen and
 * the last input. The window tests act on the fixture's window or on one of their own and look in
 * two places: the drained queue for posted messages, and ProcedureLog for those sent straight to
 * the window procedure. The SystemInfo tests run without the fixture, so the one that feeds in a
 * key installs its own fake clock and clears the shared key state and queue itself.
 */
#include "platform/win32/SystemInfo.h"
#include "platform/win32/internal/InputActivity.h"
#include "platform/win32/internal/KeyboardState.h"
#include "platform/win32/internal/MessagePump.h"
#include "platform/win32/internal/WindowBridge.h"
#include "tests/platform/win32/WindowTestFixture.h"

namespace
{

using WindowTest::ProcedureLog;
using WindowTest::WindowFixture;

class WindowObjectTest : public WindowFixture
{
};

TEST_F(WindowObjectTest, GeometryIsClientSizedAndPlacedOnTheDesktop)
{
    EXPECT_NE(Platform::GetSDLWindow(mWindow), nullptr);
    RECT client = {};
    ASSERT_TRUE(GetClientRect(mWindow, &client));
    EXPECT_EQ(client.right, 320);
    EXPECT_EQ(client.bottom, 240);

    struct Case
    {
        LONG x;
        LONG y;
    };
    // The conversion is a plain offset, so points outside the client area work too: (10, -20)
    // becomes (110, 30) on the desktop and comes back unchanged.
    const Case points[] = {{0, 0}, {10, -20}, {319, 239}};
    for (const Case& c : points)
    {
        POINT point = {c.x, c.y};
        ASSERT_TRUE(ClientToScreen(mWindow, &point));
        // The fixture places the window at 100, 50, and its client area starts exactly there
        // although the style asks for a dialog frame.
        EXPECT_EQ(point.x, c.x + 100);
        EXPECT_EQ(point.y, c.y + 50);
        ASSERT_TRUE(ScreenToClient(mWindow, &point));
        EXPECT_EQ(point.x, c.x);
        EXPECT_EQ(point.y, c.y);
    }

    // One call that changes both position and size must post one WM_MOVE and one WM_SIZE, each
    // with the new values packed into lParam.
    ASSERT_TRUE(MoveWindow(mWindow, 30, 40, 400, 300, TRUE));
    const std::vector<MSG> messages = Drain();
    const std::vector<MSG> moves = Only(messages, WM_MOVE);
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(moves[0].lParam, MAKELPARAM(30, 40));
    const std::vector<MSG> sizes = Only(messages, WM_SIZE);
    ASSERT_EQ(sizes.size(), 1u);
    EXPECT_EQ(sizes[0].lParam, MAKELPARAM(400, 300));

    WINDOWPLACEMENT placement = {};
    ASSERT_TRUE(GetWindowPlacement(mWindow, &placement));
    EXPECT_EQ(placement.showCmd, UINT(SW_SHOWNORMAL));
    EXPECT_EQ(placement.rcNormalPosition.left, 30);
    EXPECT_EQ(placement.rcNormalPosition.top, 40);
    // The edges are position plus size: 30 + 400 = 430 here, and 40 + 300 = 340 for the bottom
    // below.
    EXPECT_EQ(placement.rcNormalPosition.right, 430);
    RECT window = {};
    GetWindowRect(mWindow, &window);
    EXPECT_EQ(window.bottom, 340);

    // The window under a desktop point.
    EXPECT_EQ(WindowFromPoint(POINT{35, 45}), mWindow);
    // The left edge is at 30, so x = 29 is the first column outside and no window is found.
    EXPECT_EQ(WindowFromPoint(POINT{29, 45}), nullptr);
}

TEST_F(WindowObjectTest, MinimiseAndRestoreDeactivateAndActivate)
{
    EXPECT_EQ(GetActiveWindow(), mWindow);
    ShowWindow(mWindow, SW_MINIMIZE);
    EXPECT_TRUE(IsIconic(mWindow));
    RECT client = {};
    GetClientRect(mWindow, &client);
    // A minimised window reports an empty client area, so code that divides by the client size has
    // to expect zero.
    EXPECT_EQ(client.right, 0);
    std::vector<MSG> messages = Drain();
    ASSERT_EQ(Only(messages, WM_SIZE).size(), 1u);
    EXPECT_EQ(Only(messages, WM_SIZE)[0].wParam, SIZE_MINIMIZED);
    ASSERT_EQ(Only(messages, WM_ACTIVATEAPP).size(), 1u);
    EXPECT_EQ(Only(messages, WM_ACTIVATEAPP)[0].wParam, WPARAM(FALSE));
    // Once the only window is minimised no window is active; restoring it below brings back both
    // the activation and the focus.
    EXPECT_EQ(GetActiveWindow(), nullptr);

    ShowWindow(mWindow, SW_RESTORE);
    EXPECT_FALSE(IsIconic(mWindow));
    messages = Drain();
    ASSERT_EQ(Only(messages, WM_SIZE).size(), 1u);
    EXPECT_EQ(Only(messages, WM_SIZE)[0].wParam, SIZE_RESTORED);
    ASSERT_EQ(Only(messages, WM_ACTIVATEAPP).size(), 1u);
    EXPECT_EQ(Only(messages, WM_ACTIVATEAPP)[0].wParam, WPARAM(TRUE));
    EXPECT_EQ(GetActiveWindow(), mWindow);
    EXPECT_EQ(GetFocus(), mWindow);

    // Through the system command, as the default procedure handles it.
    DefWindowProcA(mWindow, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    EXPECT_TRUE(IsIconic(mWindow));
}

TEST_F(WindowObjectTest, DestroyedWindowTakesItsMessagesAndTimersAlong)
{
    // The message and the timer are both pending when the window goes, so the empty drain below
    // proves that both were removed with it.
    PostMessageA(mWindow, WM_USER, 0, 0);
    SetTimer(mWindow, 1, 10, nullptr);
    SetWindowLongPtrA(mWindow, GWLP_USERDATA, 1234);
    EXPECT_EQ(GetWindowLongPtrA(mWindow, GWLP_USERDATA), 1234);

    ASSERT_TRUE(DestroyWindow(mWindow));
    // The fixture cleared the log after creation, so WM_DESTROY is the only message the procedure
    // has been sent.
    ASSERT_EQ(ProcedureLog().size(), 1u);
    EXPECT_EQ(ProcedureLog()[0].message, WM_DESTROY);
    // Goes well past the 10 ms period, so a timer that had survived would be due by now.
    mClock.Advance(50);
    EXPECT_TRUE(Drain().empty());

    // The stale handle is refused everywhere, never followed.
    RECT rect = {};
    POINT point = {};
    EXPECT_FALSE(IsWindow(mWindow));
    EXPECT_FALSE(GetClientRect(mWindow, &rect));
    EXPECT_FALSE(ClientToScreen(mWindow, &point));
    EXPECT_FALSE(ShowWindow(mWindow, SW_SHOW));
    EXPECT_FALSE(DestroyWindow(mWindow));
    // Reads 0, not the 1234 stored above, so the user data cannot be reached through the old
    // handle.
    EXPECT_EQ(GetWindowLongPtrA(mWindow, GWLP_USERDATA), 0);
    EXPECT_EQ(Platform::GetSDLWindow(mWindow), nullptr);
    EXPECT_EQ(SetTimer(mWindow, 1, 10, nullptr), 0u);
    EXPECT_EQ(GetActiveWindow(), nullptr);
}

TEST_F(WindowObjectTest, WindowDestroyedFromItsOwnDestroyMessageIsDestroyedOnce)
{
    // Static because a member function of a local class cannot use the automatic variables of the
    // function around it.
    static int destroys = 0;
    static bool validDuring = false;
    // Statics outlive the test, so the count is set back for a repeated run in the same process.
    destroys = 0;
    struct Proc
    {
        static LRESULT CALLBACK Handle(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
        {
            if (message == WM_DESTROY)
            {
                ++destroys;
                // The handle must still be valid while WM_DESTROY is handled, as procedures use
                // their window during cleanup.
                validDuring = IsWindow(hwnd) != FALSE;
                // Re-enters the destruction that sent this message. The inner call must not send
                // WM_DESTROY again, which would recurse; the count of 1 below checks this.
                DestroyWindow(hwnd);
                PostMessageA(hwnd, WM_USER, 0, 0); // dropped with the window
            }
            return DefWindowProcA(hwnd, message, wParam, lParam);
        }
    };
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = Proc::Handle;
    windowClass.lpszClassName = "KrvTestSelfDestroy";
    RegisterClassA(&windowClass);
    const HWND window = CreateWindowExA(0, "KrvTestSelfDestroy", "", WS_POPUP | WS_VISIBLE, 0, 0, 20, 20,
                                        nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    Drain();
    EXPECT_TRUE(DestroyWindow(window));
    EXPECT_EQ(destroys, 1);
    EXPECT_TRUE(validDuring);
    EXPECT_FALSE(IsWindow(window));
    // Other windows may still have messages waiting, so the check is on the handle and not on an
    // empty queue.
    for (const MSG& msg : Drain())
    {
        EXPECT_NE(msg.hwnd, window);
    }
}

TEST_F(WindowObjectTest, CreationGivesWmCreateTheParametersAndRefusesBadClasses)
{
    // Only its address matters: the pointer has to reach WM_CREATE unchanged.
    int marker = 0;
    const HWND hidden =
        CreateWindowExA(0, "krvtestwindow", "Hidden", 0, 0, 0, 0, 0, nullptr, nullptr, nullptr,
                        &marker); // class names compare without case
    ASSERT_NE(hidden, nullptr);
    ASSERT_FALSE(ProcedureLog().empty());
    EXPECT_EQ(ProcedureLog()[0].message, WM_CREATE);
    EXPECT_EQ(ProcedureLog()[0].createParam, static_cast<LPVOID>(&marker));
    EXPECT_FALSE(IsWindowVisible(hidden));
    // Created without WS_VISIBLE, the window has a valid handle but no SDL window, so callers of
    // GetSDLWindow must handle null for live windows too.
    EXPECT_EQ(Platform::GetSDLWindow(hidden), nullptr);
    char title[8] = {};
    // The returned length leaves out the terminator: 6 characters plus the null fit the buffer of
    // 8.
    EXPECT_EQ(GetWindowTextA(hidden, title, sizeof(title)), 6);
    EXPECT_STREQ(title, "Hidden");

    EXPECT_EQ(CreateWindowExA(0, "NoSuchClass", "", 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr),
              nullptr);
    EXPECT_EQ(CreateWindowExA(0, nullptr, "", 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr), nullptr);
    WNDCLASSA again = {};
    again.lpfnWndProc = WindowTest::LoggingProcedure;
    again.lpszClassName = "KRVTESTWINDOW";
    // Differs from the registered name only in case, so it counts as a duplicate and is refused
    // with 0.
    EXPECT_EQ(RegisterClassA(&again), 0);
    EXPECT_FALSE(UnregisterClassA("KrvTestWindow", nullptr)); // windows of it live
    DestroyWindow(hidden);
}

TEST_F(WindowObjectTest, TopMostPopupIsDesktopFullScreenWithTheAskedClientSize)
{
    const HWND full =
        CreateWindowExA(WS_EX_TOPMOST, WindowTest::TestClassName(), "Full", WS_POPUP | WS_VISIBLE, 0, 0, 800,
                        600, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(full, nullptr);
    EXPECT_TRUE(Platform::IsFullScreen(full));
    SDL_Window* const sdl = Platform::GetSDLWindow(full);
    ASSERT_NE(sdl, nullptr);
    // The SDL desktop full-screen flag is made of several bits, one shared with ordinary full
    // screen, so the masked value is compared with the whole flag.
    EXPECT_EQ(SDL_GetWindowFlags(sdl) & SDL_WINDOW_FULLSCREEN_DESKTOP, Uint32(SDL_WINDOW_FULLSCREEN_DESKTOP));
    RECT client = {};
    GetClientRect(full, &client);
    // The client area keeps the requested 800 by 600 even though the SDL window fills the desktop.
    EXPECT_EQ(client.right, 800);
    EXPECT_EQ(client.bottom, 600);

    Platform::SetFullScreen(full, false);
    EXPECT_FALSE(Platform::IsFullScreen(full));
    EXPECT_EQ(SDL_GetWindowFlags(sdl) & SDL_WINDOW_FULLSCREEN_DESKTOP, 0u);
    DestroyWindow(full);
}

TEST(SystemInfo, WorkAreaLiesWithinTheScreen)
{
    const int width = GetSystemMetrics(SM_CXSCREEN);
    const int height = GetSystemMetrics(SM_CYSCREEN);
    EXPECT_GT(width, 0);
    EXPECT_GT(height, 0);
    RECT area = {};
    ASSERT_TRUE(SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0));
    EXPECT_GE(area.left, 0);
    EXPECT_GE(area.top, 0);
    EXPECT_LE(area.right, width);
    EXPECT_LE(area.bottom, height);
    // The full-screen metrics are the size of the work area, not of the whole screen.
    EXPECT_EQ(GetSystemMetrics(SM_CXFULLSCREEN), area.right - area.left);
    EXPECT_EQ(GetSystemMetrics(SM_CYFULLSCREEN), area.bottom - area.top);

    // Starts as TRUE, so reading false proves that the call wrote the answer.
    BOOL running = TRUE;
    ASSERT_TRUE(SystemParametersInfoA(SPI_GETSCREENSAVERRUNNING, 0, &running, 0));
    EXPECT_FALSE(running);
    EXPECT_FALSE(SystemParametersInfoA(SPI_GETWORKAREA, 0, nullptr, 0));
}

TEST(SystemInfo, LastInputTimeFollowsThePump)
{
    // Installed before NoteInput, so the noted time and the later reading come from the same
    // clock.
    Platform::ScopedFakeClock clock;
    Platform::NoteInput();
    clock.Advance(1234);
    // The size field has to be filled in before the call; the zero size further down is refused.
    LASTINPUTINFO info = {sizeof(LASTINPUTINFO), 0};
    ASSERT_TRUE(GetLastInputInfo(&info));
    EXPECT_EQ(timeGetTime() - info.dwTime, 1234u);

    Platform::EventTranslator translator;
    SDL_Event key = {};
    key.type = SDL_KEYDOWN;
    key.key.keysym.scancode = SDL_SCANCODE_A;
    key.key.keysym.sym = SDLK_a;
    // Translating the event is enough to count as input; it never passes through SDL's own queue.
    translator.Translate(key);
    ASSERT_TRUE(GetLastInputInfo(&info));
    EXPECT_EQ(info.dwTime, timeGetTime());

    LASTINPUTINFO wrongSize = {0, 0};
    EXPECT_FALSE(GetLastInputInfo(&wrongSize));
    // The translated key was never released, so the key state and any queued messages are cleared
    // for the tests that follow.
    Platform::ClearKeyState();
    Platform::ResetMessageQueue();
}

} // namespace
