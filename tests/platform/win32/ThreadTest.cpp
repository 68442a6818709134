/*
 * Checks that a priority set on one thread reads back there and does not show up on another
 * thread.
 */
#include "platform/win32/Thread.h"

#include <gtest/gtest.h>
#include <thread>

namespace
{

TEST(ThreadPriority, IsRememberedPerThread)
{
    const HANDLE self = GetCurrentThread();
    const int old = GetThreadPriority(self);
    EXPECT_TRUE(SetThreadPriority(self, THREAD_PRIORITY_HIGHEST));
    EXPECT_EQ(GetThreadPriority(self), THREAD_PRIORITY_HIGHEST);
    // Starts at a value that is no expected priority, so the thread must really write it.
    int seenByOther = -99;
    std::thread other([&seenByOther] { seenByOther = GetThreadPriority(GetCurrentThread()); });
    other.join();
    EXPECT_EQ(seenByOther, THREAD_PRIORITY_NORMAL);
    SetThreadPriority(self, old);
}

} // namespace
