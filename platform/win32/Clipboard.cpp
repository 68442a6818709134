/*
 * Keeps clipboard data in memory blocks and exchanges its text with the desktop through SDL. A
 * handle is the address of a MemoryBlock and counts as valid only while the memory table lists it.
 * Callers open the clipboard, then empty, set or get data, then close it; closing is what sends
 * changed text to the desktop. Reading goes the other way, with desktop text fetched on request
 * while no data is held here. The table has a mutex, but the clipboard state has none and relies
 * on staying on one thread.
 */
#include "platform/win32/Clipboard.h"

#include <SDL.h>
#include <cstring>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "platform/win32/MessageBox.h"
#include "platform/win32/Windows1252.h"
#include "platform/win32/internal/DesktopClipboard.h"
#include "platform/win32/internal/EventTranslator.h"
#include "platform/win32/internal/WindowBridge.h"

namespace
{

// The byte vector is sized once in GlobalAlloc and not resized afterwards, so an address from
// GlobalLock holds until the block is freed.
struct MemoryBlock
{
    std::vector<unsigned char> bytes;
    int locks = 0;
};

struct MemoryTable
{
    std::mutex lock;
    std::set<MemoryBlock*> blocks;
};

// Allocated once and never deleted, so blocks can still be used by code that runs during exit.
MemoryTable& Memory()
{
    static MemoryTable* const table = new MemoryTable;
    return *table;
}

// Caller holds the table's lock. The handle is merely compared with the listed addresses, so a
// stale or foreign one is rejected without being read.
MemoryBlock* FindBlock(MemoryTable& table, HGLOBAL memory)
{
    MemoryBlock* const block = static_cast<MemoryBlock*>(memory);
    return table.blocks.count(block) != 0 ? block : nullptr;
}

// The blocks in data belong to the clipboard, and one block may be listed under several formats.
// The changed flag tells CloseClipboard whether this session altered anything.
struct ClipboardState
{
    bool open = false;
    bool changed = false;
    std::map<UINT, HANDLE> data;
};

ClipboardState& Clipboard()
{
    static ClipboardState* const state = new ClipboardState;
    return *state;
}

void FreeAll(ClipboardState& state)
{
    // Gathering the handles in a set first means a block listed under two formats is freed once.
    std::set<HANDLE> owned;
    for (const auto& entry : state.data)
    {
        owned.insert(entry.second);
    }
    for (HANDLE memory : owned)
    {
        GlobalFree(memory);
    }
    state.data.clear();
}

// A block's bytes up to its first zero (or its end).
std::string BlockText(HANDLE memory)
{
    const char* const bytes = static_cast<const char*>(GlobalLock(memory));
    if (bytes == nullptr)
    {
        return std::string();
    }
    // The size bounds the search because a block need not contain a zero.
    const size_t size = GlobalSize(memory);
    size_t length = 0;
    while (length < size && bytes[length] != '\0')
    {
        ++length;
    }
    std::string text(bytes, length);
    GlobalUnlock(memory);
    return text;
}

// Reads little-endian UTF-16 up to the first zero unit or the end of the block. An odd last byte
// is ignored, since count is the size halved and rounded down.
std::string WideBlockToUtf8(HANDLE memory)
{
    const unsigned char* const bytes = static_cast<const unsigned char*>(GlobalLock(memory));
    if (bytes == nullptr)
    {
        return std::string();
    }
    const size_t count = GlobalSize(memory) / 2;
    std::string out;
    for (size_t i = 0; i < count; ++i)
    {
        uint32_t unit = uint32_t(bytes[2 * i]) | (uint32_t(bytes[2 * i + 1]) << 8);
        if (unit == 0)
        {
            break;
        }
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < count)
        {
            const uint32_t low = uint32_t(bytes[2 * i + 2]) | (uint32_t(bytes[2 * i + 3]) << 8);
            if (low >= 0xDC00 && low <= 0xDFFF)
            {
                // Joins a surrogate pair: 0xD83D and 0xDE00 give 0x10000 + 0xF400 + 0x200 =
                // 0x1F600, written below as F0 9F 98 80. The extra step of i skips the second
                // half.
                unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
                ++i;
            }
        }
        // Whatever is still a surrogate here had no partner. UTF-8 cannot carry one, so the
        // replacement character goes out instead.
        if (unit >= 0xD800 && unit <= 0xDFFF)
        {
            unit = 0xFFFD;
        }
        if (unit < 0x80)
        {
            out.push_back(char(unit));
        }
        else if (unit < 0x800)
        {
            // The lead byte takes the high bits and each following byte takes six more: 0xE9
            // becomes C3 A9, and in the next branch 0x20AC becomes E2 82 AC.
            out.push_back(char(0xC0 | (unit >> 6)));
            out.push_back(char(0x80 | (unit & 0x3F)));
        }
        else if (unit < 0x10000)
        {
            out.push_back(char(0xE0 | (unit >> 12)));
            out.push_back(char(0x80 | ((unit >> 6) & 0x3F)));
            out.push_back(char(0x80 | (unit & 0x3F)));
        }
        else
        {
            out.push_back(char(0xF0 | (unit >> 18)));
            out.push_back(char(0x80 | ((unit >> 12) & 0x3F)));
            out.push_back(char(0x80 | ((unit >> 6) & 0x3F)));
            out.push_back(char(0x80 | (unit & 0x3F)));
        }
    }
    GlobalUnlock(memory);
    return out;
}

