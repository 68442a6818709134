/*
 * Checks the application base object without running it: what its constructor publishes, its
 * string properties, the renumbering of dialog buttons, the loading progress and the pixel format
 * it reports when there is no display. The constructor sets the global application pointer and the
 * destructor clears it, so each test builds its application on the stack and leaves the globals
 * empty for the next one. ListeningApp is used where a result shows only as a call to a virtual
 * method.
 */
#include "framework/app/TernAppBase.h"

#include <gtest/gtest.h>
#include <vector>

#include "framework/graphics/NativeDisplay.h"

namespace
{

// Records the button callbacks the dialog listener hands on.
class ListeningApp : public Tern::TernAppBase
{
public:
    std::vector<int> mPressed;
    std::vector<int> mClicked;

    void OnButtonPressed(int id) override { mPressed.push_back(id); }
    void OnButtonClicked(int id) override { mClicked.push_back(id); }
};

TEST(TernAppBaseTest, ConstructionPublishesTheApplicationAndItsTables)
{
    // Fails if an earlier test in the same process left an application alive, which would make the
    // checks after the inner scope meaningless.
    EXPECT_EQ(Tern::gAppBase, nullptr);
    {
        Tern::TernAppBase app;
        EXPECT_EQ(Tern::gAppBase, &app);
        EXPECT_NE(app.mWidgetManager, nullptr);
        EXPECT_NE(gDDrawDLL, nullptr);
        EXPECT_EQ(app.mDemoFileName, "ternapp.dmo");

        const uint8_t* const table = app.GetSaturationTable();
        // Two bytes add up to at most 510, so a table of this size can clamp any such sum by a
        // plain lookup: 200 + 100 = 300 reads 255.
        for (int i = 0; i < 512; ++i)
        {
            ASSERT_EQ(table[i], i < 255 ? i : 255) << i;
        }
    }
    EXPECT_EQ(Tern::gAppBase, nullptr);
    EXPECT_EQ(gDDrawDLL, nullptr);
}

TEST(TernAppBaseTest, StringPropertiesFallBackToTheDefaultGiven)
{
    Tern::TernAppBase app;
    EXPECT_EQ(app.GetString("DIALOG_BUTTON_OK", "x"), "OK");
    EXPECT_EQ(app.GetString("UP_TO_DATE_TITLE", "x"), "Up to Date");
    EXPECT_EQ(app.GetString("NO_SUCH_TEXT", "fallback"), "fallback");
    app.SetString("DIALOG_BUTTON_OK", "Fine");
    app.SetString("NEW_ONE", "new");
    EXPECT_EQ(app.GetString("DIALOG_BUTTON_OK", "x"), "Fine");
    EXPECT_EQ(app.GetString("NEW_ONE", "x"), "new");
}

TEST(TernAppBaseTest, DialogButtonsComeBackRenumbered)
{
    struct Case
    {
        int dialogId;
        int buttonId;
        int expected; // 0: not handed on
    };
    // Button 1000 becomes 2000 plus the dialog id and 1001 becomes 3000 plus it, so dialog 7 gives
    // 2007 and 3007. Dialog 0 is still handed on, as 2000, which leaves 0 free to mean no
    // callback.
    const Case cases[] = {{7, 1000, 2007}, {7, 1001, 3007}, {0, 1000, 2000}, {7, 5, 0}, {7, 1002, 0}};
    for (const Case& c : cases)
    {
        ListeningApp app;
        app.OnDialogButtonPressed(c.dialogId, c.buttonId);
        app.OnDialogButtonClicked(c.dialogId, c.buttonId);
        const std::vector<int> expected = c.expected != 0 ? std::vector<int>{c.expected} : std::vector<int>{};
        EXPECT_EQ(app.mPressed, expected) << c.dialogId << "/" << c.buttonId;
        EXPECT_EQ(app.mClicked, expected) << c.dialogId << "/" << c.buttonId;
    }
}

TEST(TernAppBaseTest, LoadingProgress)
{
    struct Case
    {
        bool loaded;
        bool started;
        int32_t total;
        int32_t completed;
        double progress;
    };
    // The loaded flag wins over the counts, so 1 of 4 still reads 1.0. Otherwise a thread that has
    // not started, or a total of zero or less, gives 0.0 instead of a division; 1 of 4 gives 0.25,
    // and 9 of 4 is capped at 1.0.
    const Case cases[] = {
        {true, true, 4, 1, 1.0},   {true, false, 0, 0, 1.0},  {false, false, 4, 2, 0.0},
        {false, true, 0, 3, 0.0},  {false, true, 4, 1, 0.25}, {false, true, 4, 9, 1.0},
        {false, true, -2, 1, 0.0},
    };
    for (const Case& c : cases)
    {
        Tern::TernAppBase app;
        app.mLoaded = c.loaded;
        app.mLoadingThreadStarted = c.started;
        app.mNumLoadingThreadTasks = c.total;
        app.mCompletedLoadingThreadTasks = c.completed;
        EXPECT_DOUBLE_EQ(app.GetLoadingProgress(), c.progress) << c.total << " " << c.completed;
    }
}

TEST(TernAppBaseTest, WithoutADisplayImagesSeeTheStandAloneFormat)
{
    Tern::TernAppBase app;
    const Tern::NativeDisplay* const format = app.GetNativeDisplay();
    ASSERT_NE(format, nullptr);
    EXPECT_EQ(format->mRedMask, 0xFF0000u);
    EXPECT_EQ(format->mGreenMask, 0xFF00u);
    EXPECT_EQ(format->mBlueMask, 0xFFu);
    // Each clamp table takes the sum of two channel values: up to 255 it comes back unchanged, and
    // 255 + 255 = 510 still reads 255.
    for (const int* table : {app.GetRedClampTable(), app.GetGreenClampTable(), app.GetBlueClampTable()})
    {
        ASSERT_NE(table, nullptr);
        EXPECT_EQ(table[100], 100);
        EXPECT_EQ(table[255], 255);
        EXPECT_EQ(table[510], 255);
    }
    EXPECT_FALSE(app.Is3DAccelerated());
    // With no display the lock handed out is the application's own critical section, so a caller
    // gets a real lock either way.
    EXPECT_EQ(&app.GetDisplayLock(), &app.mCritSect);
}

} // namespace
