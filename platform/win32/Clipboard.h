#pragma once
// The clipboard, over SDL's (UTF-8 text only), and the movable memory blocks
// its data travels in. Text put as CF_TEXT is Windows-1252; CF_UNICODETEXT
// is UTF-16. Main thread.

#include <cstddef>

#include "platform/win32/Module.h"
#include "platform/win32/Window.h"

typedef HANDLE HGLOBAL;
typedef uint16_t WCHAR;

constexpr LONG ERROR_NOT_LOCKED = 158;

constexpr UINT CF_TEXT = 1;
constexpr UINT CF_OEMTEXT = 7;
constexpr UINT CF_UNICODETEXT = 13;
constexpr UINT CF_LOCALE = 16;

constexpr UINT GMEM_FIXED = 0x0000;
constexpr UINT GMEM_MOVEABLE = 0x0002;
constexpr UINT GMEM_ZEROINIT = 0x0040;
constexpr UINT GMEM_DDESHARE = 0x2000;
constexpr UINT GHND = GMEM_MOVEABLE | GMEM_ZEROINIT;

// Blocks are checked: a handle this file did not give out is refused.
HGLOBAL GlobalAlloc(UINT flags, std::size_t bytes);
void* GlobalLock(HGLOBAL memory);
BOOL GlobalUnlock(HGLOBAL memory);
std::size_t GlobalSize(HGLOBAL memory);
// Null on success, the handle when it could not be freed.
HGLOBAL GlobalFree(HGLOBAL memory);

BOOL OpenClipboard(HWND owner);
// Fails (and changes nothing) unless the clipboard is open.
BOOL EmptyClipboard();
// The clipboard owns the memory from here on; the same block may stand for
// several formats. Text goes to the desktop when the clipboard is closed.
HANDLE SetClipboardData(UINT format, HANDLE memory);
// CF_TEXT, CF_OEMTEXT and CF_UNICODETEXT from the desktop's text when
// nothing of ours is there. The clipboard keeps owning the block.
HANDLE GetClipboardData(UINT format);
BOOL IsClipboardFormatAvailable(UINT format);
BOOL CloseClipboard();

constexpr UINT CP_ACP = 0;
// The active code page is Windows-1252. With wideCount 0 returns the length
// needed; a byteCount of -1 includes the terminating zero.
int MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR text, int byteCount, WCHAR* wide, int wideCount);
