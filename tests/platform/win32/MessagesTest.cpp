/*
 * Tests the message queue from posting to the window procedure: order, filters, timers, painting,
 * quitting, and what other threads may do. Messages are posted, sent or translated from SDL
 * events, then either drained for inspection or dispatched so that the fixture's log records what
 * the procedure received. Time comes from a fake clock that moves only when a test advances it or
 * GetMessageA waits on it, so timer results are exact. Work handed over by another thread takes
 * effect on the window thread at its next pump.
 */
#include <chrono>
#include <future>
#include <string>
#include <thread>
#include <unistd.h>

#include "platform/win32/SingleInstance.h"
#include "platform/win32/internal/InstanceNotice.h"
#include "platform/win32/internal/MessagePump.h"
#include "platform/win32/internal/WindowBridge.h"
#include "tests/platform/win32/WindowTestFixture.h"

namespace
{

using WindowTest::ProcedureLog;
using WindowTest::WindowFixture;

class MessagesTest : public WindowFixture
{
protected:
    // Runs the loop a program runs, until nothing waits.
    void PumpAndDispatch()
    {
        MSG msg = {};
        // Each message is dispatched before the next is fetched, so messages that a handler posts
        // are run in the same call.
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
        {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }

    // The message numbers in the order the procedure received them, for comparing a whole sequence
    // at once.
    std::vector<UINT> LoggedMessages() const
    {
        std::vector<UINT> messages;
        for (const WindowTest::Logged& logged : ProcedureLog())
        {
            messages.push_back(logged.message);
        }
        return messages;
    }
};

TEST_F(MessagesTest, PostedMessagesComeInOrderAndFiltersPickAmongThem)
{
    PostMessageA(mWindow, WM_USER + 1, 11, 0);
    PostMessageA(mWindow, WM_USER + 2, 22, 0);
    PostMessageA(nullptr, WM_USER + 3, 33, 0); // to the thread

    MSG msg = {};
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(msg.message, WM_USER + 1);
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(msg.message, WM_USER + 1); // still there

    // The range skips WM_USER + 1 at the front of the queue and leaves it there.
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, WM_USER + 2, WM_USER + 3, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_USER + 2);
    // A window handle of -1 asks for thread messages only, those posted with no window.
    ASSERT_TRUE(PeekMessageA(&msg, reinterpret_cast<HWND>(intptr_t(-1)), 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_USER + 3);
    EXPECT_EQ(msg.hwnd, nullptr);
    // The window's own message still waits, but this filter must not match it.
    EXPECT_FALSE(PeekMessageA(&msg, reinterpret_cast<HWND>(intptr_t(-1)), 0, 0, PM_REMOVE));

    const std::vector<MSG> rest = Drain();
    ASSERT_EQ(rest.size(), 1u);
    EXPECT_EQ(rest[0].message, WM_USER + 1);
    EXPECT_EQ(rest[0].wParam, 11u);

    // A handle that belongs to no window makes the post fail.
    EXPECT_FALSE(PostMessageA(reinterpret_cast<HWND>(intptr_t(0x12345)), WM_USER, 0, 0));
}

TEST_F(MessagesTest, PaintAndTimerWaitBehindPostedMessages)
{
    ASSERT_NE(SetTimer(mWindow, 100, 10, nullptr), 0u);
    // The timer is now due and the window needs painting, both before the post, yet the posted
    // message must come out first.
    mClock.Advance(10);
    InvalidateRect(mWindow, nullptr, FALSE);
    PostMessageA(mWindow, WM_USER, 0, 0);

    const std::vector<MSG> messages = Drain();
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_EQ(messages[0].message, WM_USER);
    EXPECT_EQ(messages[1].message, WM_PAINT);
    EXPECT_EQ(messages[2].message, WM_TIMER);
    EXPECT_EQ(messages[2].wParam, 100u);
    EXPECT_EQ(messages[2].hwnd, mWindow);
}

TEST_F(MessagesTest, TimerFiresEveryPeriodAndABurstLeavesOneMessage)
{
    SetTimer(mWindow, 100, 10, nullptr);
    struct Step
    {
        LONGLONG advanceMs;
        size_t timers;
    };
    // The clock reads 9, 10, 10, 105, 109 and 110 ms after these steps. Missed periods merge into
    // one message, and the next is due at 110, a multiple of the period, not at 115, ten after the
    // late one was taken.
    const Step steps[] = {
        {9, 0},  // not yet
        {1, 1},  // one period
        {0, 0},  // taken already
        {95, 1}, // nine and a half periods behind: still one
        {4, 0},  // the period boundary stays where it was: 100 ms after the start
        {1, 1},
    };
    int index = 0;
    for (const Step& step : steps)
    {
        mClock.Advance(step.advanceMs);
        EXPECT_EQ(Only(Drain(), WM_TIMER).size(), step.timers) << "step " << index;
        ++index;
    }

    // Setting it again restarts the period; killing it drops a waiting one.
    SetTimer(mWindow, 100, 20, nullptr);
    // The old 10 ms period would have fired by now; the new one needs 20 ms from the second
    // SetTimer.
    mClock.Advance(15);
    EXPECT_TRUE(Only(Drain(), WM_TIMER).empty());
    mClock.Advance(5);
    MSG msg = {};
    // PM_NOREMOVE leaves the timer message waiting, so KillTimer has one to drop.
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, WM_TIMER, WM_TIMER, PM_NOREMOVE));
    EXPECT_TRUE(KillTimer(mWindow, 100));
    EXPECT_FALSE(KillTimer(mWindow, 100));
    mClock.Advance(100);
    EXPECT_TRUE(Only(Drain(), WM_TIMER).empty());
}

