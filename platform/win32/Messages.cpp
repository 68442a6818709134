/*
 * Runs the program's message loop on top of SDL. PumpEvents gathers what has happened since the
 * last look, PeekMessageA picks one message in a fixed order (posted, quit, paint, timers), and
 * GetMessageA repeats that until one fits. DispatchMessageA then calls the timer's or the window's
 * procedure. They share one MessageQueue behind a mutex that is not recursive, so code holding it
 * must not call PostMessageA, PostToAll or anything else that locks it. Quit, paint and timer
 * messages are made on demand, so they don't pile up while nobody asks.
 */
#include "platform/win32/Messages.h"

#include <SDL.h>
#include <atomic>
#include <csignal>
#include <deque>
#include <mutex>
#include <signal.h>
#include <string>
#include <vector>

#include "platform/win32/Clock.h"
#include "platform/win32/Cursor.h"
#include "platform/win32/Keyboard.h"
#include "platform/win32/SingleInstance.h"
#include "platform/win32/internal/Clock.h"
#include "platform/win32/internal/CursorBridge.h"
#include "platform/win32/internal/DriverTable.h"
#include "platform/win32/internal/EventTranslator.h"
#include "platform/win32/internal/InstanceNotice.h"
#include "platform/win32/internal/MessagePump.h"
#include "platform/win32/internal/WindowBridge.h"
#include "platform/win32/internal/WindowThread.h"

namespace
{

// Atomic, so that the hook can be changed on one thread while another pumps.
std::atomic<Platform::PresentHook> gPresentHook{nullptr};

struct Timer
{
    HWND hwnd;
    UINT_PTR id;
    UINT elapse;
    TIMERPROC proc;
    DWORD last; // the period boundary the next one is counted from
};

// The lock guards all the other fields. Quit is a flag and not a posted message, which lets it
// wait behind the messages already posted. A noticeMessage of 0 means that no notice is set.
struct MessageQueue
{
    std::mutex lock;
    std::deque<MSG> posted;
    std::vector<Timer> timers;
    UINT_PTR nextThreadTimer = 1;
    bool quit = false;
    int quitCode = 0;
    LONG lastTime = 0;
    DWORD lastPos = 0;
    UINT noticeMessage = 0;
    HANDLE noticeMutex = nullptr;
    std::string noticeName;
};

MessageQueue& Queue()
{
    // Never deleted, so threads still running at exit and destructors of static objects can go on
    // using it.
    static MessageQueue* const queue = new MessageQueue;
    return *queue;
}

// A signal handler may do very little; it sets this flag and leaves the posting, which takes a
// lock and allocates, to PumpEvents.
volatile std::sig_atomic_t gEndSessionRequested = 0;
bool gSignalsInstalled = false;

extern "C" void OnEndSessionSignal(int signalNumber)
{
    if (gEndSessionRequested != 0)
    {
        // The first request was never picked up: the program is stuck, so
        // a second signal ends it the ordinary way.
        std::signal(signalNumber, SIG_DFL);
        // The signal is blocked while its own handler runs, so the raised one takes effect once
        // this returns.
        std::raise(signalNumber);
        return;
    }
    gEndSessionRequested = 1;
}

constexpr Uint32 kGlobalMouseIntervalMs = 50;

// The filter value -1 asks for messages that belong to no window, where a null filter accepts
// those of every window.
HWND const kThreadOnly = reinterpret_cast<HWND>(intptr_t(-1));

bool Matches(HWND msgWindow, UINT message, HWND filter, UINT msgMin, UINT msgMax)
{
    if (filter == kThreadOnly)
    {
        if (msgWindow != nullptr)
        {
            return false;
        }
    }
    else if (filter != nullptr && filter != msgWindow)
    {
        return false;
    }
    // Both limits at zero mean no range at all; otherwise both ends are included.
    if (msgMin == 0 && msgMax == 0)
    {
        return true;
    }
    return message >= msgMin && message <= msgMax;
}

// Reaches at most 64 windows, even if the count returned is higher. Must be called without the
// queue lock, which PostMessageA takes for each window.
void PostToAll(UINT message, WPARAM wParam, LPARAM lParam)
{
    HWND windows[64];
    const int count = Platform::GetTopLevelWindows(windows, 64);
    for (int i = 0; i < count && i < 64; ++i)
    {
        PostMessageA(windows[i], message, wParam, lParam);
    }
}

void Remember(MessageQueue& queue, const MSG& msg)
{
    queue.lastTime = LONG(msg.time);
    // Packs x into the low word and y into the high one, each cut to 16 bits with its sign kept:
    // (-5, 10) becomes 0x000AFFFB. Going through WORD stops a negative x from spreading ones into
    // y's half.
    queue.lastPos = DWORD(WORD(int16_t(msg.pt.x))) | (DWORD(WORD(int16_t(msg.pt.y))) << 16);
}

} // namespace

