#pragma once
// The thread that makes the windows and runs their message pump. SDL's video
// calls belong to it; other threads leave their requests for the pump.

namespace Platform
{

// Called by each window creation.
void NoteWindowThread();
// True on the window thread, and on any thread before a window was made.
bool OnWindowThread();

} // namespace Platform
