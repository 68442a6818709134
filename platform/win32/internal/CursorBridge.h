#pragma once
// The cursor position as the pump learns it, and SDL's form of a cursor.

#include "platform/win32/Cursor.h"

namespace Platform
{

// Written by the pump; read by any thread.
void NoteMousePosition(int x, int y);

// Shows the cursor wanted by calls made off the window thread. The pump
// calls it.
void ApplyPendingCursor();

// SDL's data and mask planes for Windows' AND and XOR planes (same layout,
// byteCount bytes each).
void ConvertCursorPlanes(const BYTE* andPlane, const BYTE* xorPlane, int byteCount, BYTE* data, BYTE* mask);

} // namespace Platform
