// The trace of what can be clicked: each screen and box as it is shown and
// the global buttons of an .itf file, with every visible button's code and
// rectangle on the screen.

#include "engine/interface/znInterfaceTrace.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "engine/interface/znMessageBox.h"
#include "tests/engine/interface/ScreenFixture.h"
#include "tests/engine/sys/TraceFile.h"

namespace
{

// Expected lines are compared as a complete list, so an extra line in the trace fails a test just
// as a missing one does.
class znInterfaceTraceTest : public ScreenFixture
{
protected:
    TraceFile mTrace;
};

TEST_F(znInterfaceTraceTest, AShownScreenListsItsVisibleButtonsInScreenCoordinates)
{
    znScreen screen;
    // Centred: the origin is (248, 148).
    ASSERT_TRUE(LoadScreen(screen, "s 301 301\nbt ok 10 20 Go\nbts no 200 60 90 GOGO\n"));
    screen.Show(false, true);
    // Hiding the first button between the two calls shows that every Show writes a new line from
    // the buttons' state at that moment. The first line keeps both buttons.
    screen.mButtons[0].mHidden = true;
    screen.Show(false, false);
    // Button places in the .dlg are relative to the screen, so "ok" at (10, 20) is traced at (248
    // + 10, 148 + 20). Its width is the default 150, while "no" brings its own 90.
    EXPECT_EQ(mTrace.Lines(), (std::vector<std::string>{
                                  "screen screen.dlg button ok 258 168 150 38 button no 448 208 90 38",
                                  "screen screen.dlg button no 448 208 90 38",
                              }));
}

TEST_F(znInterfaceTraceTest, ABoxIsNamedByTheIdsOfItsTexts)
{
    const char* const table = gResource.GetText(znMakeId('G', 'O', 'G', 'O'));
    ASSERT_NE(table, nullptr);
    // The copy has the same characters at another address. It is traced as "-", so a text's id is
    // found by its pointer and not by comparing contents.
    const std::string copy = table;
    struct Case
    {
        const char* title;
        const char* text;
        int type;
        const char* line;
    };
    // Literal text, the copy and null all give "-", and a box of type none lists no buttons. Two
    // buttons stand at 200 and 450, a single one at 325, which centres its 150 pixels on x 400.
    const Case cases[] = {
        {table, "One line", znMessageBox::TYPE_YES_NO,
         "box GOGO - button yes 200 320 150 38 button no 450 320 150 38"},
        {copy.c_str(), table, znMessageBox::TYPE_OK, "box - GOGO button ok 325 320 150 38"},
        {nullptr, nullptr, znMessageBox::TYPE_NONE, "box - -"},
    };
    std::vector<std::string> expected;
    for (const Case& c : cases)
    {
        znMessageBox box;
        // Each Show adds one line, so the expected lines are gathered in the same order.
        box.Show(c.title, c.text, c.type, &mListener, 0, -1, -1);
        expected.push_back(c.line);
    }
    EXPECT_EQ(mTrace.Lines(), expected);
}

TEST_F(znInterfaceTraceTest, AnItfListsEveryGlobalButtonOnceLoaded)
{
    WriteWholeFile("one.itf", "bt play 100 200 0 GOGO\n");
    WriteWholeFile("two.itf", "bg BRIK\nbt quit 600 500 120 GOGO\n");
    // Loading a second file keeps the buttons of the first, so its line, named after the file just
    // loaded, lists both. The background entry adds nothing to the trace, and the width of 0 is
    // written as the 150 actually used.
    ASSERT_TRUE(gInterface.LoadItf("one.itf", &mListener));
    ASSERT_TRUE(gInterface.LoadItf("two.itf", &mListener));
    EXPECT_EQ(mTrace.Lines(), (std::vector<std::string>{
                                  "itf one.itf button play 100 200 150 38",
                                  "itf two.itf button play 100 200 150 38 button quit 600 500 120 38",
                              }));
}

} // namespace
