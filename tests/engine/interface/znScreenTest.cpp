/*
 * Steps screens, message boxes and the global interface through simulated frames and checks
 * layout, input, closing and typing. Screen text is loaded and shown, Click and Frame feed in
 * mouse, keys and time, and the fixture's listener records the codes that come back. A press on a
 * screen's button is parked and reaches the listener at the next update, where the answer true
 * starts the closing; global buttons call at once. The tests share gInterface, with one slot for
 * the screen and one for a modal box that goes first, so a test that swaps slots has to keep track
 * of what is in them.
 */
#include "engine/interface/znScreen.h"

#include <gtest/gtest.h>
#include <string>

#include "engine/interface/znDrawHook.h"
#include "engine/interface/znMessageBox.h"
#include "tests/engine/interface/ScreenFixture.h"

namespace
{

class znScreenTest : public ScreenFixture
{
};

// 301 rounds up to 304, so half the size is 152. A centre of -1 means the middle of the display,
// 400,300: 400 - 152 = 248 and 300 - 152 = 148. The explicit centre 300,200 gives 148 and 48.
TEST_F(znScreenTest, SizeRoundsUpToFourAndCentresTheScreenButtonsSitFromItsOrigin)
{
    const struct
    {
        int centreX, centreY;
        int x, y;
    } cases[] = {
        {-1, -1, 248, 148},
        {300, 200, 148, 48},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.centreX);
        znScreen screen;
        ASSERT_TRUE(LoadScreen(screen, "s 301 301\nbt ok 10 20 Go\n", c.centreX, c.centreY));
        EXPECT_EQ(screen.mWidth, 304);
        EXPECT_EQ(screen.mHeight, 304);
        EXPECT_EQ(screen.mX, c.x);
        EXPECT_EQ(screen.mY, c.y);
        ASSERT_EQ(screen.mButtonCount, 1);
        // Button positions in the file count from the screen's corner, but the loaded button holds
        // display coordinates.
        EXPECT_EQ(screen.mButtons[0].mX, c.x + 10);
        EXPECT_EQ(screen.mButtons[0].mY, c.y + 20);
        EXPECT_STREQ(screen.mButtons[0].mText, "Go");
        EXPECT_EQ(screen.mButtons[0].mWidth, znButton::DEFAULT_WIDTH);
    }
}

// Enter looks for the first button whose name contains "ok", and "lookup" does, so it wins over
// the later button named exactly "ok".
TEST_F(znScreenTest, EnterPressesTheFirstOkButtonOnceAtTheNextUpdateAndTrueClosesAfterTheFadeOut)
{
    znScreen screen;
    OpenScreen(screen, "s 400 300\nf 0.1 0.5\nbt back 0 0 Back\nbt lookup 0 50 Look\nbt ok 0 100 OK\n");
    mListener.mAnswer = false;
    Frame(0.25f, 0, 0, {VK_RETURN});
    EXPECT_TRUE(mListener.mCodes.empty()) << "pressed through the pending slot";
    // The click sounds when the button is pressed, one update before the listener hears of it.
    EXPECT_EQ(ClickSounds(), 1);
    // The first of these updates delivers the press. The second shows that the pending slot was
    // emptied, as the code arrives just once.
    Frame(0.25f, 0, 0);
    Frame(0.25f, 0, 0);
    EXPECT_EQ(mListener.mCodes, std::vector<std::string>{"lookup"});
    EXPECT_EQ(mListener.mValues, std::vector<int>{5});
    EXPECT_FALSE(screen.mClosing) << "false keeps the screen";

    mListener.mAnswer = true;
    Frame(0.25f, 0, 0, {VK_RETURN});
    Frame(0.25f, 0, 0);
    ASSERT_TRUE(screen.mClosing);
    // The fade-out lasts 0.5 seconds. Two updates of 0.25 reach that time but the screen still
    // holds its slot; the third one drops it.
    Frame(0.25f, 0, 0);
    Frame(0.25f, 0, 0);
    EXPECT_EQ(gInterface.GetScreen(), &screen);
    Frame(0.25f, 0, 0);
    EXPECT_EQ(gInterface.GetScreen(), nullptr) << "dropped at the third update after closing started";
    // One code and one sound for each of the two Enter presses, with nothing repeated during the
    // fade.
    EXPECT_EQ(mListener.mCodes.size(), 2u);
    EXPECT_EQ(ClickSounds(), 2);
}

