#pragma once

// The reference count of every object handed out through an interface: the
// object goes away with its last Release.

#include <atomic>

#include "platform/ddraw/ComTypes.h"

template <class Derived, class Interface>
class ComObject : public Interface
{
public:
    ULONG AddRef() override
    {
        return ++mRefCount;
    }

    ULONG Release() override
    {
        const ULONG left = --mRefCount;
        if (left == 0)
        {
            delete static_cast<Derived*>(this);
        }
        return left;
    }

private:
    std::atomic<ULONG> mRefCount{1};
};
