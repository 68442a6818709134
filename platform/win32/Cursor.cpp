/*
 * Keeps the wanted cursor, its show count and its clip rectangle, and brings SDL in line with
 * them. Setters change CursorState under its lock and then call ApplyLocked, which acts at once on
 * the window thread and otherwise leaves a pending mark for ApplyPendingCursor. The mouse position
 * lives outside that lock in a single atomic word. Cursor handles are addresses, either of the
 * fixed system entries or of objects listed in made.
 */
#include "platform/win32/Cursor.h"

#include <SDL.h>
#include <atomic>
#include <mutex>
#include <set>
#include <vector>

#include "platform/win32/SystemInfo.h"
#include "platform/win32/internal/CursorBridge.h"
#include "platform/win32/internal/IconObject.h"
#include "platform/win32/internal/WindowBridge.h"
#include "platform/win32/internal/WindowThread.h"

namespace
{

struct SystemCursor
{
    uintptr_t id;
    SDL_SystemCursor sdl;
};

// Pairs each id that LoadCursorA accepts with the SDL cursor shown for it. The state's system
// array has the same length and order.
const SystemCursor kSystemCursors[] = {
    {32512, SDL_SYSTEM_CURSOR_ARROW},     {32513, SDL_SYSTEM_CURSOR_IBEAM},   {32514, SDL_SYSTEM_CURSOR_WAIT},
    {32515, SDL_SYSTEM_CURSOR_CROSSHAIR}, {32646, SDL_SYSTEM_CURSOR_SIZEALL}, {32648, SDL_SYSTEM_CURSOR_NO},
    {32649, SDL_SYSTEM_CURSOR_HAND},
};
constexpr int kSystemCursorCount = int(sizeof(kSystemCursors) / sizeof(kSystemCursors[0]));

struct CursorState
{
    std::mutex lock;
    // The addresses of these entries are handed out as handles, so they must not move;
    // DestroyCursor refuses them.
    HICON__ system[kSystemCursorCount];
    // Cursors from CreateCursor that have not been destroyed yet.
    std::set<HICON__*> made;
    HCURSOR current = nullptr;
    // The cursor shows while this is 0 or more and current is not null.
    int showCount = 0;
    // Changed off the window thread; the pump brings SDL in line.
    bool pending = false;
    bool clipped = false;
    RECT clip = {};
};

CursorState& State()
{
    static CursorState* const state = []
    {
        CursorState* const created = new CursorState;
        for (int i = 0; i < kSystemCursorCount; ++i)
        {
            created->system[i].systemId = kSystemCursors[i].id;
            created->system[i].sdlSystem = kSystemCursors[i].sdl;
        }
        return created;
    }();
    return *state;
}

// Both coordinates in one word, so a reader never sees x of one move and y
// of another.
std::atomic<uint64_t> gMousePosition{0};

// Caller holds the lock. Compares addresses only, so an invalid handle is never read.
bool IsKnownLocked(CursorState& state, HCURSOR cursor)
{
    for (HICON__& system : state.system)
    {
        if (&system == cursor)
        {
            return true;
        }
    }
    return state.made.count(cursor) != 0;
}

// Makes the SDL cursor at first use. The tried flag limits this to one attempt, so a cursor SDL
// could not create stays null instead of being retried on each change.
SDL_Cursor* Realise(HICON__& cursor)
{
    if (cursor.sdl == nullptr && !cursor.tried)
    {
        cursor.tried = true;
        if (cursor.systemId != 0)
        {
            cursor.sdl = SDL_CreateSystemCursor(cursor.sdlSystem);
        }
        else
        {
            cursor.sdl = SDL_CreateCursor(cursor.data.data(), cursor.mask.data(), cursor.width, cursor.height,
                                          cursor.hotX, cursor.hotY);
        }
    }
    return cursor.sdl;
}

// Caller holds the lock. Brings SDL in line with the wanted cursor.
void ApplyLocked(CursorState& state)
{
    // SDL's cursor calls belong on the window thread. Elsewhere the wanted state is already
    // stored, and the mark makes ApplyPendingCursor repeat this call later.
    if (!Platform::OnWindowThread())
    {
        state.pending = true;
        return;
    }
    state.pending = false;
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0)
    {
        return;
    }
    const bool visible = state.showCount >= 0 && state.current != nullptr;
    if (visible)
    {
        SDL_Cursor* const sdl = Realise(*state.current);
        if (sdl != nullptr)
        {
            SDL_SetCursor(sdl);
        }
    }
    SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}