namespace Platform
{

MSG MakeMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    MSG msg = {};
    msg.hwnd = hwnd;
    msg.message = message;
    msg.wParam = wParam;
    msg.lParam = lParam;
    msg.time = timeGetTime();
    GetCursorPos(&msg.pt);
    return msg;
}

void SetInstanceNotice(UINT message, HANDLE mutex, LPCSTR mutexName)
{
    MessageQueue& queue = Queue();
    const std::lock_guard<std::mutex> guard(queue.lock);
    queue.noticeMessage = message;
    queue.noticeMutex = mutex;
    queue.noticeName = mutexName != nullptr ? mutexName : "";
}

void PostInputMessage(const MSG& msg)
{
    MessageQueue& queue = Queue();
    const std::lock_guard<std::mutex> guard(queue.lock);
    // Moves not yet taken merge into the newest, as the system's input
    // queue does: a burst of motion is one message, not a backlog.
    if (msg.message == WM_MOUSEMOVE && !queue.posted.empty())
    {
        MSG& last = queue.posted.back();
        if (last.message == WM_MOUSEMOVE && last.hwnd == msg.hwnd && last.wParam == msg.wParam)
        {
            last = msg;
            return;
        }
    }
    queue.posted.push_back(msg);
}

void PumpEvents()
{
    if (gEndSessionRequested != 0)
    {
        // Cleared before posting, so that a signal arriving meanwhile counts as a new request and
        // not as the second one that ends the program.
        gEndSessionRequested = 0;
        PostToAll(WM_ENDSESSION, TRUE, 0);
    }

    UINT noticeMessage = 0;
    HANDLE noticeMutex = nullptr;
    {
        // The notice is copied out and the lock released before PostToAll, which would otherwise
        // wait for a lock this thread already holds.
        MessageQueue& queue = Queue();
        const std::lock_guard<std::mutex> guard(queue.lock);
        noticeMessage = queue.noticeMessage;
        noticeMutex = queue.noticeMutex;
    }
    if (noticeMessage != 0 && noticeMutex != nullptr && TakeInstanceNotice(noticeMutex))
    {
        PostToAll(noticeMessage, 0, 0);
    }

    // The cursor thread redraws the software cursor into the virtual screen
    // between frames; it only marks the screen changed, and the main thread
    // shows it here.
    if (const Platform::PresentHook present = gPresentHook.load())
    {
        present();
    }

    Platform::ApplyPendingCursor();
    // Without SDL video there are no events to fetch, but the signals, notices and present hook
    // above have been served already.
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0)
    {
        return;
    }
    SDL_PumpEvents();
    EventTranslator& translator = GetEventTranslator();
    SDL_Event events[32];
    // Takes events in batches of 32 until none are left, so a burst is handled within one pump.
    for (;;)
    {
        const int count = SDL_PeepEvents(events, 32, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT);
        if (count <= 0)
        {
            break;
        }
        for (int i = 0; i < count; ++i)
        {
            translator.Translate(events[i]);
        }
    }
    // Outside our windows SDL sends no motion; ask where the pointer is so
    // the cursor position does not stay at the edge it left by. That asks
    // the display server, so not on every pump.
    static Uint32 lastAsked = 0;
    const Uint32 ticks = SDL_GetTicks();
    // The unsigned difference stays right when the tick count wraps around. The pointer is asked
    // for at most once per 50 ms, and not at all while it is over one of our windows.
    if (GetMouseOverWindow() == nullptr && ticks - lastAsked >= kGlobalMouseIntervalMs && !IsVideoHeadless())
    {
        lastAsked = ticks;
        int x = 0;
        int y = 0;
        SDL_GetGlobalMouseState(&x, &y);
        NoteMousePosition(x, y);
    }
}

