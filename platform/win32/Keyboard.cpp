#include "platform/win32/Keyboard.h"

#include <algorithm>
#include <mutex>

#include "platform/win32/internal/KeyboardState.h"

namespace
{

constexpr int kKeyCount = 256;

struct KeyTable
{
    std::mutex lock;
    // As pollers see it: Shift, Ctrl and Alt are down while either side, or
    // the generic code itself (genericDown, as the pump set it), is down.
    bool down[kKeyCount] = {};
    bool genericDown[kKeyCount] = {};
    // What happened since the last read, so that a press, and the release
    // after it, are each seen once even when both fall between two reads.
    bool pressLatch[kKeyCount] = {};
    bool releaseLatch[kKeyCount] = {};
    // The last answer GetAsyncKeyState gave.
    bool reportedDown[kKeyCount] = {};
    bool toggled[kKeyCount] = {};
    // The characters of the presses since the last take, in the order typed,
    // each with the Shift and lock state of its own moment.
    char typed[Platform::kTypedCapacity] = {};
    int typedCount = 0;
};

KeyTable& Keys()
{
    static KeyTable table;
    return table;
}

bool InRange(int vk)
{
    return vk >= 0 && vk < kKeyCount;
}

// The generic code of a left or right modifier, or 0.
int GenericOf(int vk)
{
    switch (vk)
    {
    case VK_LSHIFT:
    case VK_RSHIFT:
        return VK_SHIFT;
    case VK_LCONTROL:
    case VK_RCONTROL:
        return VK_CONTROL;
    case VK_LMENU:
    case VK_RMENU:
        return VK_MENU;
    default:
        return 0;
    }
}

// The left code of a generic modifier (the right one follows it), or 0.
int LeftOf(int generic)
{
    switch (generic)
    {
    case VK_SHIFT:
        return VK_LSHIFT;
    case VK_CONTROL:
        return VK_LCONTROL;
    case VK_MENU:
        return VK_LMENU;
    default:
        return 0;
    }
}

void RecordTyped(KeyTable& keys, int vk);

// Caller holds the lock.
void Transition(KeyTable& keys, int vk, bool down)
{
    if (down && !keys.down[vk])
    {
        keys.pressLatch[vk] = true;
        keys.down[vk] = true;
        RecordTyped(keys, vk);
    }
    if (!down && keys.down[vk])
    {
        keys.releaseLatch[vk] = true;
    }
    keys.down[vk] = down;
}

void UpdateGeneric(KeyTable& keys, int generic)
{
    const int left = LeftOf(generic);
    Transition(keys, generic, keys.genericDown[generic] || keys.down[left] || keys.down[left + 1]);
}

char LetterOrSymbol(UINT vk, bool shift)
{
    static const char kShiftedDigits[] = ")!@#$%^&*(";
    if (vk >= '0' && vk <= '9')
    {
        return shift ? kShiftedDigits[vk - '0'] : char(vk);
    }
    switch (vk)
    {
    case VK_OEM_1:
        return shift ? ':' : ';';
    case VK_OEM_PLUS:
        return shift ? '+' : '=';
    case VK_OEM_COMMA:
        return shift ? '<' : ',';
    case VK_OEM_MINUS:
        return shift ? '_' : '-';
    case VK_OEM_PERIOD:
        return shift ? '>' : '.';
    case VK_OEM_2:
        return shift ? '?' : '/';
    case VK_OEM_3:
        return shift ? '~' : '`';
    case VK_OEM_4:
        return shift ? '{' : '[';
    case VK_OEM_5:
        return shift ? '|' : '\\';
    case VK_OEM_6:
        return shift ? '}' : ']';
    case VK_OEM_7:
        return shift ? '"' : '\'';
    default:
        return 0;
    }
}

char KeypadCharacter(UINT vk, bool numLock)
{
    if (vk >= UINT(VK_NUMPAD0) && vk <= UINT(VK_NUMPAD9))
    {
        return numLock ? char('0' + (vk - VK_NUMPAD0)) : 0;
    }
    switch (vk)
    {
    case VK_MULTIPLY:
        return '*';
    case VK_ADD:
        return '+';
    case VK_SUBTRACT:
        return '-';
    case VK_DIVIDE:
        return '/';
    case VK_DECIMAL:
        return numLock ? '.' : 0;
    default:
        return 0;
    }
}

// Caller holds the lock. The key itself is already down.
void RecordTyped(KeyTable& keys, int vk)
{
    if (keys.typedCount >= Platform::kTypedCapacity)
    {
        return;
    }
    BYTE state[kKeyCount];
    for (int key = 0; key < kKeyCount; key++)
    {
        state[key] = BYTE((keys.down[key] ? 0x80 : 0) | (keys.toggled[key] ? 0x01 : 0));
    }
    WORD out = 0;
    if (ToAscii(UINT(vk), 0, state, &out, 0) == 1)
    {
        keys.typed[keys.typedCount++] = char(out & 0xFF);
    }
}

} // namespace