// The fade-out of 0.5 seconds is far longer than the few frames of 0.01 run here, so the screen is
// still in its slot, closing, when the second click and Enter arrive.
TEST_F(znScreenTest, AClickPressesTheHoveredButtonAndAClosingScreenTakesNoInput)
{
    znScreen screen;
    OpenScreen(screen, "s 400 300\nf 0 0.5\nbt go 0 0 Go\n");
    // A point inside the button, which sits at the screen's corner. The frames keep the mouse
    // there so the button stays hovered.
    const int x = screen.mX + 10;
    const int y = screen.mY + 10;
    Click(x, y);
    Frame(0.01f, x, y);
    ASSERT_EQ(mListener.mCodes, std::vector<std::string>{"go"});
    ASSERT_TRUE(screen.mClosing);
    Click(x, y);
    Frame(0.01f, x, y, {VK_RETURN});
    Frame(0.01f, x, y);
    // Still the one code from the first click: neither the click nor Enter was parked for later.
    EXPECT_EQ(mListener.mCodes.size(), 1u);
}

// While a box is in the modal slot the screen below gets neither input nor drawing, and it works
// again as soon as the box is gone.
TEST_F(znScreenTest, AModalBoxStopsTheScreensUpdateAndDrawUntilItCloses)
{
    znScreen screen;
    OpenScreen(screen, "s 400 300\nbt go 0 0 Go\n");
    RecordingMessageListener boxListener;
    znMessageBox box;
    box.Show("Title", "Text", znMessageBox::TYPE_OK, &boxListener, 0, 100, 100);
    ASSERT_EQ(gInterface.GetModal(), &box);

    const int x = screen.mX + 10;
    const int y = screen.mY + 10;
    Click(x, y);
    Frame(0.01f, x, y);
    EXPECT_TRUE(mListener.mCodes.empty());
    // The screen's button does not even take the hover, because the screen was not updated at all.
    EXPECT_FALSE(screen.mButtons[0].mHovered);

    // The front layer is drawn once with the screen in its slot and once without. Equal queues
    // prove that the screen added nothing below the box. The layer has to be cleared in between,
    // or the second queue would also hold the first drawing.
    gInterface.Draw();
    const std::vector<std::vector<int>> withScreen = Queued(gInterface.mFront);
    gInterface.mFront.Clear();
    gInterface.SetScreen(nullptr);
    gInterface.Draw();
    EXPECT_EQ(Queued(gInterface.mFront), withScreen);
    gInterface.mFront.Clear();
    // Back into its slot, so that the last click of the test can reach it.
    gInterface.SetScreen(&screen);

    // The box's OK: centred, 150 wide.
    const znButton& ok = box.mButtons[0];
    Click(ok.mX + 1, ok.mY + 1);
    // Gives the box up to 30 * 0.05 = 1.5 seconds to deliver its press and fade out. The bound
    // keeps a box that never closes from hanging the test; the assertion after the loop then
    // reports it.
    for (int i = 0; i < 30 && gInterface.GetModal() != nullptr; ++i)
    {
        Frame(0.05f, 0, 0);
    }
    EXPECT_EQ(boxListener.mCodes, std::vector<std::string>{"ok"});
    ASSERT_EQ(gInterface.GetModal(), nullptr);
    // The same click that was ignored under the box now presses the button.
    Click(x, y);
    Frame(0.01f, x, y);
    EXPECT_EQ(mListener.mCodes, std::vector<std::string>{"go"});
}

