// Volumes and mutes, by the player and by the window being minimised or
// losing focus.

#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "platform/win32/Messages.h"
#include "platform/win32/internal/SyntheticInput.h"
#include "tests/framework/app/WindowProcFixture.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"

namespace
{

using Platform::WindowChange;
using Platform::WindowInput;
using Tern::WindowProcSdlTest;
using Tern::WindowProcTest;

// Two counters are at work: mMuteCount holds the mutes of both kinds, mAutoMuteCount the automatic
// ones among them. An automatic unmute counts only while an automatic mute is outstanding. For
// "mute", "startunmute", "min", "restore" the pair goes 1/0, 1/0, 2/1, 1/0, so the player's mute
// is still there at the end.
TEST_F(WindowProcTest, AutomaticMutesComeInPairsAndThePlayersMuteSurvivesThem)
{
    const TempDir folder;
    // Declared after the folder, so it is destroyed first and the variable never outlives the
    // directory it names.
    ScopedEnv store("KESTROVA_REGISTRY", folder.Str().c_str());

    // mute/unmute: the player's; startunmute: the unmute start-up makes
    // when the window was minimised; min/restore/deact/act: window messages.
    struct Case
    {
        const char* name;
        std::vector<std::string> steps;
        bool muteOnLostFocus;
        int32_t muteCount;
        bool storedMuted;
    };
    const Case cases[] = {
        {"player mute, minimise, restore", {"mute", "min", "restore"}, true, 1, true},
        {"player mute, focus lost and back inside a minimise",
         {"mute", "deact", "min", "restore", "act"},
         true,
         1,
         true},
        {"an unmatched automatic unmute does not cancel the player's mute",
         {"mute", "startunmute", "min", "restore"},
         true,
         1,
         true},
        {"minimise and focus loss both mute", {"min", "deact"}, true, 2, false},
        {"and both come back", {"min", "deact", "act", "restore"}, true, 0, false},
        {"unmute at zero changes nothing", {"startunmute", "unmute"}, true, 0, false},
        {"no automatic mutes when not wanted", {"mute", "min", "deact"}, false, 1, true},
        {"the player unmutes after a restore", {"mute", "min", "restore", "unmute"}, true, 0, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The cases share one application, so the counters and the window state are put back by
        // hand before each.
        mApp->mMuteCount = 0;
        mApp->mAutoMuteCount = 0;
        mApp->mMinimized = false;
        mApp->mActive = true;
        mApp->mHasFocus = true;
        mApp->mMuteOnLostFocus = c.muteOnLostFocus;
        mApp->mRegistryKey = "Vantrel Games\\Kestrova Mute Test";
        for (const std::string& step : c.steps)
        {
            if (step == "mute")
            {
                // The argument tells the two kinds apart: false is the player's own mute or
                // unmute, true an automatic one.
                mApp->Mute(false);
            }
            else if (step == "unmute")
            {
                mApp->Unmute(false);
            }
            else if (step == "startunmute")
            {
                mApp->Unmute(true);
            }
            else if (step == "min" || step == "restore")
            {
                Send(WM_SIZE, step == "min" ? SIZE_MINIMIZED : SIZE_RESTORED);
            }
            else
            {
                Send(WM_ACTIVATEAPP, step == "act" ? 1 : 0);
            }
            // Window messages wait in the input queue. Draining it after each step makes a message
            // take effect before the next step, which may be a direct call to Mute or Unmute.
            mApp->ProcessQueuedInput(false);
        }
        EXPECT_EQ(mApp->mMuteCount, c.muteCount);
        EXPECT_GE(mApp->mAutoMuteCount, 0);
        EXPECT_EQ(mApp->IsMuted(), c.muteCount > 0);

        // The stored value follows the player's mute alone. After "min", "deact" the count is 2
        // but 0 is saved; otherwise settings saved while minimised would record a mute the player
        // never asked for.
        mApp->SaveSettings();
        // Neither 0 nor 1, so a value that was not filled in cannot pass for a stored one.
        int32_t stored = -1;
        ASSERT_TRUE(mApp->RegistryReadInteger("Muted", &stored));
        EXPECT_EQ(stored, c.storedMuted ? 1 : 0);
    }
    mApp->mRegistryKey.clear();
}

TEST_F(WindowProcTest, VolumesSetWhileMutedAreKept)
{
    mApp->Mute(false);
    // A volume set during a mute must replace the one to come back to: Unmute has to bring back
    // 0.4 and 0.6, not the levels from before the mute.
    mApp->SetMusicVolume(0.4);
    mApp->SetSfxVolume(0.6);
    mApp->Unmute(false);
    EXPECT_DOUBLE_EQ(mApp->GetMusicVolume(), 0.4);
    EXPECT_DOUBLE_EQ(mApp->GetSfxVolume(), 0.6);
    EXPECT_FALSE(mApp->IsMuted());
}

TEST_F(WindowProcSdlTest, MinimiseAndFocusLossMuteInPairs)
{
    const HWND id = mWindow;
    for (const bool playerMute : {false, true})
    {
        SCOPED_TRACE(playerMute);
        // A count of 1 with no automatic mutes is the state the player's own mute leaves.
        mApp->mMuteCount = playerMute ? 1 : 0;
        mApp->mAutoMuteCount = 0;
        // Focus has to be held first, or the loss delivered below would be no change.
        Deliver({WindowInput(id, WindowChange::FocusGained)});
        ASSERT_TRUE(mApp->mHasFocus);

        Deliver({WindowInput(id, WindowChange::Minimized), WindowInput(id, WindowChange::FocusLost)});
        EXPECT_TRUE(mApp->mMinimized);
        EXPECT_FALSE(mApp->mHasFocus);
        EXPECT_TRUE(mApp->IsMuted());
        // The number of automatic mutes is left open here; what matters is that there is at least
        // one and that the way back brings the count to zero.
        EXPECT_GE(mApp->mAutoMuteCount, 1);

        Deliver({WindowInput(id, WindowChange::Restored), WindowInput(id, WindowChange::FocusGained)});
        EXPECT_FALSE(mApp->mMinimized);
        EXPECT_TRUE(mApp->mHasFocus);
        EXPECT_EQ(mApp->mAutoMuteCount, 0);
        EXPECT_EQ(mApp->IsMuted(), playerMute);
    }
}

} // namespace
