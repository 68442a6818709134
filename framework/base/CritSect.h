#pragma once
// The framework's lock: a re-entrant critical section and the scope object
// that holds it. A thread that holds the section may enter it again; it is
// free once every entry has been left.

#include <mutex>

namespace Tern
{

class CritSect
{
public:
    CritSect() {}
    ~CritSect() {}

    CritSect(const CritSect&) = delete;
    CritSect& operator=(const CritSect&) = delete;

    void Enter() { mMutex.lock(); }
    void Leave() { mMutex.unlock(); }
    // Enters only when no other thread holds the section.
    bool TryEnter() { return mMutex.try_lock(); }

private:
    std::recursive_mutex mMutex;
};

// Declared in the scope that must be guarded: enters on construction, leaves
// on destruction, early returns and exceptions included.
class CritSectLock
{
public:
    explicit CritSectLock(CritSect& section) : mCritSect(&section) { mCritSect->Enter(); }
    ~CritSectLock() { mCritSect->Leave(); }

    CritSectLock(const CritSectLock&) = delete;
    CritSectLock& operator=(const CritSectLock&) = delete;

private:
    CritSect* mCritSect;
};

} // namespace Tern