// The box is centred on 800 by 600: width 500 gives x = 150, width 700 gives x = 50, height 240
// gives y = 180. Buttons are 150 wide, so a single one starts at 400 - 75 = 325 and three start
// 175 apart, at 150, 325 and 500. The unknown type 9 falls back to a single OK.
TEST_F(znScreenTest, MessageBoxTypesPlaceTheirButtonsUnderTheWrappedText)
{
    const struct
    {
        int type;
        int x, width;
        std::vector<std::string> names, texts;
        std::vector<int> buttonX;
    } cases[] = {
        {znMessageBox::TYPE_YES_NO, 150, 500, {"yes", "no"}, {"Yes", "No"}, {200, 450}},
        {znMessageBox::TYPE_OK_CANCEL, 150, 500, {"ok", "cancel"}, {"OK", "Cancel"}, {200, 450}},
        {znMessageBox::TYPE_THREE, 50, 700, {"1", "2", "3"}, {"1", "2", "3"}, {150, 325, 500}},
        {znMessageBox::TYPE_NONE, 150, 500, {}, {}, {}},
        {9, 150, 500, {"ok"}, {"OK"}, {325}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.type);
        znMessageBox box;
        box.Show("Title", "One line", c.type, &mListener, 0, -1, -1);
        // Text from line 2 (top offset 40 / 20): 60 high; 180 more.
        EXPECT_EQ(box.mWidth, c.width);
        // The height is the same for TYPE_NONE, so the room for buttons is kept even when there
        // are none.
        EXPECT_EQ(box.mHeight, 240);
        EXPECT_EQ(box.mX, c.x);
        EXPECT_EQ(box.mY, 180);
        // Has to stop the test on a mismatch, since the loop below indexes the expected names,
        // texts and positions by the box's own button count.
        ASSERT_EQ(box.mButtonCount, static_cast<int>(c.names.size()));
        for (int i = 0; i < box.mButtonCount; ++i)
        {
            EXPECT_STREQ(box.mButtons[i].mName, c.names[size_t(i)].c_str());
            EXPECT_STREQ(box.mButtons[i].mText, c.texts[size_t(i)].c_str());
            EXPECT_EQ(box.mButtons[i].mX, c.buttonX[size_t(i)]);
            // The button row starts 140 below the top of the box: 180 + 140 = 320.
            EXPECT_EQ(box.mButtons[i].mY, 320);
        }
        EXPECT_EQ(TextsOf(box), std::vector<std::string>{"One line"});
    }
}

// The game's first frame puts its title at 100, below where its text would
// start (55): the message then starts a blank line below the title.
TEST_F(znScreenTest, AMessageNeverStandsAboveItsTitle)
{
    gInterface.AddFrameStyle(gResource.GetImage(znMakeId('B', 'R', 'I', 'K')), 0, 0, 30, 30, 100, 75, 55);
    // An empty title and a null one have to give the same layout, as if no title line existed.
    const struct
    {
        const char* title;
        int firstLineY;
        int height;
    } cases[] = {{"Title", 140, 340}, {"", 40, 240}, {nullptr, 40, 240}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.title != nullptr ? c.title : "null");
        znMessageBox box;
        // Chosen before Show, because Show already places the text lines and sets the height from
        // the style.
        box.mStyleIndex = 1;
        box.Show(c.title, "One line", znMessageBox::TYPE_OK, &mListener, 0, -1, -1);
        ASSERT_EQ(box.mTextCount, 1);
        EXPECT_EQ(box.mTexts[0].mY, c.firstLineY);
        EXPECT_EQ(box.mHeight, c.height);
    }
}

// The interface has ten global buttons. The file names eleven, b0 to b10, and the last one finds
// no free slot while the load still succeeds.
TEST_F(znScreenTest, ItfShowsItsBackgroundAndFillsTheFreeGlobalButtonsDroppingTheEleventh)
{
    std::string itf = "bg BRIK\n";
    for (int i = 0; i < 11; ++i)
    {
        itf += "bt b" + std::to_string(i) + " " + std::to_string(160 * i) + " 20 0 GOGO\n";
    }
    WriteWholeFile("mode.itf", itf);
    ASSERT_TRUE(gInterface.LoadItf("mode.itf", &mListener));
    EXPECT_TRUE(gInterface.mShowBackground);
    EXPECT_EQ(gInterface.mBackground, gResource.GetImage(znMakeId('B', 'R', 'I', 'K')));
    // Names are found whatever their case: "B9" finds b9.
    EXPECT_EQ(gInterface.FindButton("B9"), &gInterface.mButtons[9]);
    EXPECT_EQ(gInterface.FindButton("b10"), nullptr);
    // Button i is placed at x = 160 * i, so b2 is at 320. Its width field is 0, which stands for
    // the default width, and its text is looked up from the id GOGO.
    const znButton& button = gInterface.mButtons[2];
    EXPECT_EQ(button.mX, 320);
    EXPECT_EQ(button.mY, 20);
    EXPECT_EQ(button.mWidth, znButton::DEFAULT_WIDTH);
    EXPECT_STREQ(button.mText, "Go on");
    EXPECT_EQ(button.mListener, &mListener);

    // Global buttons call at once.
    Click(325, 25);
    // No Frame has run since the click, unlike a screen's button, which needs the next update.
    EXPECT_EQ(mListener.mCodes, std::vector<std::string>{"b2"});
}

