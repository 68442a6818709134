/*
 * Checks a re-entrant lock and its scope guard from outside: a helper starts a second thread that
 * tries the section and reports whether it got in. Two tests use this probe around nested scopes
 * and after an exception; the last has threads update two counters under the guard and checks that
 * no step is lost.
 */
#include "framework/base/CritSect.h"

#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace
{

// What another thread sees when it tries the section right now.
bool OtherThreadCanEnter(Tern::CritSect& section)
{
    bool entered = false;
    std::thread other(
        [&section, &entered]
        {
            entered = section.TryEnter();
            // A successful try is undone on the thread that entered, so the probe leaves the
            // section as it found it.
            if (entered)
            {
                section.Leave();
            }
        });
    // The join makes the write to the plain bool visible here and ends the thread before the
    // captured locals go.
    other.join();
    return entered;
}

TEST(CritSectTest, OwnerMayReenterAndOthersWaitUntilEveryEntryIsLeft)
{
    Tern::CritSect section;
    EXPECT_TRUE(OtherThreadCanEnter(section));
    {
        Tern::CritSectLock outer(section);
        EXPECT_FALSE(OtherThreadCanEnter(section));
        {
            // Would deadlock if the section were not re-entrant.
            Tern::CritSectLock inner(section);
            EXPECT_FALSE(OtherThreadCanEnter(section));
        }
        EXPECT_FALSE(OtherThreadCanEnter(section));
    }
    EXPECT_TRUE(OtherThreadCanEnter(section));
}

TEST(CritSectTest, LockIsLeftOnEarlyExits)
{
    Tern::CritSect section;
    const auto guardedThrow = [&section]
    {
        Tern::CritSectLock lock(section);
        throw 1;
    };
    EXPECT_THROW(guardedThrow(), int);
    // Asked from another thread, because this one could re-enter even a section it still held.
    EXPECT_TRUE(OtherThreadCanEnter(section));
}

TEST(CritSectTest, ThreadsTakeTurnsOnSharedData)
{
    Tern::CritSect section;
    // Two unguarded read-modify-write steps per round: any overlap between
    // threads loses updates or breaks the pairing.
    long counter = 0;
    long twice = 0;
    const int kThreads = 4;
    const int kRounds = 20000;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
    {
        threads.emplace_back(
            [&]
            {
                for (int i = 0; i < kRounds; ++i)
                {
                    Tern::CritSectLock lock(section);
                    const long seen = counter;
                    counter = seen + 1;
                    twice = twice + 2;
                    EXPECT_EQ(twice, 2 * counter);
                }
            });
    }
    for (std::thread& thread : threads)
    {
        thread.join();
    }
    // 4 threads of 20000 rounds make 80000, and 160000 for the other counter.
    EXPECT_EQ(counter, long(kThreads) * kRounds);
    EXPECT_EQ(twice, 2L * kThreads * kRounds);
}

} // namespace
