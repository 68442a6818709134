// The demo player's marker list and jump box, worked without a window: the
// lines they show, the input they take and the jump target they give.

#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "framework/app/DemoJumpDialog.h"
#include "framework/app/DemoMarkerList.h"
#include "platform/win32/Keyboard.h"

namespace
{

// Packs the mouse position into lParam, x in the low word and y in the high one. Key and character
// messages leave both at 0.
MSG Message(UINT message, WPARAM wParam, int x = 0, int y = 0)
{
    MSG msg = {};
    msg.message = message;
    msg.wParam = wParam;
    msg.lParam = MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y));
    return msg;
}

// A demo of 12100 updates of 10 ms, standing at update 150.
class DemoMarkerListTest : public ::testing::Test
{
protected:
    // The "start" marker at 100 lies behind the current update 150, so the list shows only the
    // other two.
    DemoMarkerListTest() : mList({{"start", 100}, {"middle", 6100}, {"end", 12100}}, 150, 12100, 10)
    {
        mList.Place(800, 600);
    }

    Tern::DemoMarkerList mList;
};

TEST_F(DemoMarkerListTest, ListsTheMarkersAheadWithTheTimeLeftToTheEnd)
{
    EXPECT_EQ(Tern::DemoMarkerList::FormatLine("start", 100, 12100, 10), "start (00:02:00)");
    EXPECT_EQ(Tern::DemoMarkerList::FormatLine("long", 0, 400000, 10), "long (01:06:40)");
    EXPECT_EQ(mList.GetLines(), (std::vector<std::string>{"middle (00:01:00)", "end (00:00:00)"}));
}

TEST_F(DemoMarkerListTest, ADoubleClickOnALineJumpsToItsMarker)
{
    const int x = mList.GetRect().mX + 20;
    const int firstLine = mList.GetRect().mY + Tern::DemoDialog::kTitleHeight + 6;
    // Five lines down where only two are listed: inside the list but on no marker, so the dialog
    // stays open.
    const int belowLines = firstLine + 5 * Tern::DemoDialog::kLineHeight;
    mList.HandleMessage(Message(WM_LBUTTONDBLCLK, 0, x, belowLines));
    EXPECT_FALSE(mList.IsDone());
    mList.HandleMessage(Message(WM_LBUTTONDBLCLK, 0, x, firstLine + Tern::DemoDialog::kLineHeight));
    EXPECT_TRUE(mList.IsAccepted());
    EXPECT_EQ(mList.GetTarget(), 12100);
}

TEST_F(DemoMarkerListTest, KeysMoveTheSelectionChooseAndCancel)
{
    mList.HandleMessage(Message(WM_KEYDOWN, VK_DOWN));
    mList.HandleMessage(Message(WM_KEYDOWN, VK_DOWN));
    // Moving up again leaves the first listed line selected, which is "middle" and not the hidden
    // "start".
    mList.HandleMessage(Message(WM_KEYDOWN, VK_UP));
    mList.HandleMessage(Message(WM_KEYDOWN, VK_RETURN));
    EXPECT_EQ(mList.GetTarget(), 6100);

    Tern::DemoMarkerList other({{"start", 100}}, 0, 12100, 10);
    other.HandleMessage(Message(WM_KEYDOWN, VK_ESCAPE));
    EXPECT_TRUE(other.IsDone());
    EXPECT_FALSE(other.IsAccepted());
    // Cancelling leaves -1, which no marker uses as its update.
    EXPECT_EQ(other.GetTarget(), -1);
}

TEST(DemoJumpDialogTest, ColonSeparatedNumbersCountBackFromTheEnd)
{
    struct Case
    {
        const char* text;
        int64_t seconds;
        int32_t target;
    };
    // 90 seconds are 9000 updates, and the target lies another 100 before that: 12100 - 9000 - 100
    // = 3000. An empty part counts as 0, so "2:" is 120 seconds. Times longer than the demo give a
    // negative target, which is not clamped here.
    const Case cases[] = {
        {"1:30", 90, 3000}, {"90", 90, 3000}, {"", 0, 12000}, {"1:0:0", 3600, -348000}, {"2:", 120, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Tern::DemoJumpDialog::ParseSeconds(c.text), c.seconds);
        EXPECT_EQ(Tern::DemoJumpDialog::JumpTarget(c.seconds, 12100, 10), c.target);
    }
    // Far too large for 32 bits, so the result stays at the highest int32 value instead of
    // wrapping.
    EXPECT_EQ(Tern::DemoJumpDialog::ParseSeconds("99999999999:99999999999"), 2147483647);
}

TEST(DemoJumpDialogTest, TheEditLineTakesCharactersAndOkOrCancelEndIt)
{
    Tern::DemoJumpDialog dialog("1:3");
    dialog.Place(800, 600);
    // The text goes from "1:3" to "1:35", back to "1:3" and on to "1:30". The return character
    // neither enters the text nor closes the box.
    dialog.HandleMessage(Message(WM_CHAR, '5'));
    dialog.HandleMessage(Message(WM_KEYDOWN, VK_BACK));
    dialog.HandleMessage(Message(WM_CHAR, '0'));
    dialog.HandleMessage(Message(WM_CHAR, '\r'));
    EXPECT_EQ(dialog.GetText(), "1:30");
    EXPECT_FALSE(dialog.IsDone());
    const Tern::Rect ok = dialog.GetOkRect();
    dialog.HandleMessage(Message(WM_LBUTTONUP, 0, ok.mX + 1, ok.mY + 1));
    EXPECT_TRUE(dialog.IsAccepted());

    Tern::DemoJumpDialog cancelled("");
    cancelled.Place(800, 600);
    const Tern::Rect cancel = cancelled.GetCancelRect();
    // The last column and the first row of the button still count as inside it.
    cancelled.HandleMessage(Message(WM_LBUTTONUP, 0, cancel.mX + cancel.mWidth - 1, cancel.mY));
    EXPECT_TRUE(cancelled.IsDone());
    EXPECT_FALSE(cancelled.IsAccepted());
}

} // namespace