// With no "f" line both fades take no time. Closing still goes in steps: Enter parks the press,
// the next update delivers it and starts the closing, and the one after that empties the slot.
TEST_F(znScreenTest, WithoutFadeTimesTheScreenIsOpaqueAndClosesAtTheNextUpdate)
{
    znScreen screen;
    OpenScreen(screen, "s 100 100\nbt ok 0 0 OK\n");
    Frame(0.01f, 0, 0);
    EXPECT_EQ(screen.mAlpha, 255.0f);
    Frame(0.01f, 0, 0, {VK_RETURN});
    Frame(0.01f, 0, 0);
    ASSERT_TRUE(screen.mClosing);
    EXPECT_EQ(screen.mAlpha, 255.0f);
    // Starting to close does not empty the slot in the same update, even with no fade to wait for.
    EXPECT_EQ(gInterface.GetScreen(), &screen);
    Frame(0.01f, 0, 0);
    EXPECT_EQ(gInterface.GetScreen(), nullptr);
}

// A character without a glyph takes 480 / 60 = 8 pixels here. The 70 letters break into 60 and 10,
// as there is no space to break at. Six words of nine letters with their spaces are 59 characters
// and fit on a line, a seventh does not, so 300 words would need 50 lines and the capacity ends
// the wrapping early.
TEST_F(znScreenTest, WrapTextCutsAWordWiderThanTheLineAndStopsAtTheTextCapacity)
{
    // 500 - margin 20 = 480 pixels: 60 characters that have no glyph.
    const std::string wide(70, 'x');
    std::string many;
    for (int i = 0; i < 300; ++i)
    {
        many += "abcdefghi ";
    }
    const struct
    {
        std::string text;
        int lines;
        std::string first;
    } cases[] = {
        {wide, 2, std::string(60, 'x')},
        {"-", 1, "-"},
        {"", 0, ""},
        {many, znScreen::TEXT_COUNT, "abcdefghi abcdefghi abcdefghi abcdefghi abcdefghi abcdefghi"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.text.substr(0, 20));
        znScreen screen;
        ASSERT_TRUE(LoadScreen(screen, "s 500 200\n"));
        // Lines start at the top text offset: 40 / 20.
        EXPECT_EQ(screen.WrapText(c.text.c_str(), 20, -1), 20 * (2 + c.lines));
        ASSERT_EQ(screen.mTextCount, c.lines);
        if (c.lines > 0)
        {
            EXPECT_EQ(screen.mTexts[0].mText, c.first);
            EXPECT_EQ(screen.mTexts[0].mY, 40);
            // Wrapped lines are placed at the middle of the screen's width, 500 / 2.
            EXPECT_EQ(screen.mTexts[0].mX, 250);
        }
    }
}

// Both objects are on the heap so that the test decides when they die. A destructor has to clear
// the slot that holds its object and leave the other slot alone.
TEST_F(znScreenTest, AScreenDeletedWhileInASlotLeavesIt)
{
    znScreen* const screen = new znScreen();
    OpenScreen(*screen, "s 100 100\n");
    znMessageBox* const box = new znMessageBox();
    box->Show("T", "M", znMessageBox::TYPE_NONE, &mListener, 0, -1, -1);
    delete box;
    EXPECT_EQ(gInterface.GetModal(), nullptr);
    EXPECT_EQ(gInterface.GetScreen(), screen);
    delete screen;
    EXPECT_EQ(gInterface.GetScreen(), nullptr);
    // An update and a drawing after both are gone would use a stale pointer if either slot had
    // kept one.
    Frame(0.01f, 0, 0);
    gInterface.Draw();
}

