#pragma once
// Named mutexes as a per-user lock between processes, the "show yourself"
// notice a second start sends to the running one, and registered window
// message ids.
//
// A named mutex is an flock()ed file in $XDG_RUNTIME_DIR (or a private folder
// under /tmp); the kernel drops the lock when its holder closes it or dies.
// Creating a mutex whose lock is held elsewhere, also by an earlier handle of
// this same process, still returns a handle, with ERROR_ALREADY_EXISTS as the
// last error; such a handle holds nothing. The holder also listens for
// notices on a local datagram socket named after the user and the mutex.

#include "platform/win32/Handle.h"
#include "platform/win32/Win32Types.h"

// attributes is ignored; the lock is taken whenever it is free, whatever
// initialOwner says, since holding it is what makes the mutex exist for other
// processes. A null name gives a mutex private to this process. Returns null
// (and a last error) only when no lock file can be made.
HANDLE CreateMutexA(void* attributes, BOOL initialOwner, LPCSTR name);

// CloseHandle (Handle.h) on the holder's handle frees the lock.

// The same name, compared without case, always gives the same id, from 0xC000
// up. 0 for a null or empty name.
UINT RegisterWindowMessageA(LPCSTR name);
