// Start-up: Init, the main window and the display, Start with its loading
// and cursor threads, and the command line.

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>

#include "framework/app/DSoundManager.h"
#include "framework/app/MusicInterface.h"
#include "framework/app/RandomGenerator.h"
#include "framework/app/TernAppBase.h"
#include "framework/app/WidgetManager.h"
#include "framework/display/D3DTester.h"
#include "framework/display/DDInterface.h"
#include "platform/crash/CrashHandler.h"
#include "platform/win32/Clock.h"
#include "platform/win32/Cursor.h"
#include "platform/win32/DebugOutput.h"
#include "platform/win32/MessageBox.h"
#include "platform/win32/Module.h"
#include "platform/win32/SingleInstance.h"
#include "platform/win32/StartupTrace.h"
#include "platform/win32/SystemInfo.h"
#include "platform/win32/Thread.h"

namespace Tern
{

namespace
{

// RegisterWindowClasses and the CreateWindowExA calls must use the same names, or no window can be
// made.
const char kMainWindowClass[] = "MainWindow";
const char kInvisWindowClass[] = "InvisWindow";

// Cursor bitmaps: 32 x 32, one bit per pixel, rows of four bytes.
constexpr int kCursorSize = 32;
// 32 * 32 / 8 = 128 bytes for each plane.
constexpr int kCursorBytes = kCursorSize * kCursorSize / 8;

// The program's arrow: a slanted wedge with a short tail, tip at (11, 4).
bool InArrow(int x, int y)
{
    const int dx = x - 11;
    const int dy = y - 4;
    if (dy < 0 || dx < 0)
    {
        return false;
    }
    // The wedge widens by two pixels every three rows: at dy = 9 it covers dx 0 to 6, at dy = 14
    // dx 0 to 9. From dy = 15 on only the tail is left, four pixels wide, ending at dy = 20 with
    // dx 7 to 10.
    if (dy <= 14 && dx <= dy * 2 / 3)
    {
        return true;
    }
    // The tail runs down and to the right from the wedge's lower edge.
    return dy > 10 && dy <= 20 && dx >= (dy - 10) / 2 + 2 && dx <= (dy - 10) / 2 + 5;
}

// The program's hand: a raised finger (its tip at (15, 10)) over a palm.
bool InHand(int x, int y)
{
    if (x >= 14 && x <= 17 && y >= 10 && y <= 20)
    {
        return true;
    }
    // Three bent fingers beside it.
    if (y >= 17 && y <= 21 && x >= 18 && x <= 26 && (x - 18) % 3 != 2)
    {
        // The remainder test drops columns 20, 23 and 26, which leaves three fingers two pixels
        // wide: 18-19, 21-22 and 24-25. The gaps close at row 21, where the palm begins.
        return true;
    }
    if (y >= 20 && y <= 24 && x >= 11 && x <= 13)
    {
        return true;
    }
    // The palm overlaps the blocks above it, so the shape is one piece and IsEdge draws no rim
    // between them.
    return y >= 21 && y <= 29 && x >= 13 && x <= 26;
}

// Only the four direct neighbours count, not the diagonals. The neighbours may lie outside the
// bitmap, at -1 or 32, so a shape function must accept any coordinates.
bool IsEdge(bool (*inside)(int, int), int x, int y)
{
    return !inside(x - 1, y) || !inside(x + 1, y) || !inside(x, y - 1) || !inside(x, y + 1);
}

// Outside the shape the screen shows through; its rim is black and its
// inside white.
HCURSOR MakeCursor(bool (*inside)(int, int), int hotX, int hotY)
{
    BYTE andPlane[kCursorBytes];
    BYTE xorPlane[kCursorBytes];
    // The two planes together give the colour: AND 1 with XOR 0 keeps the screen, AND 0 with XOR 0
    // is black, AND 0 with XOR 1 is white. Every pixel starts out as screen.
    std::memset(andPlane, 0xFF, sizeof(andPlane));
    std::memset(xorPlane, 0, sizeof(xorPlane));
    for (int y = 0; y < kCursorSize; ++y)
    {
        for (int x = 0; x < kCursorSize; ++x)
        {
            if (!inside(x, y))
            {
                continue;
            }
            // The leftmost pixel of a byte is its highest bit. The arrow's tip at (11, 4) lands in
            // byte 4 * 4 + 1 = 17, bit 0x80 >> 3 = 0x10.
            const int index = y * (kCursorSize / 8) + x / 8;
            const BYTE bit = static_cast<BYTE>(0x80 >> (x % 8));
            andPlane[index] = static_cast<BYTE>(andPlane[index] & ~bit);
            if (!IsEdge(inside, x, y))
            {
                xorPlane[index] = static_cast<BYTE>(xorPlane[index] | bit);
            }
        }
    }
    return CreateCursor(nullptr, hotX, hotY, kCursorSize, kCursorSize, andPlane, xorPlane);
}

} // namespace

// Shutdown relies on this to choose between doing the work and leaving a request. The id serves
// only as the sign that Init has begun; the comparison uses mMainThread.
bool TernAppBase::IsMainThread() const
{
    // Before Init there is only the thread that made the application.
    return mMainThreadId == 0 || std::this_thread::get_id() == mMainThread;
}

// Does not return, and callers count on that: CreateMainWindow goes on to use the window right
// after its failure branch. std::exit does not unwind the stack, so destructors of local objects
// in the callers do not run.
void TernAppBase::DoExit(int exitCode)
{
    // The desktop's mode is never changed here (full screen scales the
    // picture instead), so there is no mode to put back.
    mFullScreenWanted = false;
    // A screen-mode change can fail this way while the threads run: they
    // stop looping before the process tears itself down.
    mShutdown = true;
    std::exit(exitCode);
}

// May be called repeatedly: after the join the thread is no longer joinable, so the destructor's
// call following the one in Start returns at once.
void TernAppBase::WaitForLoader()
{
    // Only a thread that really began can complete.
    if (!mLoadingThread.joinable())
    {
        return;
    }
    while (!mLoadingThreadCompleted)
    {
        Sleep(20);
    }
    mLoadingThread.join();
}

// Joins the arguments into the one line that ParseCommandLine takes apart again. The arguments
// tern.exe, "a b" and an empty one become: tern.exe "a b" ""
void TernAppBase::SetCommandLineFromArgs(int argc, const char* const* argv)
{
    std::string line;
    for (int i = 0; i < argc; ++i)
    {
        if (argv[i] == nullptr)
        {
            continue;
        }
        const std::string arg = argv[i];
        if (!line.empty())
        {
            line += ' ';
        }
        // SplitCommandLine cuts at blanks outside quotes, so an argument holding one needs quotes
        // to stay whole. An empty argument would vanish without them.
        if (arg.empty() || arg.find(' ') != std::string::npos)
        {
            line += '"' + arg + '"';
        }
        else
        {
            line += arg;
        }
    }
    mCommandLine = line;
}

// Skips the program's name and hands the rest to SplitCommandLine. The flag is set even if there
// are no parameters, so Init does not parse a second time.
void TernAppBase::ParseCommandLine()
{
    mCommandLineParsed = true;
    const std::string& line = mCommandLine;
    size_t nameEnd = 0;
    // A quoted name may contain blanks, so the search for the separating blank starts behind its
    // closing quote. If that quote is missing, no parameters are read.
    if (!line.empty() && line[0] == '"')
    {
        const size_t close = line.find('"', 1);
        if (close == std::string::npos)
        {
            return;
        }
        nameEnd = close + 1;
    }
    const size_t blank = line.find(' ', nameEnd);
    if (blank != std::string::npos)
    {
        SplitCommandLine(line.substr(blank + 1));
    }
}

// Cuts the text into name=value pairs and passes each to HandleParameter. From -a=1 "b=c d" e come
// the calls (-a, 1), (b, c d) and (e, empty).
void TernAppBase::SplitCommandLine(const std::string& text)
{
    std::string name;
    std::string value;
    bool inQuotes = false;
    bool inValue = false;
    // A closing quote ends its parameter; the blank after it ends nothing more.
    bool justClosed = false;
    for (const char c : text)
    {
        // Only a closing quote reports a parameter. An opening one leaves what was collected
        // alone, so x="a b" arrives as name x with value a b.
        if (c == '"')
        {
            if (inQuotes)
            {
                HandleParameter(name, value);
                name.clear();
                value.clear();
                inValue = false;
                justClosed = true;
            }
            inQuotes = !inQuotes;
            continue;
        }
        if (c == ' ' && !inQuotes)
        {
            // Without this test, the blank behind a closing quote would report an extra, empty
            // parameter.
            if (!justClosed)
            {
                HandleParameter(name, value);
                name.clear();
                value.clear();
                inValue = false;
            }
            justClosed = false;
            continue;
        }
        justClosed = false;
        if (c == '=')
        {
            inValue = true;
            continue;
        }
        (inValue ? value : name) += c;
    }
    // The last parameter has no blank after it and is reported here, unless a closing quote has
    // done so already.
    if (!justClosed)
    {
        HandleParameter(name, value);
    }
}

void TernAppBase::RegisterWindowClasses()
{
    // A second application in the same process finds them registered.
    WNDCLASSA mainClass = {};
    // Windows sends double-click messages only to windows whose class has this style.
    mainClass.style = CS_DBLCLKS;
    mainClass.lpfnWndProc = WindowProc;
    mainClass.hIcon = LoadIconA(GetModuleHandleA(nullptr), "IDI_MAIN_ICON");
    mainClass.lpszClassName = kMainWindowClass;
    RegisterClassA(&mainClass);

    WNDCLASSA invisClass = {};
    invisClass.lpfnWndProc = WindowProc;
    invisClass.lpszClassName = kInvisWindowClass;
    RegisterClassA(&invisClass);
}

// The hot spots are the tips of the shapes in InArrow and InHand; whoever moves a shape must
// change them too. The destructor destroys both cursors.
void TernAppBase::CreateAppCursors()
{
    mArrowCursor = MakeCursor(InArrow, 11, 4);
    mHandCursor = MakeCursor(InHand, 15, 10);
}

// Must run on the thread that will own the windows, since it becomes the main thread here. The
// order matters: settings come before the windows, the windows before sound and music, which take
// their handles.
void TernAppBase::Init()
{
    mMainThread = std::this_thread::get_id();
    // The kernel's id, as the crash report names the faulting thread; never 0.
    mMainThreadId = GetCurrentThreadId();
    Platform::StartupMark("init begins");
    if (mShutdown)
    {
        return;
    }

    if (mDDrawDLL == nullptr || mDSoundDLL == nullptr)
    {
        MessageBoxA(nullptr,
                    "This application requires DirectX to run.  You can get DirectX at "
                    "the web site of your system's maker.",
                    "You need DirectX", MB_OK | MB_ICONERROR);
        DoExit(0);
    }

    if (!mCommandLineParsed)
    {
        ParseCommandLine();
    }

    if (!mIsScreenSaver && mOnlyOneInstance)
    {
        // Windows gives the same message number to every process that registers the same text, so
        // a running copy recognises the broadcast sent below.
        mNotifyMessage = RegisterWindowMessageA(("Notify" + mProductName).c_str());
        const std::string mutexName = mProductName + "Mutex";
        // CreateMutexA succeeds even when the mutex exists, and only the last error tells the
        // difference. It has to be read before another call can change it.
        SetLastError(0);
        HANDLE const mutex = CreateMutexA(nullptr, TRUE, mutexName.c_str());
        const bool alreadyRunning =
            mutex != nullptr && GetLastError() == static_cast<DWORD>(ERROR_ALREADY_EXISTS);
        Platform::SetInstanceNotice(mNotifyMessage, alreadyRunning ? nullptr : mutex, mutexName.c_str());
        if (alreadyRunning)
        {
            // The running one brings itself to the front.
            PostMessageA(HWND_BROADCAST, mNotifyMessage, 0, 0);
            CloseHandle(mutex);
            Platform::SetInstanceNotice(0, nullptr, nullptr);
            DoExit(0);
        }
        mMutex = mutex;
    }

    char modulePath[4096];
    const DWORD length = GetModuleFileNameA(nullptr, modulePath, sizeof(modulePath));
    // A length equal to the buffer's size means the path was cut off; the working directory then
    // stays as it is.
    if (length > 0 && length < sizeof(modulePath))
    {
        std::string folder(modulePath, length);
        const size_t slash = folder.find_last_of("\\/");
        folder = slash != std::string::npos ? folder.substr(0, slash) : std::string();
        if (!folder.empty() && !KeepWorkingDirectory(folder))
        {
            SetCurrentDirectoryA(folder.c_str());
        }
    }

    mStartTick = GetTickCount();
    SeedRandom(mStartTick);

    std::string demoError;
    if (mPlayingDemo && !LoadDemoFile(&demoError))
    {
        mPlayingDemo = false;
        ShowFatalError(demoError);
        DoExit(0);
    }

    OnBeforeSettings();
    std::srand(GetTickCount());
    LoadSettings();
    Platform::StartupMark("settings read");

    RegisterWindowClasses();

    // This window has no size and is never shown. It gives the music interface a handle that stays
    // valid when CreateMainWindow replaces the main window.
    mInvisWindow = CreateWindowExA(0, kInvisWindowClass, mWindowTitle.c_str(), 0, 0, 0, 0, 0, nullptr,
                                   nullptr, GetModuleHandleA(nullptr), nullptr);
    if (mInvisWindow != nullptr)
    {
        SetWindowLongPtrA(mInvisWindow, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    }

    CreateAppCursors();

    OnBeforeWindow();
    mWidgetManager->SetScreenSize(mWidth, mHeight);

    // These metrics give the client area of a maximised window. A picture that fills it in either
    // direction goes full screen: 1024 x 768 on a desktop 1024 wide no longer counts as windowed.
    if (mWindowed && !mFullScreenWanted &&
        (mWidth >= GetSystemMetrics(SM_CXFULLSCREEN) || mHeight >= GetSystemMetrics(SM_CYFULLSCREEN)))
    {
        mWindowed = false;
    }
    // Full screen scales the picture to the desktop, whose mode is never
    // changed: there is no mode to ask for and no windows to put back.

    CreateMainWindow();
    ReadDemoDisplayState();
    Platform::StartupMark("main window and display made");

    // Made after the main window because it takes that handle. A sound manager that is already set
    // is kept.
    if (mSoundManager == nullptr)
    {
        mSoundManager = new DSoundManager(mNoSoundWindow ? nullptr : mMainWindow, mSoundFlag);
    }
    SetSfxVolume(mSfxVolume);
    mMusicInterface = CreateMusicInterface(mInvisWindow);
    SetMusicVolume(mMusicVolume);

    if (mIsScreenSaver)
    {
        SetCursorId(CURSOR_NONE);
    }

    OnInitDone();
    Platform::StartupMark("init done");
    mInitDone = true;
}

// Makes the window and brings the display up on it. It can run again later, replacing the old
// window. Some display failures are answered by switching mode or turning 3D off; the others end
// the program.
void TernAppBase::CreateMainWindow()
{
    if (mMainWindow != nullptr)
    {
        // The old window is detached from this object before it is destroyed, and the cursor
        // thread skips its rounds while mCursorWindow is null.
        SetWindowLongPtrA(mMainWindow, GWLP_USERDATA, 0);
        mCursorWindow = nullptr;
        DestroyWindow(mMainWindow);
        mMainWindow = nullptr;
        ReleaseScreenImage();
    }

    if (mPlayingDemo || (mWindowed && !mFullScreenWanted))
    {
        const DWORD style = WS_POPUPWINDOW | WS_CLIPCHILDREN | WS_DLGFRAME | WS_MINIMIZEBOX;
        RECT outer = {0, 0, mWidth, mHeight};
        // mWidth and mHeight are the size of the picture; this adds the frame and caption around
        // it.
        AdjustWindowRect(&outer, style, FALSE);
        const int outerWidth = outer.right - outer.left;
        const int outerHeight = outer.bottom - outer.top;
        RECT work = {0, 0, 0, 0};
        SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);

        int x = mPreferredX;
        int y = mPreferredY;
        // A -1 in mPreferredX alone means that no place is remembered; mPreferredY is not looked
        // at then. The 64, 64 only serves until the window is moved below.
        if (mPreferredX == -1)
        {
            x = 64;
            y = 64;
        }
        mMainWindow = CreateWindowExA(0, kMainWindowClass, mWindowTitle.c_str(), style, x, y, outerWidth,
                                      outerHeight, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
        if (mPreferredX == -1)
        {
            // Centred across, and a little above the middle: 0.382 of the spare height goes on
            // top. A window of 806 x 632 on a work area of 1920 x 1040 at the origin gets x = 557
            // and y = 155.
            x = work.left + (work.right - work.left - outerWidth) / 2;
            y = work.top + static_cast<int>((work.bottom - work.top - outerHeight) * 0.382);
        }
        else
        {
            // A remembered place off the work area is pulled back inside it.
            if (x + outerWidth > work.right - 4)
            {
                x = work.right - 4 - outerWidth;
            }
            if (y + outerHeight > work.bottom - 4)
            {
                y = work.bottom - 4 - outerHeight;
            }
            // Left and top are checked last so that they win: a window larger than the work area
            // keeps its upper left corner in view.
            if (x < work.left + 4)
            {
                x = work.left + 4;
            }
            if (y < work.top + 4)
            {
                y = work.top + 4;
            }
        }
        if (mMainWindow != nullptr)
        {
            MoveWindow(mMainWindow, x, y, outerWidth, outerHeight, FALSE);
        }
        mIsWindowedNow = true;
    }
    else
    {
        mMainWindow =
            CreateWindowExA(WS_EX_TOPMOST, kMainWindowClass, mWindowTitle.c_str(), WS_POPUP | WS_VISIBLE, 0,
                            0, mWidth, mHeight, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
        mIsWindowedNow = false;
    }

    if (mMainWindow == nullptr)
    {
        ShowFatalError("Failed to create the main window.");
        DoExit(1);
    }
    // Set only once the window exists, so messages sent while CreateWindowExA runs find no
    // application pointer in it.
    SetWindowLongPtrA(mMainWindow, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    mCursorWindow = mMainWindow;

    // The interface outlives the window and is set up anew on each one. The stored 3D choice is
    // therefore read only once, when the interface is made; without one the interface keeps its
    // own default.
    if (mDDInterface == nullptr)
    {
        mDDInterface = new DDInterface(this);
        bool is3D = false;
        if (RegistryReadBoolean("Is3D", &is3D))
        {
            mDDInterface->mIs3D = is3D;
        }
    }

    OnDisplayReset();
    DropAllImageCaches();
    ReleaseScreenImage();
    DDInterface::Result result = mDDInterface->Init(mMainWindow, mIsWindowedNow);
    RecordDisplayState();
    // A choice stored before a fresh 3D verdict was made without it.
    if (mDDInterface->mD3DTester != nullptr && mDDInterface->mD3DTester->mStoredChoiceStale)
    {
        RegistryEraseValue("Is3D");
    }

    if (mIsWindowedNow)
    {
        if (result == DDInterface::RESULT_INVALID_COLORDEPTH)
        {
            // mForceWindowed means full screen has already failed. Going back to it would send the
            // two modes round in circles, so the program ends instead.
            if (mForceWindowed)
            {
                ShowFatalError("Please set your desktop color depth to 16 bit.");
                DoExit(1);
            }
            mForceFullscreen = true;
            SetWindowedMode(false);
            return;
        }
    }
    else if (result == DDInterface::RESULT_EXCLUSIVE_FAIL || result == DDInterface::RESULT_DISPCHANGE_FAIL)
    {
        mForceWindowed = true;
        SetWindowedMode(true);
        // The switch to windowed mode has dealt with this failure, so the checks below must not
        // treat it as one.
        result = DDInterface::RESULT_OK;
    }

    // While 3D is on, any failure is blamed on it and leads to another attempt without it. Other
    // failures with 3D off are final.
    if (result == DDInterface::RESULT_3D_FAIL || (result != DDInterface::RESULT_OK && mDDInterface->mIs3D))
    {
        // Bringing the display up again without 3D hands the new screen
        // image over and starts the update timer itself.
        Set3DAcceleration(false, true);
        return;
    }
    if (result != DDInterface::RESULT_OK)
    {
        ShowFatalError("Failed to initialize DirectDraw: " + DDInterface::GetResultName(result) + " " +
                       mDDInterface->mErrorText);
        DoExit(1);
    }

    // The new window does not start minimised, so the state and the muting that went with it are
    // undone.
    if (mMinimized)
    {
        if (mMuteOnLostFocus)
        {
            Unmute(true);
        }
        mMinimized = false;
    }

    OnDisplayStarted();
}

void TernAppBase::LoadingThreadMain()
{
    Platform::CrashHandler::PrepareThread();
    LoadingThreadProc();
    char line[64];
    // The difference stays right when the tick count wraps: from 0xFFFFFFF0 to 0x00000010 it gives
    // 32 ms.
    std::snprintf(line, sizeof(line), "Resource Loading Time: %d\r\n",
                  static_cast<int>(static_cast<int32_t>(GetTickCount() - mLoadTime)));
    OutputDebugStringA(line);
    // WaitForLoader polls this flag, so it is set last, when nothing of the loading is left to do.
    mLoadingThreadCompleted = true;
}

// Looks at the mouse about every 10 ms and moves the drawn cursor between frames, so that it keeps
// following while the main thread is slow to draw.
void TernAppBase::CursorThreadMain()
{
    Platform::CrashHandler::PrepareThread();
    SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_ABOVE_NORMAL);
    while (!mShutdown)
    {
        Sleep(10);
        // Both members can change on the main thread, so each is read once and the copy that was
        // tested is the one used.
        DDInterface* const display = mDDInterface;
        HWND const window = mCursorWindow;
        if (display == nullptr || window == nullptr)
        {
            continue;
        }
        // During a demo the position comes from the recorded one, and the real mouse is not asked.
        POINT point = {mDemoLastMouseX.load(), mDemoLastMouseY.load()};
        if (!mPlayingDemo && (!GetCursorPos(&point) || !ScreenToClient(window, &point)))
        {
            continue;
        }
        if (!mAnythingDrawn)
        {
            continue;
        }
        if (point.x == display->mDrawnCursorX.load() && point.y == display->mDrawnCursorY.load())
        {
            continue;
        }
        // Close to the next frame the frame draws the cursor anyway.
        const int32_t sinceDraw = static_cast<int32_t>(GetTickCount() - mNextDrawTime.load());
        if (sinceDraw > display->mFrameMilliseconds.load() + 5)
        {
            display->MoveCursor(point.x, point.y);
        }
        else
        {
            display->mCursorX = point.x;
            display->mCursorY = point.y;
        }
    }
    mCursorThreadRunning = false;
}

// Runs the program from showing the window to saving the settings, and returns only after the main
// loop has ended and the loader is done.
void TernAppBase::Start()
{
    if (mShutdown)
    {
        return;
    }

    if (!mCursorThread.joinable())
    {
        // Set before the thread begins. Set afterwards, it could overwrite the false of a thread
        // that had already ended, and Shutdown would wait forever.
        mCursorThreadRunning = true;
        SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_ABOVE_NORMAL);
        mCursorThread = std::thread(&TernAppBase::CursorThreadMain, this);
    }
    if (mAutoStartLoadingThread && !mLoadingThreadStarted)
    {
        mYieldMainThread = true;
        SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_ABOVE_NORMAL);
        mLoadingThreadStarted = true;
        mLoadingThread = std::thread(&TernAppBase::LoadingThreadMain, this);
    }

    if (mMainWindow != nullptr)
    {
        ShowWindow(mMainWindow, SW_SHOW);
        SetFocus(mMainWindow);
    }
    // Asks for timers and sleeps accurate to 1 ms; the timeEndPeriod below must pass the same
    // value.
    timeBeginPeriod(1);
    // One reading serves all four times, so they agree and the first frame is due at once.
    const uint32_t now = timeGetTime();
    mRunStartTime = now;
    mLastDrawStart = now;
    mNextDrawTime = now;
    mVSyncCheckTime = now;
    mRunning = true;
    Platform::StartupMark("main loop starts");

    MainLoop();

    DeleteDeferredWidgets();
    mRunning = false;
    // The loader may still be working when the loop ends; the steps below run only after it has
    // finished.
    WaitForLoader();

    WriteRunStatistics();
    timeEndPeriod(1);
    OnBeforeExit();
    // Shutdown may have saved already. Saving again also stores what OnBeforeExit changed.
    SaveSettings();
}

} // namespace Tern