void ApplyClipLocked(CursorState& state)
{
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0)
    {
        return;
    }
    const HWND active = GetActiveWindow();
    SDL_Window* const window = Platform::GetSDLWindow(active);
    if (window == nullptr)
    {
        return;
    }
    if (!state.clipped)
    {
        SDL_SetWindowMouseRect(window, nullptr);
        return;
    }
    POINT origin = {0, 0};
    ClientToScreen(active, &origin);
    // The clip is in screen coordinates while SDL wants them relative to the window. With the
    // client origin at (100, 50), a clip from (150, 80) to (350, 180) becomes x 50, y 30, width
    // 200, height 100.
    const SDL_Rect rect = {int(state.clip.left - origin.x), int(state.clip.top - origin.y),
                           int(state.clip.right - state.clip.left), int(state.clip.bottom - state.clip.top)};
    SDL_SetWindowMouseRect(window, &rect);
}

} // namespace

namespace Platform
{

void NoteMousePosition(int x, int y)
{
    // Going through uint32_t keeps the sign of a negative number out of the other half: (-1, 5) is
    // stored as 0xFFFFFFFF00000005, and GetCursorPos turns each half back through int32_t.
    gMousePosition.store((uint64_t(uint32_t(x)) << 32) | uint64_t(uint32_t(y)));
}

void ApplyPendingCursor()
{
    CursorState& state = State();
    const std::lock_guard<std::mutex> guard(state.lock);
    if (state.pending)
    {
        ApplyLocked(state);
    }
}

// Turns AND and XOR planes into SDL's data and mask bits. AND 0 with XOR 0 gives data 1, mask 1
// (black); 0 with 1 gives 0, 1 (white); 1 with 0 gives 0, 0 (transparent); 1 with 1 gives 1, 0
// (inverted where supported).
void ConvertCursorPlanes(const BYTE* andPlane, const BYTE* xorPlane, int byteCount, BYTE* data, BYTE* mask)
{
    for (int i = 0; i < byteCount; ++i)
    {
        data[i] = BYTE(~(andPlane[i] ^ xorPlane[i]));
        mask[i] = BYTE(~andPlane[i]);
    }
}

} // namespace Platform

// The name is a number carried in a pointer and is compared, never read as text. This takes no
// lock, since the ids stay fixed once State has built them, and DestroyCursor depends on that: it
// calls here while holding the mutex, which cannot be locked twice.
HCURSOR LoadCursorA(HINSTANCE instance, LPCSTR name)
{
    if (instance != nullptr)
    {
        return nullptr;
    }
    CursorState& state = State();
    for (HICON__& system : state.system)
    {
        if (reinterpret_cast<uintptr_t>(name) == system.systemId)
        {
            return &system;
        }
    }
    return nullptr;
}

// There are no icons to load, so callers get null whatever they ask for.
HICON LoadIconA(HINSTANCE, LPCSTR)
{
    return nullptr;
}

HCURSOR CreateCursor(HINSTANCE, int hotX, int hotY, int width, int height, const void* andPlane,
                     const void* xorPlane)
{
    // SDL needs a width that is a multiple of 8, which also makes rowBytes exact.
    if (andPlane == nullptr || xorPlane == nullptr || width <= 0 || height <= 0 || width > 64 ||
        height > 64 || width % 8 != 0)
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // Source rows are padded to 16 bits, but SDL's are not. A width of 24 has a stride of 4 and 3
    // bytes of pixels; a width of 32 has 4 of both.
    const int stride = (width + 15) / 16 * 2;
    const int rowBytes = width / 8;
    HICON__* const cursor = new HICON__;
    cursor->width = width;
    cursor->height = height;
    // Pulled inside the image: at width 32, a hot spot of 40 becomes 31 and -3 becomes 0.
    cursor->hotX = hotX < 0 ? 0 : (hotX >= width ? width - 1 : hotX);
    cursor->hotY = hotY < 0 ? 0 : (hotY >= height ? height - 1 : hotY);
    cursor->data.resize(size_t(rowBytes) * size_t(height));
    cursor->mask.resize(size_t(rowBytes) * size_t(height));
    const BYTE* const andBytes = static_cast<const BYTE*>(andPlane);
    const BYTE* const xorBytes = static_cast<const BYTE*>(xorPlane);
    for (int row = 0; row < height; ++row)
    {
        Platform::ConvertCursorPlanes(andBytes + row * stride, xorBytes + row * stride, rowBytes,
                                      cursor->data.data() + row * rowBytes,
                                      cursor->mask.data() + row * rowBytes);
    }
    CursorState& state = State();
    const std::lock_guard<std::mutex> guard(state.lock);
    state.made.insert(cursor);
    return cursor;
}