void InstallEndSessionSignals()
{
    if (gSignalsInstalled)
    {
        return;
    }
    // A second install would be harmless but pointless; the flag makes repeated calls do nothing.
    gSignalsInstalled = true;
    struct sigaction action = {};
    action.sa_handler = OnEndSessionSignal;
    sigemptyset(&action.sa_mask);
    // System calls interrupted by the signal are resumed where the system allows it, instead of
    // failing with EINTR in code that doesn't expect it.
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

// Raises the flag the signal handler uses, so the next pump posts WM_ENDSESSION. Until then an
// actual signal counts as the second request and ends the program.
void RequestEndSession()
{
    gEndSessionRequested = 1;
}

// Drops the window's waiting messages and its timers together, so that PeekMessageA can't later
// hand out either for it.
void ForgetWindowMessages(HWND hwnd)
{
    MessageQueue& queue = Queue();
    const std::lock_guard<std::mutex> guard(queue.lock);
    for (auto it = queue.posted.begin(); it != queue.posted.end();)
    {
        it = (it->hwnd == hwnd) ? queue.posted.erase(it) : it + 1;
    }
    for (auto it = queue.timers.begin(); it != queue.timers.end();)
    {
        it = (it->hwnd == hwnd) ? queue.timers.erase(it) : it + 1;
    }
}

void SetPresentHook(PresentHook hook)
{
    gPresentHook.store(hook);
}

void ResetMessageQueue()
{
    {
        MessageQueue& queue = Queue();
        const std::lock_guard<std::mutex> guard(queue.lock);
        queue.posted.clear();
        queue.timers.clear();
        queue.nextThreadTimer = 1;
        queue.quit = false;
        queue.quitCode = 0;
        queue.noticeMessage = 0;
        queue.noticeMutex = nullptr;
        queue.noticeName.clear();
    }
    gEndSessionRequested = 0;
    GetEventTranslator().Reset();
    // Paint requests are not kept in the queue, so they are taken one by one until no window asks.
    // This runs after the lock is released.
    while (FindWindowToPaint(nullptr, true) != nullptr)
    {
    }
}

} // namespace Platform

BOOL PeekMessageA(MSG* msg, HWND hwnd, UINT msgMin, UINT msgMax, UINT removeFlags)
{
    if (msg == nullptr)
    {
        return FALSE;
    }
    // Runs before the queue is locked, as it posts messages itself.
    Platform::PumpEvents();
    const bool remove = (removeFlags & PM_REMOVE) != 0;
    MessageQueue& queue = Queue();

    {
        const std::lock_guard<std::mutex> guard(queue.lock);
        // The oldest match wins, and messages the filter rejects stay in place for a later call.
        for (auto it = queue.posted.begin(); it != queue.posted.end(); ++it)
        {
            if (Matches(it->hwnd, it->message, hwnd, msgMin, msgMax))
            {
                *msg = *it;
                if (remove)
                {
                    // The iterator is invalid from here on; the message has been copied and the
                    // loop is left at once.
                    queue.posted.erase(it);
                }
                Remember(queue, *msg);
                return TRUE;
            }
        }
        // Reached when no posted message matches. A filter on a particular window doesn't see the
        // quit, and the range must include WM_QUIT. A peek without removal leaves the flag set.
        if (queue.quit && (hwnd == nullptr || hwnd == kThreadOnly) &&
            Matches(nullptr, WM_QUIT, nullptr, msgMin, msgMax))
        {
            *msg = Platform::MakeMessage(nullptr, WM_QUIT, WPARAM(queue.quitCode), 0);
            if (remove)
            {
                queue.quit = false;
            }
            Remember(queue, *msg);
            return TRUE;
        }
    }

    // Just the message range is tested here, as the window filter is passed on to
    // FindWindowToPaint. The queue lock is not held during that call.
    if (hwnd != kThreadOnly && Matches(nullptr, WM_PAINT, nullptr, msgMin, msgMax))
    {
        const HWND toPaint = Platform::FindWindowToPaint(hwnd, remove);
        if (toPaint != nullptr)
        {
            *msg = Platform::MakeMessage(toPaint, WM_PAINT, 0, 0);
            const std::lock_guard<std::mutex> guard(queue.lock);
            Remember(queue, *msg);
            return TRUE;
        }
    }

    const DWORD now = timeGetTime();
    const std::lock_guard<std::mutex> guard(queue.lock);
    for (Timer& timer : queue.timers)
    {
        if (!Matches(timer.hwnd, WM_TIMER, hwnd, msgMin, msgMax))
        {
            continue;
        }
        const DWORD elapsed = now - timer.last;
        // A timer set by another thread after now was read can lie slightly ahead: now 1000 and
        // last 1005 give 0xFFFFFFFB. The upper half of the range is therefore treated as not yet
        // due.
        if (elapsed >= 0x80000000u || elapsed < timer.elapse)
        {
            continue;
        }
        *msg = Platform::MakeMessage(timer.hwnd, WM_TIMER, timer.id, reinterpret_cast<LPARAM>(timer.proc));
        if (remove)
        {
            // Periods missed while nobody asked collapse into this one.
            timer.last += elapsed - elapsed % timer.elapse;
        }
        Remember(queue, *msg);
        return TRUE;
    }
    return FALSE;
}