// With no button to press, the input closes the box itself. It takes effect in the same update,
// without the pending slot, but only once the fade-in is over.
TEST_F(znScreenTest, ABoxWithoutButtonsClosesOnAClickEnterOrEscapeOnceFullyShown)
{
    const struct
    {
        const char* what;
        std::vector<int> keys;
    } cases[] = {
        {"click", {VK_LBUTTON}},
        {"enter", {VK_RETURN}},
        {"escape", {VK_ESCAPE}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        znMessageBox box;
        box.Show("T", "M", znMessageBox::TYPE_NONE, &mListener, 0, -1, -1);
        Frame(0.1f, 400, 300, c.keys);
        EXPECT_FALSE(box.mClosing) << "still fading in";
        // A frame without keys, which lets the fade-in go on before the same input is given again.
        Frame(0.1f, 400, 300);
        Frame(0.1f, 400, 300, c.keys);
        EXPECT_TRUE(box.mClosing);
        for (int i = 0; i < 3; ++i)
        {
            Frame(0.1f, 400, 300);
        }
        EXPECT_EQ(gInterface.GetModal(), nullptr);
    }
    // Closing a box this way tells the listener nothing, in none of the three cases.
    EXPECT_TRUE(mListener.mCodes.empty());
}

// Covers a screen's other controls: a click toggles the check box, typed keys go to the one field
// that has the focus, and lookups by name ignore case.
TEST_F(znScreenTest, CheckBoxesAndEditFieldsReportToTheirListenersAndAreFoundByName)
{
    znScreen screen;
    OpenScreen(screen, "s 400 300\nc Sound 100 100\ne first 200 150 300 8\ne second 200 200 300 8\n");
    const int x = screen.mX + 100;
    const int y = screen.mY + 100;
    Click(x, y);
    EXPECT_TRUE(screen.IsChecked("SOUND"));
    // An unknown name counts as unchecked, so callers need not test for the control first.
    EXPECT_FALSE(screen.IsChecked("none"));
    EXPECT_EQ(screen.FindCheckBox("none"), nullptr);

    // One typed key a frame, to the focused field; keys typed together wait
    // for the next frames in their order; Tab moves the focus on.
    Frame(0.01f, 0, 0, {'A', 'B', VK_TAB});
    Frame(0.01f, 0, 0, {'C'});
    Frame(0.01f, 0, 0);
    Frame(0.01f, 0, 0);
    znEditField* const first = screen.FindEditField("FIRST");
    znEditField* const second = screen.FindEditField("second");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_STREQ(first->mText, "ab");
    EXPECT_STREQ(second->mText, "c");
    // A field reports once for each character typed into it. Tab moves the focus without a report.
    EXPECT_EQ(mListener.mCodes, (std::vector<std::string>{"Sound", "first", "first", "second"}));

    // A click in the first field gives it the focus alone.
    Click(screen.mX + 200, screen.mY + 150);
    EXPECT_TRUE(first->mFocus);
    EXPECT_FALSE(second->mFocus);

    // Shown again with both flags set, the screen empties its fields.
    screen.Show(true, true);
    EXPECT_STREQ(second->mText, "");
    // After Unload the names are unknown again, so the lookups return null and false. The field
    // pointers fetched above are not used from here on.
    screen.Unload();
    EXPECT_EQ(screen.FindEditField("first"), nullptr);
    EXPECT_FALSE(screen.IsChecked("sound"));
}

// Key by key: A with Shift gives "A", '[' is skipped and B gives "b", '[' alone gives nothing,
// then a space and '-' follow. The result is "Ab -".
TEST_F(znScreenTest, TypedKeysFollowShiftAndSkipCharactersTheFontLacks)
{
    znScreen screen;
    OpenScreen(screen, "s 400 300\ne name 200 150 300 16\n");
    Platform::SetKeyDown(VK_SHIFT, true);
    Frame(0.01f, 0, 0, {'A'});
    Platform::SetKeyDown(VK_SHIFT, false);
    // Takes the latched press, as gDev's poll would.
    GetAsyncKeyState(VK_SHIFT);
    // The font has no '['; the search goes on to the next key pressed.
    Frame(0.01f, 0, 0, {VK_OEM_4, 'B'});
    // Alone in its frame the key without a glyph types nothing, not even a placeholder.
    Frame(0.01f, 0, 0, {VK_OEM_4});
    Frame(0.01f, 0, 0, {VK_SPACE});
    Frame(0.01f, 0, 0, {VK_OEM_MINUS});
    EXPECT_STREQ(screen.FindEditField("name")->mText, "Ab -");
}

// On a slow frame Shift, the letter and their releases can all come between
// two polls: the letter is still typed as a capital.
TEST_F(znScreenTest, AShiftedLetterTypedWithinOneFrameStaysACapital)
{
    znScreen screen;
    OpenScreen(screen, "s 400 300\ne name 200 150 300 16\n");
    // The keys are set directly, without Frame, so that the press and release of both fall between
    // two polls. Shift is already up when the poll comes, so the capital depends on the press
    // having been remembered.
    Platform::SetKeyDown(VK_SHIFT, true);
    Platform::SetKeyDown('K', true);
    Platform::SetKeyDown('K', false);
    Platform::SetKeyDown(VK_SHIFT, false);
    // The device is polled first, because the interface reads the keys which that poll has
    // collected.
    gDev.Refresh(0.01f);
    gInterface.Refresh(0.01f);
    EXPECT_STREQ(screen.FindEditField("name")->mText, "K");
}

// A name typed within one slow frame reaches the field whole and in order,
// one letter a frame.
TEST_F(znScreenTest, ANameTypedWithinOneFrameArrivesWholeAndInOrder)
{
    znScreen screen;
    OpenScreen(screen, "s 400 300\ne name 200 150 300 16\n");
    Platform::SetKeyDown(VK_SHIFT, true);
    Frame(0.01f, 0, 0, {'K'});
    Platform::SetKeyDown(VK_SHIFT, false);
    Frame(0.01f, 0, 0, {'I', 'M', 'M', VK_BACK, VK_SPACE, VK_OEM_4, 'L', 'E', 'E'});
    // Nine keys were queued at once and one is taken in a frame, so 12 more frames are enough to
    // empty the queue with some to spare.
    for (int i = 0; i < 12; ++i)
    {
        Frame(0.01f, 0, 0);
    }
    EXPECT_STREQ(screen.FindEditField("name")->mText, "Kim lee");
}

// The owner's background drawing, counted.
class CountingHook : public znDrawHook
{
public:
    void OnDraw(znLayer& layer) override
    {
        // The hook must be handed the interface's own back layer, not a copy or the front one.
        EXPECT_EQ(&layer, &gInterface.mBack);
        ++mCalls;
    }
    int mCalls = 0;
};

// Clear takes away what LoadItf set up, but the hook was set by its owner through another call and
// has to survive it.
TEST_F(znScreenTest, ClearHidesTheGlobalControlsAndKeepsTheDrawHook)
{
    CountingHook hook;
    gInterface.SetDrawHook(&hook);
    WriteWholeFile("mode.itf", "bg BRIK\nbt go 0 0 0 GOGO\n");
    ASSERT_TRUE(gInterface.LoadItf("mode.itf", &mListener));
    gInterface.Clear();
    gInterface.Draw();
    EXPECT_EQ(hook.mCalls, 1);
    // The hook itself queues nothing, so any entry here would come from the background or the
    // button.
    EXPECT_EQ(gInterface.mBack.mCount, 0) << "no background, no button";
    // The text of a hidden button must be gone too; it is queued in a font layer of its own.
    EXPECT_EQ(g2DPopC.mFontBack.mCount, 0);
}

// Answers its button by emptying both slots and opening another screen, as
// a quit box does.
class SlotChangingListener : public znMessageListener
{
public:
    bool OnMessage(const char* name, int value) override
    {
        (void)name;
        (void)value;
        // Runs while the box is still inside its own update, so the interface cannot rely on the
        // slot it started the frame with.
        gInterface.SetModal(nullptr);
        mNext->Show(false, false);
        // True asks the box to close, though it has already left its slot.
        return true;
    }
    znScreen* mNext = nullptr;
};

// Enter parks the press in the first frame and the second delivers it, which swaps both slots in
// the middle of the update. The box's end must not clear the slots once more and so throw out the
// new screen.
TEST_F(znScreenTest, AListenerThatChangesTheSlotsMidUpdateIsFollowed)
{
    znScreen next;
    // Loaded but not yet shown: the listener puts it into the screen slot.
    ASSERT_TRUE(LoadScreen(next, "s 100 100\n"));
    SlotChangingListener listener;
    listener.mNext = &next;
    znMessageBox box;
    box.Show("T", "M", znMessageBox::TYPE_OK, &listener, 0, -1, -1);
    Frame(0.01f, 0, 0, {VK_RETURN});
    Frame(0.01f, 0, 0);
    EXPECT_EQ(gInterface.GetModal(), nullptr);
    EXPECT_EQ(gInterface.GetScreen(), &next);
    // The screen that was opened gets its first update in the next frame, not in what is left of
    // this one.
    EXPECT_EQ(next.mElapsed, 0.0f) << "shown, not yet updated";
}

} // namespace