BOOL DestroyCursor(HCURSOR cursor)
{
    CursorState& state = State();
    const std::lock_guard<std::mutex> guard(state.lock);
    // The erase doubles as the check: a system cursor, an unknown handle or one already destroyed
    // is not in the set and is refused before it is read.
    if (state.made.erase(cursor) == 0)
    {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (state.current == cursor)
    {
        // The arrow takes over before the delete, so current never points at a freed object.
        state.current = LoadCursorA(nullptr, IDC_ARROW);
        ApplyLocked(state);
    }
    if (cursor->sdl != nullptr)
    {
        SDL_FreeCursor(cursor->sdl);
    }
    delete cursor;
    return TRUE;
}

HCURSOR SetCursor(HCURSOR cursor)
{
    CursorState& state = State();
    const std::lock_guard<std::mutex> guard(state.lock);
    // An unknown handle changes nothing, and the cursor in force is returned. Null is allowed and
    // hides the cursor.
    if (cursor != nullptr && !IsKnownLocked(state, cursor))
    {
        SetLastError(ERROR_INVALID_HANDLE);
        return state.current;
    }
    const HCURSOR previous = state.current;
    state.current = cursor;
    if (previous != cursor)
    {
        ApplyLocked(state);
    }
    return previous;
}

HCURSOR GetCursor()
{
    CursorState& state = State();
    const std::lock_guard<std::mutex> guard(state.lock);
    return state.current;
}

int ShowCursor(BOOL show)
{
    CursorState& state = State();
    const std::lock_guard<std::mutex> guard(state.lock);
    // Calls add up: two hides take 0 to -2, and it takes two shows before the cursor is visible
    // again.
    state.showCount += show ? 1 : -1;
    ApplyLocked(state);
    return state.showCount;
}

BOOL GetCursorPos(POINT* point)
{
    if (point == nullptr)
    {
        return FALSE;
    }
    const uint64_t packed = gMousePosition.load();
    point->x = LONG(int32_t(uint32_t(packed >> 32)));
    point->y = LONG(int32_t(uint32_t(packed & 0xFFFFFFFFu)));
    return TRUE;
}

BOOL SetCursorPos(int x, int y)
{
    // Noted before the warp, so GetCursorPos reports the new place at once, even with no video
    // running.
    Platform::NoteMousePosition(x, y);
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0)
    {
        return TRUE;
    }
    const HWND active = GetActiveWindow();
    SDL_Window* const window = Platform::GetSDLWindow(active);
    if (window != nullptr)
    {
        POINT point = {x, y};
        ScreenToClient(active, &point);
        SDL_WarpMouseInWindow(window, int(point.x), int(point.y));
    }
    else
    {
        SDL_WarpMouseGlobal(x, y);
    }
    return TRUE;
}

BOOL ClipCursor(const RECT* rect)
{
    CursorState& state = State();
    const std::lock_guard<std::mutex> guard(state.lock);
    // An empty or inverted rectangle counts as no clip, just like null.
    state.clipped = rect != nullptr && rect->right > rect->left && rect->bottom > rect->top;
    if (state.clipped)
    {
        state.clip = *rect;
    }
    ApplyClipLocked(state);
    return TRUE;
}

BOOL GetClipCursor(RECT* rect)
{
    if (rect == nullptr)
    {
        return FALSE;
    }
    CursorState& state = State();
    const std::lock_guard<std::mutex> guard(state.lock);
    // Without a clip the answer is the whole screen, with its size asked for afresh on each call.
    if (state.clipped)
    {
        *rect = state.clip;
    }
    else
    {
        *rect = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    }
    return TRUE;
}