BOOL GetMessageA(MSG* msg, HWND hwnd, UINT msgMin, UINT msgMax)
{
    if (msg == nullptr)
    {
        // Not zero, so a loop that tests just for FALSE doesn't take this for a quit.
        return -1;
    }
    for (;;)
    {
        if (PeekMessageA(msg, hwnd, msgMin, msgMax, PM_REMOVE))
        {
            return msg->message == WM_QUIT ? FALSE : TRUE;
        }
        // Wait for the next timer, but never long: posts from other
        // threads and signals are only seen when we look.
        DWORD wait = 10;
        {
            MessageQueue& queue = Queue();
            const std::lock_guard<std::mutex> guard(queue.lock);
            const DWORD now = timeGetTime();
            for (const Timer& timer : queue.timers)
            {
                const DWORD elapsed = now - timer.last;
                const DWORD left = elapsed >= timer.elapse ? 0 : timer.elapse - elapsed;
                if (left < wait)
                {
                    wait = left;
                }
            }
        }
        // A due timer that the filter rejects would give 0 each time round; waiting at least 1 ms
        // keeps the loop from spinning.
        if (wait == 0)
        {
            wait = 1;
        }
        // SDL's wait runs in real time, so it is used when the system clock is the current one.
        // The null event leaves what arrived in SDL's queue for the next pump, and input ends the
        // wait early.
        if (&Platform::CurrentClock() == &Platform::SystemClock() && SDL_WasInit(SDL_INIT_VIDEO) != 0)
        {
            SDL_WaitEventTimeout(nullptr, int(wait));
        }
        else
        {
            Sleep(wait);
        }
    }
}

BOOL TranslateMessage(const MSG* msg)
{
    if (msg == nullptr)
    {
        return FALSE;
    }
    // Key releases give no character, but TRUE is still returned for them as key messages.
    if (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN)
    {
        return (msg->message == WM_KEYUP || msg->message == WM_SYSKEYUP) ? TRUE : FALSE;
    }
    // Input messages can carry the character worked out at the press, which keeps its case right
    // even if Shift has been released since.
    DWORD character = msg->lPrivate;
    if ((character & Platform::kKeyCharComputed) == 0)
    {
        // Posted by hand: the key state now is the best there is.
        BYTE keys[256] = {};
        GetKeyboardState(keys);
        character = Platform::KeyCharacter(int(msg->wParam), (keys[VK_SHIFT] & 0x80) != 0,
                                           (keys[VK_CONTROL] & 0x80) != 0,
                                           msg->message == WM_SYSKEYDOWN || (keys[VK_MENU] & 0x80) != 0,
                                           (keys[VK_CAPITAL] & 0x01) != 0, (keys[VK_NUMLOCK] & 0x01) != 0);
    }
    if ((character & Platform::kKeyCharPresent) != 0)
    {
        // The copy keeps the key's window, lParam, time and position; lPrivate is cleared because
        // it described the key and not the character.
        MSG made = *msg;
        made.message = (character & Platform::kKeyCharSystem) != 0 ? WM_SYSCHAR : WM_CHAR;
        made.wParam = WPARAM(character & Platform::kKeyCharMask);
        made.lPrivate = 0;
        // Next in line, as the character belongs right behind its key.
        MessageQueue& queue = Queue();
        const std::lock_guard<std::mutex> guard(queue.lock);
        queue.posted.push_front(made);
    }
    return TRUE;
}