TEST_F(MessagesTest, TimerProcedureRunsOnDispatchAndGetMessageWaitsOnTheClock)
{
    // Static because the callback is a plain function with no way to reach a local variable; reset
    // below so that a repeated run starts from zero.
    static int calls = 0;
    calls = 0;
    struct Proc
    {
        static void CALLBACK Tick(HWND, UINT, uintptr_t, DWORD) { ++calls; }
    };
    // With no window the id passed in is not used, and the timer is known by the returned one.
    const UINT_PTR id = SetTimer(nullptr, 0, 25, Proc::Tick);
    ASSERT_NE(id, 0u);

    // Nothing waits: GetMessage sleeps on the fake clock until the timer.
    const LONGLONG before = mClock.GetMicroseconds();
    MSG msg = {};
    ASSERT_TRUE(GetMessageA(&msg, nullptr, 0, 0));
    EXPECT_EQ(msg.message, WM_TIMER);
    EXPECT_EQ(msg.wParam, id);
    // 25 ms is 25000 microseconds, exact because the wait moves the fake clock and not real time.
    EXPECT_EQ(mClock.GetMicroseconds() - before, 25000);
    DispatchMessageA(&msg);
    EXPECT_EQ(calls, 1);
    // The timer procedure took the message in place of a window procedure.
    EXPECT_TRUE(ProcedureLog().empty());
    KillTimer(nullptr, id);

    PostMessageA(mWindow, WM_USER, 0, 0);
    // Quitting does not overtake what is already posted: WM_USER comes first, then GetMessageA
    // returns false with the exit code in wParam.
    PostQuitMessage(3);
    ASSERT_TRUE(GetMessageA(&msg, nullptr, 0, 0));
    EXPECT_EQ(msg.message, WM_USER);
    EXPECT_FALSE(GetMessageA(&msg, nullptr, 0, 0));
    EXPECT_EQ(msg.message, WM_QUIT);
    EXPECT_EQ(msg.wParam, 3u);
}

