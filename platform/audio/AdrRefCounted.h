#pragma once
// Shared ownership for the sound objects. A new object has no owner yet: the
// first ref makes its taker the owner, and the last unref deletes it.

#include <atomic>

namespace adr
{

class RefCounted
{
public:
    RefCounted(const RefCounted&) = delete;
    RefCounted& operator=(const RefCounted&) = delete;

    void ref() { mCount.fetch_add(1, std::memory_order_relaxed); }
    void unref()
    {
        if (mCount.fetch_sub(1, std::memory_order_acq_rel) == 1)
        {
            delete this;
        }
    }

protected:
    RefCounted() = default;
    virtual ~RefCounted() = default;

private:
    std::atomic<int> mCount{0};
};

} // namespace adr