LRESULT DispatchMessageA(const MSG* msg)
{
    if (msg == nullptr)
    {
        return 0;
    }
    // A timer with a procedure carries it in lParam and needs no window. One without goes to its
    // window's procedure like other messages.
    if (msg->message == WM_TIMER && msg->lParam != 0)
    {
        const TIMERPROC proc = reinterpret_cast<TIMERPROC>(msg->lParam);
        proc(msg->hwnd, WM_TIMER, msg->wParam, msg->time);
        return 0;
    }
    if (msg->hwnd == nullptr)
    {
        return 0;
    }
    return Platform::CallWindowProcedure(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

BOOL PostMessageA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (hwnd == HWND_BROADCAST)
    {
        std::string noticeName;
        {
            MessageQueue& queue = Queue();
            const std::lock_guard<std::mutex> guard(queue.lock);
            // Zero means no notice is set, so a broadcast of message 0 must not match it. The name
            // is copied, since the lock has to be released before PostToAll.
            if (message != 0 && message == queue.noticeMessage)
            {
                noticeName = queue.noticeName;
            }
        }
        // Posts to real window handles, so the call back into this function doesn't broadcast
        // again. Other instances are told after our own windows.
        PostToAll(message, wParam, lParam);
        if (!noticeName.empty())
        {
            Platform::SendInstanceNotice(noticeName.c_str());
        }
        return TRUE;
    }
    if (hwnd != nullptr && !IsWindow(hwnd))
    {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    MSG msg = Platform::MakeMessage(hwnd, message, wParam, lParam);
    MessageQueue& queue = Queue();
    const std::lock_guard<std::mutex> guard(queue.lock);
    queue.posted.push_back(msg);
    return TRUE;
}

LRESULT SendMessageA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The window thread may be waiting for this one (the loader is joined
    // there): waiting for its answer could never end, so the message goes to
    // its queue and the sender goes on.
    if (!Platform::OnWindowThread())
    {
        PostMessageA(hwnd, message, wParam, lParam);
        return 0;
    }
    // Calls each window's procedure directly and gathers no answers. Unlike a posted broadcast,
    // this doesn't notify other instances.
    if (hwnd == HWND_BROADCAST)
    {
        HWND windows[64];
        const int count = Platform::GetTopLevelWindows(windows, 64);
        for (int i = 0; i < count && i < 64; ++i)
        {
            Platform::CallWindowProcedure(windows[i], message, wParam, lParam);
        }
        return 0;
    }
    return Platform::CallWindowProcedure(hwnd, message, wParam, lParam);
}

void PostQuitMessage(int exitCode)
{
    MessageQueue& queue = Queue();
    const std::lock_guard<std::mutex> guard(queue.lock);
    // Messages already posted are still delivered first. A second call before the quit is taken
    // just replaces the exit code.
    queue.quit = true;
    queue.quitCode = exitCode;
}

UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapse, TIMERPROC proc)
{
    if (hwnd != nullptr && !IsWindow(hwnd))
    {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    // The lower limit also keeps the period from being zero, which PeekMessageA divides by.
    if (elapse < USER_TIMER_MINIMUM)
    {
        elapse = USER_TIMER_MINIMUM;
    }
    const DWORD now = timeGetTime();
    MessageQueue& queue = Queue();
    const std::lock_guard<std::mutex> guard(queue.lock);
    for (Timer& timer : queue.timers)
    {
        // Setting an existing timer again changes its period and procedure and starts the count
        // afresh. Without a window, id 0 matches nothing and makes a new timer.
        if (timer.hwnd == hwnd && timer.id == id && (hwnd != nullptr || id != 0))
        {
            timer.elapse = elapse;
            timer.proc = proc;
            timer.last = now;
            return hwnd != nullptr && id == 0 ? 1 : id;
        }
    }
    UINT_PTR given = id;
    if (hwnd == nullptr)
    {
        // A new timer without a window gets the next number, whatever id was asked for: the first
        // one asked for as 77 becomes 1, and the caller must use 1 to change or stop it.
        given = queue.nextThreadTimer++;
    }
    queue.timers.push_back(Timer{hwnd, given, elapse, proc, now});
    return given != 0 ? given : 1;
}

BOOL KillTimer(HWND hwnd, UINT_PTR id)
{
    MessageQueue& queue = Queue();
    const std::lock_guard<std::mutex> guard(queue.lock);
    for (auto it = queue.timers.begin(); it != queue.timers.end(); ++it)
    {
        if (it->hwnd == hwnd && it->id == id)
        {
            // The iterator is dead after this, so the function returns from inside the loop once
            // the queue has been searched.
            queue.timers.erase(it);
            // A WM_TIMER already waiting in the queue goes too.
            for (auto posted = queue.posted.begin(); posted != queue.posted.end();)
            {
                const bool same = posted->message == WM_TIMER && posted->hwnd == hwnd && posted->wParam == id;
                posted = same ? queue.posted.erase(posted) : posted + 1;
            }
            return TRUE;
        }
    }
    return FALSE;
}

// The time of the message PeekMessageA last handed out, even if it was not removed; GetMessagePos
// gives the pointer position of that same message.
LONG GetMessageTime()
{
    MessageQueue& queue = Queue();
    const std::lock_guard<std::mutex> guard(queue.lock);
    return queue.lastTime;
}

DWORD GetMessagePos()
{
    MessageQueue& queue = Queue();
    const std::lock_guard<std::mutex> guard(queue.lock);
    return queue.lastPos;
}