TEST_F(MessagesTest, AltF4ThroughTheDefaultProcedureClosesTheWindow)
{
    Platform::EventTranslator& translator = Platform::GetEventTranslator();
    SDL_Event alt = {};
    alt.type = SDL_KEYDOWN;
    alt.key.windowID = SdlId();
    // The Alt key itself already carries the Alt modifier, so its own press counts as a system
    // key.
    alt.key.keysym = {SDL_SCANCODE_LALT, SDLK_LALT, KMOD_LALT, 0};
    SDL_Event f4 = alt;
    f4.key.keysym = {SDL_SCANCODE_F4, SDLK_F4, KMOD_LALT, 0};
    translator.Translate(alt);
    translator.Translate(f4);
    PumpAndDispatch();

    // Two system key presses come from the events. The default procedure turns the second into
    // WM_SYSCOMMAND, which leads to WM_CLOSE and then WM_DESTROY.
    const std::vector<UINT> expected = {WM_SYSKEYDOWN, WM_SYSKEYDOWN, WM_SYSCOMMAND, WM_CLOSE, WM_DESTROY};
    EXPECT_EQ(LoggedMessages(), expected);
    EXPECT_FALSE(IsWindow(mWindow));
}

TEST_F(MessagesTest, F4WithoutAltClosesNothing)
{
    // With lParam 0 the bit that says Alt is held is clear, so even the system key message must
    // not close the window.
    DefWindowProcA(mWindow, WM_SYSKEYDOWN, VK_F4, 0);
    DefWindowProcA(mWindow, WM_KEYDOWN, VK_F4, 0);
    PumpAndDispatch();
    EXPECT_TRUE(ProcedureLog().empty());
    EXPECT_TRUE(IsWindow(mWindow));
}

TEST_F(MessagesTest, EndOfSessionReachesEveryWindowOnce)
{
    // This window has no SDL window behind it, so the message must reach it without going through
    // SDL's windows.
    const HWND hidden = CreateWindowExA(0, WindowTest::TestClassName(), "", 0, 0, 0, 0, 0, nullptr, nullptr,
                                        nullptr, nullptr);
    ASSERT_NE(hidden, nullptr);
    EXPECT_EQ(Platform::GetSDLWindow(hidden), nullptr);
    // Drops the messages logged while the window was being created.
    ProcedureLog().clear();

    Platform::RequestEndSession();
    PumpAndDispatch();
    // A second pump would show a request that was delivered again; the count must stay at one for
    // each of the two windows.
    PumpAndDispatch();
    int endSessions = 0;
    for (const WindowTest::Logged& logged : ProcedureLog())
    {
        if (logged.message == WM_ENDSESSION)
        {
            EXPECT_EQ(logged.wParam, WPARAM(TRUE));
            ++endSessions;
        }
    }
    EXPECT_EQ(endSessions, 2);
    DestroyWindow(hidden);
}

TEST_F(MessagesTest, InstanceNoticeFromASecondStartIsPostedToTheWindows)
{
    // The process id keeps test runs going on at the same time from sharing a name.
    const std::string mutexName = "KrvWindowTestMutex" + std::to_string(getpid());
    const UINT notify = RegisterWindowMessageA(("Notify" + mutexName).c_str());
    const HANDLE mutex = CreateMutexA(nullptr, TRUE, mutexName.c_str());
    ASSERT_NE(mutex, nullptr);
    Platform::SetInstanceNotice(notify, mutex, mutexName.c_str());

    // What a second start does: broadcast the registered message.
    ASSERT_TRUE(PostMessageA(HWND_BROADCAST, notify, 0, 0));
    std::vector<MSG> messages = Only(Drain(), notify);
    // The broadcast may arrive more than once, so only the first is checked; the notice alone must
    // give exactly one.
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages[0].hwnd, mWindow);

    // And the notice alone, as it arrives from another process.
    ASSERT_TRUE(Platform::SendInstanceNotice(mutexName.c_str()));
    messages = Only(Drain(), notify);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].hwnd, mWindow);

    // The notice is withdrawn before the mutex is closed, so it never refers to a closed handle.
    Platform::SetInstanceNotice(0, nullptr, nullptr);
    CloseHandle(mutex);
}