HANDLE TextBlock(const std::string& text)
{
    HGLOBAL const memory = GlobalAlloc(GHND, text.size() + 1);
    char* const bytes = static_cast<char*>(GlobalLock(memory));
    if (bytes != nullptr)
    {
        std::memcpy(bytes, text.c_str(), text.size() + 1);
        GlobalUnlock(memory);
    }
    return memory;
}

HANDLE WideBlock(const std::string& windows1252)
{
    // The first call only measures, terminating zero included: "abc" needs 4 units, so 8 bytes are
    // allocated for the second call to fill.
    const int count = MultiByteToWideChar(CP_ACP, 0, windows1252.c_str(), -1, nullptr, 0);
    HGLOBAL const memory = GlobalAlloc(GHND, size_t(count) * sizeof(WCHAR));
    WCHAR* const wide = static_cast<WCHAR*>(GlobalLock(memory));
    if (wide != nullptr)
    {
        MultiByteToWideChar(CP_ACP, 0, windows1252.c_str(), -1, wide, count);
        GlobalUnlock(memory);
    }
    return memory;
}

// Desktop text as our blocks, made when asked and kept until emptied.
HANDLE DesktopText(ClipboardState& state, UINT format)
{
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0 || SDL_HasClipboardText() != SDL_TRUE)
    {
        return nullptr;
    }
    std::string utf8;
    if (!Platform::ReadDesktopClipboard(utf8))
    {
        return nullptr;
    }
    const std::string text = Platform::Utf8ToWindows1252(utf8.c_str());
    const HANDLE memory = (format == CF_UNICODETEXT) ? WideBlock(text) : TextBlock(text);
    // Storing the block makes the clipboard its owner. The changed flag stays as it was, so merely
    // reading desktop text does not send it back on close.
    state.data[format] = memory;
    return memory;
}

} // namespace

namespace Platform
{

bool ReadDesktopClipboard(std::string& utf8)
{
    char* const text = SDL_GetClipboardText();
    if (text == nullptr)
    {
        return false;
    }
    utf8 = text;
    SDL_free(text);
    return true;
}

} // namespace Platform

HGLOBAL GlobalAlloc(UINT flags, size_t bytes)
{
    MemoryBlock* const block = new MemoryBlock;
    // Always zeroed: cheaper than explaining stale bytes.
    (void)flags;
    block->bytes.assign(bytes, 0);
    MemoryTable& table = Memory();
    const std::lock_guard<std::mutex> guard(table.lock);
    table.blocks.insert(block);
    return block;
}