SHORT GetAsyncKeyState(int vk)
{
    if (!InRange(vk))
    {
        return 0;
    }
    KeyTable& keys = Keys();
    std::lock_guard<std::mutex> guard(keys.lock);
    bool down = false;
    if (keys.reportedDown[vk] && keys.releaseLatch[vk])
    {
        // Released since it was last reported down: up once, even if it is
        // down again; that later press is reported by the next read.
        keys.releaseLatch[vk] = false;
    }
    else if (keys.down[vk] || keys.pressLatch[vk])
    {
        keys.pressLatch[vk] = false;
        down = true;
    }
    else
    {
        keys.releaseLatch[vk] = false;
    }
    keys.reportedDown[vk] = down;
    return down ? SHORT(0x8000) : SHORT(0);
}

BOOL GetKeyboardState(BYTE* out)
{
    if (out == nullptr)
    {
        return FALSE;
    }
    KeyTable& keys = Keys();
    std::lock_guard<std::mutex> guard(keys.lock);
    for (int vk = 0; vk < kKeyCount; vk++)
    {
        BYTE state = 0;
        if (keys.down[vk] || keys.pressLatch[vk])
        {
            state |= 0x80;
        }
        if (keys.toggled[vk])
        {
            state |= 0x01;
        }
        out[vk] = state;
    }
    return TRUE;
}

int ToAscii(UINT vk, UINT scanCode, const BYTE* keyState, WORD* out, UINT flags)
{
    (void)scanCode;
    (void)flags;
    if (keyState == nullptr || out == nullptr || vk >= UINT(kKeyCount))
    {
        return 0;
    }
    const bool shift = (keyState[VK_SHIFT] & 0x80) != 0;
    const bool ctrl = (keyState[VK_CONTROL] & 0x80) != 0;
    const bool alt = (keyState[VK_MENU] & 0x80) != 0;
    const bool caps = (keyState[VK_CAPITAL] & 0x01) != 0;
    const bool numLock = (keyState[VK_NUMLOCK] & 0x01) != 0;
    if (alt)
    {
        return 0;
    }

    char c = 0;
    if (vk >= 'A' && vk <= 'Z')
    {
        if (ctrl)
        {
            c = char(vk - 'A' + 1);
        }
        else
        {
            c = (shift != caps) ? char(vk) : char(vk - 'A' + 'a');
        }
    }
    else
    {
        switch (vk)
        {
        case VK_BACK:
            c = 8;
            break;
        case VK_TAB:
            c = 9;
            break;
        case VK_RETURN:
            c = 13;
            break;
        case VK_ESCAPE:
            c = 27;
            break;
        case VK_SPACE:
            c = ' ';
            break;
        default:
            c = ctrl ? 0 : LetterOrSymbol(vk, shift);
            if (c == 0)
            {
                c = KeypadCharacter(vk, numLock);
            }
            break;
        }
    }
    if (c == 0)
    {
        return 0;
    }
    out[0] = WORD(BYTE(c));
    return 1;
}

namespace Platform
{

void SetKeyDown(int vk, bool down)
{
    if (!InRange(vk))
    {
        return;
    }
    KeyTable& keys = Keys();
    std::lock_guard<std::mutex> guard(keys.lock);
    if (LeftOf(vk) != 0)
    {
        keys.genericDown[vk] = down;
        UpdateGeneric(keys, vk);
        return;
    }
    Transition(keys, vk, down);
    const int generic = GenericOf(vk);
    if (generic != 0)
    {
        UpdateGeneric(keys, generic);
    }
}

void SetKeyToggle(int vk, bool on)
{
    if (!InRange(vk))
    {
        return;
    }
    KeyTable& keys = Keys();
    std::lock_guard<std::mutex> guard(keys.lock);
    keys.toggled[vk] = on;
}

void ClearKeyState()
{
    KeyTable& keys = Keys();
    std::lock_guard<std::mutex> guard(keys.lock);
    for (int vk = 0; vk < kKeyCount; vk++)
    {
        keys.down[vk] = false;
        keys.genericDown[vk] = false;
        keys.pressLatch[vk] = false;
        keys.releaseLatch[vk] = false;
        keys.reportedDown[vk] = false;
        keys.toggled[vk] = false;
    }
    keys.typedCount = 0;
}

int TakeTypedCharacters(char* out, int capacity)
{
    KeyTable& keys = Keys();
    std::lock_guard<std::mutex> guard(keys.lock);
    const int count = out != nullptr && capacity > 0 ? std::min(capacity, keys.typedCount) : 0;
    std::copy(keys.typed, keys.typed + count, out);
    std::copy(keys.typed + count, keys.typed + keys.typedCount, keys.typed);
    keys.typedCount -= count;
    return count;
}

} // namespace Platform