TEST_F(MessagesTest, SendMessageCallsTheProcedureAtOnce)
{
    SendMessageA(mWindow, WM_USER + 7, 1, 2);
    ASSERT_EQ(ProcedureLog().size(), 1u);
    EXPECT_EQ(ProcedureLog()[0].message, WM_USER + 7);
    // A sent message goes straight to the procedure and leaves nothing in the queue.
    EXPECT_TRUE(Drain().empty());
    EXPECT_EQ(SendMessageA(reinterpret_cast<HWND>(intptr_t(0x12345)), WM_USER, 0, 0), 0);
}

// The loading thread talks to the window while the window thread waits for
// it: nothing it calls may wait for the pump or touch SDL.
TEST_F(MessagesTest, SendFromAnotherThreadReturnsAtOnceAndTheNextPumpDelivers)
{
    std::promise<LRESULT> answer;
    std::future<LRESULT> answered = answer.get_future();
    // The promise is set only once SendMessageA has returned, so the future shows whether the call
    // waited for this thread.
    std::thread sender([&answer, this] { answer.set_value(SendMessageA(mWindow, WM_USER + 9, 3, 4)); });
    // This thread waits without pumping, as it does while the loader runs.
    const bool returned = answered.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
    // Copied before the pump, to tell an early call on the sender's thread from the later
    // delivery. It is read only if the sender is done, since otherwise that thread might still be
    // writing the log.
    const std::vector<UINT> beforePump = returned ? LoggedMessages() : std::vector<UINT>();
    PumpAndDispatch(); // frees a sender that waits for the pump after all
    // Joined before the assertion below, because leaving the test with a joinable thread would end
    // the whole program.
    sender.join();
    ASSERT_TRUE(returned) << "the sender waited for the window thread";
    // The message has not been handled when the call returns, so the sender gets 0 and not the
    // procedure's result.
    EXPECT_EQ(answered.get(), 0);
    EXPECT_TRUE(beforePump.empty()) << "the procedure ran on the sender's thread";

    ASSERT_EQ(LoggedMessages(), std::vector<UINT>{WM_USER + 9}) << "delivered once, by the pump";
    EXPECT_EQ(ProcedureLog()[0].wParam, 3u);
    EXPECT_EQ(ProcedureLog()[0].lParam, 4);
}

TEST_F(MessagesTest, ShowCursorFromAnotherThreadIsShownByTheNextPump)
{
    SetCursor(LoadCursorA(nullptr, IDC_ARROW));
    // ShowCursor returns the count after the change. Raising it once gives the current value, and
    // the loop lowers it to 0, the lowest count at which the cursor shows.
    int count = ShowCursor(TRUE);
    while (count > 0)
    {
        count = ShowCursor(FALSE);
    }
    ASSERT_EQ(count, 0);
    ASSERT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);

    struct Step
    {
        BOOL show;
        int count;
        int sdlAfterPump;
    };
    // The cursor shows while the count is 0 or more, so after two hides the first show only
    // reaches -1 and the cursor stays hidden.
    const Step steps[] = {
        {FALSE, -1, SDL_DISABLE}, {FALSE, -2, SDL_DISABLE}, {TRUE, -1, SDL_DISABLE}, {TRUE, 0, SDL_ENABLE}};
    int sdlBefore = SDL_ENABLE;
    for (const Step& step : steps)
    {
        // A value no step expects, so a call that never stored its result would fail the check.
        int counted = 99;
        std::thread loader([&counted, &step] { counted = ShowCursor(step.show); });
        // Joined before counted is read, so the two threads never touch it at once.
        loader.join();
        EXPECT_EQ(counted, step.count);
        // The count changes at once, but SDL must keep its earlier state until the window thread
        // pumps.
        EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), sdlBefore) << "SDL changed off the window thread";
        PumpAndDispatch();
        EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), step.sdlAfterPump) << "count " << step.count;
        sdlBefore = step.sdlAfterPump;
    }
}

} // namespace
