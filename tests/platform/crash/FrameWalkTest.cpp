/*
 * Lays out chains of saved frame pointers in an array, some ending in addresses that cannot be
 * followed, and checks that FrameWalk::Walk, once OpenProbe has succeeded, puts the given pc
 * first, follows good links and stops at bad ones.
 */
#include "platform/crash/FrameWalk.h"

#include <gtest/gtest.h>
#include <string>
#include <sys/mman.h>
#include <vector>

namespace
{

using Platform::FrameWalk;

// Frames laid out in one block: frame i at slot link[i], each holding the
// next frame pointer (an address or a raw value) and a return address.
class FrameWalkTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(FrameWalk::OpenProbe()); }

    // A slot is two words, so slot 2 begins at mStack[4], and the 32 words hold slots 0 to 15.
    uintptr_t At(int slot) { return reinterpret_cast<uintptr_t>(&mStack[slot * 2]); }

    void Link(int slot, uintptr_t next, uintptr_t returnAddress)
    {
        mStack[slot * 2] = next;
        mStack[slot * 2 + 1] = returnAddress;
    }

    int Walk(int firstSlot)
    {
        FrameWalk::Frame frames[16];
        return FrameWalk::Walk(0x1000, At(firstSlot), frames, 16);
    }

    uintptr_t mStack[32] = {};
};

TEST_F(FrameWalkTest, AWellFormedChainIsWalkedToItsEnd)
{
    Link(0, At(2), 0x2000);
    Link(2, At(5), 0x3000);
    Link(5, 0, 0);
    FrameWalk::Frame frames[16];
    // The third pc is the return address kept in slot 2; the null link in slot 5 adds no fourth
    // frame.
    ASSERT_EQ(FrameWalk::Walk(0x1000, At(0), frames, 16), 3);
    EXPECT_EQ(frames[0].pc, 0x1000u);
    EXPECT_EQ(frames[1].pc, 0x2000u);
    EXPECT_EQ(frames[1].fp, At(2));
    EXPECT_EQ(frames[2].pc, 0x3000u);
}

TEST_F(FrameWalkTest, ABrokenChainEndsTheWalkWithoutAFault)
{
    char* const pages =
        static_cast<char*>(mmap(nullptr, 8192, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
    ASSERT_NE(pages, MAP_FAILED);
    // Leaves one page mapped but unreadable and the next not mapped at all, two different ways for
    // a read to fail.
    munmap(pages + 4096, 4096);
    struct Case
    {
        const char* what;
        uintptr_t next;
    };
    const Case cases[] = {
        {"odd", At(3) + 1},
        {"decreasing", At(0)},
        {"the same", At(2)},
        {"unreadable", reinterpret_cast<uintptr_t>(pages)},
        {"unmapped", reinterpret_cast<uintptr_t>(pages + 4096)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Link(0, At(2), 0x2000);
        Link(2, c.next, 0x3000);
        // Slot 2 itself is readable, so pcs 0x1000 and 0x2000 stand; its bad next pointer also
        // drops the 0x3000 beside it.
        EXPECT_EQ(Walk(0), 2);
    }
    munmap(pages, 4096);
}

TEST_F(FrameWalkTest, AnUnreadableFirstFrameGivesOnlyTheFaultingAddress)
{
    FrameWalk::Frame frames[4];
    ASSERT_EQ(FrameWalk::Walk(0x1000, 0x10, frames, 4), 1);
    EXPECT_EQ(frames[0].pc, 0x1000u);
}

} // namespace