void* GlobalLock(HGLOBAL memory)
{
    MemoryTable& table = Memory();
    const std::lock_guard<std::mutex> guard(table.lock);
    MemoryBlock* const block = FindBlock(table, memory);
    if (block == nullptr)
    {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    ++block->locks;
    // A zero-length block still locks to a valid address.
    return block->bytes.empty() ? static_cast<void*>(block) : block->bytes.data();
}

// TRUE means locks remain. After two locks the first unlock gives TRUE and the second FALSE
// without an error; a third gives FALSE with ERROR_NOT_LOCKED, so only the error code tells the
// last two apart.
BOOL GlobalUnlock(HGLOBAL memory)
{
    MemoryTable& table = Memory();
    const std::lock_guard<std::mutex> guard(table.lock);
    MemoryBlock* const block = FindBlock(table, memory);
    if (block == nullptr || block->locks == 0)
    {
        SetLastError(ERROR_NOT_LOCKED);
        return FALSE;
    }
    --block->locks;
    return block->locks > 0 ? TRUE : FALSE;
}

// Gives 0 both for an unknown handle and for an empty block; SetClipboardData relies on that to
// refuse either with one test.
size_t GlobalSize(HGLOBAL memory)
{
    MemoryTable& table = Memory();
    const std::lock_guard<std::mutex> guard(table.lock);
    const MemoryBlock* const block = FindBlock(table, memory);
    return block != nullptr ? block->bytes.size() : 0;
}

// The lock count is not consulted, so addresses obtained from GlobalLock end here even if they
// were not unlocked.
HGLOBAL GlobalFree(HGLOBAL memory)
{
    MemoryTable& table = Memory();
    const std::lock_guard<std::mutex> guard(table.lock);
    MemoryBlock* const block = FindBlock(table, memory);
    if (block == nullptr)
    {
        SetLastError(ERROR_INVALID_HANDLE);
        return memory;
    }
    table.blocks.erase(block);
    delete block;
    return nullptr;
}

BOOL OpenClipboard(HWND)
{
    ClipboardState& state = Clipboard();
    // Opening does not nest: a second open fails until CloseClipboard has run.
    if (state.open)
    {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    state.open = true;
    state.changed = false;
    return TRUE;
}

BOOL EmptyClipboard()
{
    ClipboardState& state = Clipboard();
    if (!state.open)
    {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    FreeAll(state);
    state.changed = true;
    return TRUE;
}

// Ownership passes on success only. When null comes back the caller still has to free the block.
HANDLE SetClipboardData(UINT format, HANDLE memory)
{
    ClipboardState& state = Clipboard();
    if (!state.open || memory == nullptr || GlobalSize(memory) == 0)
    {
        SetLastError(state.open ? ERROR_INVALID_PARAMETER : ERROR_ACCESS_DENIED);
        return nullptr;
    }
    const auto found = state.data.find(format);
    if (found != state.data.end() && found->second != memory)
    {
        const HANDLE old = found->second;
        // The entry goes before the search, so the loop sees just the other formats. The old block
        // is freed if none of them shares it; setting the same handle again skips all this.
        state.data.erase(found);
        bool stillUsed = false;
        for (const auto& entry : state.data)
        {
            stillUsed = stillUsed || entry.second == old;
        }
        if (!stillUsed)
        {
            GlobalFree(old);
        }
    }
    state.data[format] = memory;
    state.changed = true;
    return memory;
}

HANDLE GetClipboardData(UINT format)
{
    ClipboardState& state = Clipboard();
    if (!state.open)
    {
        SetLastError(ERROR_ACCESS_DENIED);
        return nullptr;
    }
    // The exact format comes first, then a form derived from our CF_TEXT, and the desktop last.
    const auto found = state.data.find(format);
    if (found != state.data.end())
    {
        return found->second;
    }
    if (format == CF_TEXT || format == CF_OEMTEXT || format == CF_UNICODETEXT)
    {
        // Ours, in the other text form.
        const auto text = state.data.find(CF_TEXT);
        if (text != state.data.end() && format != CF_UNICODETEXT)
        {
            return text->second;
        }
        if (text != state.data.end())
        {
            const HANDLE wide = WideBlock(BlockText(text->second));
            // Kept so that the clipboard frees it later and the next request finds it ready.
            state.data[CF_UNICODETEXT] = wide;
            return wide;
        }
        // Data of ours in any format hides the desktop's text, so the two are never mixed.
        if (state.data.empty())
        {
            return DesktopText(state, format);
        }
    }
    return nullptr;
}

// Follows the order of GetClipboardData but creates no block and does not need the clipboard open.
BOOL IsClipboardFormatAvailable(UINT format)
{
    ClipboardState& state = Clipboard();
    if (state.data.count(format) != 0)
    {
        return TRUE;
    }
    const bool text = format == CF_TEXT || format == CF_OEMTEXT || format == CF_UNICODETEXT;
    if (text && state.data.count(CF_TEXT) != 0)
    {
        return TRUE;
    }
    return text && state.data.empty() && SDL_WasInit(SDL_INIT_VIDEO) != 0 &&
                   SDL_HasClipboardText() == SDL_TRUE
               ? TRUE
               : FALSE;
}

BOOL CloseClipboard()
{
    ClipboardState& state = Clipboard();
    if (!state.open)
    {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    state.open = false;
    // A session that only read leaves the desktop's clipboard alone.
    if (!state.changed)
    {
        return TRUE;
    }
    state.changed = false;
    std::string utf8;
    bool haveText = false;
    const auto wide = state.data.find(CF_UNICODETEXT);
    const auto text = state.data.find(CF_TEXT);
    // The wide form is preferred because it can hold characters that Windows-1252 lacks.
    if (wide != state.data.end())
    {
        utf8 = WideBlockToUtf8(wide->second);
        haveText = true;
    }
    else if (text != state.data.end())
    {
        utf8 = Platform::Windows1252ToUtf8(BlockText(text->second).c_str());
        haveText = true;
    }
    if (haveText && Platform::EnsureVideo())
    {
        SDL_SetClipboardText(utf8.c_str());
    }
    return TRUE;
}

int MultiByteToWideChar(UINT, DWORD, LPCSTR text, int byteCount, WCHAR* wide, int wideCount)
{
    if (text == nullptr || byteCount < -1 || wideCount < 0)
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    const size_t count = byteCount == -1 ? std::strlen(text) + 1 : size_t(byteCount);
    if (wideCount == 0)
    {
        return int(count);
    }
    // A buffer that is too small is refused before anything is written, rather than filled with
    // part of the text.
    if (wide == nullptr || size_t(wideCount) < count)
    {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    for (size_t i = 0; i < count; ++i)
    {
        // Every Windows-1252 byte is one UTF-16 unit.
        wide[i] = WCHAR(Platform::Windows1252ToCodePoint((unsigned char)text[i]));
    }
    return int(count);
}
