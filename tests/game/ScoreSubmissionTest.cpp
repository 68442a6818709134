// The hi-score submission against a scripted server on 127.0.0.1: the query
// it sends, the box it shows for each kind of answer, answers to a closed box,
// a busy net module, leaving in the middle of a request, and a machine
// without the network library.

#include "game/ScoreSubmission.h"

#include <chrono>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <thread>

#include "engine/interface/znInterface.h"
#include "engine/net/znNetListener.h"
#include "game/OnlineTableListener.h"
#include "game/ProfileStore.h"
#include "tests/engine/net/ScriptedServer.h"
#include "tests/engine/net/VersionKernel.h"
#include "tests/game/ScopedTexts.h"
#include "tests/support/ScopedEnv.h"

namespace
{

using Clock = std::chrono::steady_clock;

// Counts the notifications, so a test can tell one filling of the table from none or from several.
class CountingTableListener : public OnlineTableListener
{
public:
    void OnOnlineTableFilled() override { mCalls++; }

    int mCalls = 0;
};

class ScoreSubmissionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The setters of this local object reach the store itself: the query sent later carries
        // the name and score set here. The 125.9 seconds become minofplay=2, and the entry "old"
        // shows later whether the online table was touched.
        PlayerProfile kim = mStore.GetProfile(0);
        kim.SetName("Kim Lee");
        kim.SetBestQuickScore(1234);
        mStore.SetPlayTime(125.9f);
        mStore.GetOnlineScores().Set(0, "old", 50, 0);
        ASSERT_TRUE(mNet.Init());
    }

    void TearDown() override
    {
        mNet.Term();
        // The interface is global and outlives the test, so it must not keep pointing at a box
        // that is gone.
        gInterface.SetModal(nullptr);
    }

    // The game's texts, the server's address among them.
    void LoadTexts(const std::string& address)
    {
        // Each line is a four-letter id followed by its text. The texts differ from one another,
        // so the text in the box tells which outcome was reached. They are loaded this late
        // because the server's address is part of them.
        mTexts.Load(
            "URLS " + address +
            "\nHISC Hiscores\nCPLW Please wait\nMBCA Cancel\nCCTS Busy now\nCSSU Sent\nCUSE Unusable\n"
            "MBOK OK\n");
    }

    std::unique_ptr<ScoreSubmission> StartedAgainst(ScriptedServer& server)
    {
        // The texts must be in place before Start, which takes the server's address from them.
        // Start is checked with EXPECT because the ASSERT macros cannot be used in a function that
        // returns a value.
        LoadTexts(server.Url("/hs.php"));
        std::unique_ptr<ScoreSubmission> submission(new ScoreSubmission(mStore, mNet));
        submission->SetTableListener(&mTableListener);
        EXPECT_TRUE(submission->Start());
        return submission;
    }

    // Refreshes like the frame loop until done says so.
    void RefreshUntil(const std::function<bool()>& done)
    {
        // After ten seconds the loop gives up without reporting a failure, so callers have to
        // check the outcome themselves.
        const Clock::time_point end = Clock::now() + std::chrono::seconds(10);
        while (!done() && Clock::now() < end)
        {
            mNet.Refresh(0.01f);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }

    // Until the module takes a request of its own and delivers it: the one
    // before was delivered, and none is left running.
    bool RefreshUntilFree()
    {
        struct ProbeListener : public znNetListener
        {
            void OnReply(znNetReply*) override { mHeard = true; }
            bool mHeard = false;
        } listener;
        // Refused port, so the probe request ends quickly; the listener hears of a failed request
        // too.
        char text[8] = {};
        znNetReply probe;
        probe.mText = text;
        probe.mCapacity = 4;
        const std::string refused = "http://127.0.0.1:" + std::to_string(ScriptedServer::RefusedPort()) + "/";
        bool started = false;
        // The single = is intended: Get returns false while another request is running, so it is
        // tried again on each pass, and the result is kept for the return value.
        RefreshUntil([&] { return started = mNet.Get(refused.c_str(), &probe, &listener); });
        RefreshUntil([&] { return listener.mHeard; });
        return started && listener.mHeard;
    }

    static std::string Message(const znMessageBox& box)
    {
        // The lines are joined with nothing between them, so a long word broken over several lines
        // compares equal to the unbroken one.
        std::string text;
        for (int i = 0; i < box.mTextCount; ++i)
        {
            text += box.mTexts[i].mText;
        }
        return text;
    }

    void RefreshUntilMessageIsNot(const znMessageBox& box, const std::string& text)
    {
        // On a timeout the box still holds the old text, and the caller's next comparison fails.
        RefreshUntil([&] { return Message(box) != text; });
    }

    std::string OnlineName(int slot)
    {
        char name[SaveBytes::NAME_SIZE + 1];
        mStore.GetOnlineScores().GetName(slot, name);
        return name;
    }

    // A developer's proxy must not come between the game and the server.
    ScopedEnv mNoProxy{"NO_PROXY", "127.0.0.1"};
    // Libcurl looks at the lower-case variable first, so setting the upper-case one alone would
    // not override a developer's own no_proxy.
    ScopedEnv mNoProxyLower{"no_proxy", "127.0.0.1"};
    ScopedTexts mTexts{""};
    // The source of intversion=7 and strversion=1.0%20beta in the expected request.
    VersionKernel mKernel{7, "1.0 beta"};
    ProfileStore mStore;
    znNet mNet;
    CountingTableListener mTableListener;
};

TEST_F(ScoreSubmissionTest, TheQueryArrivesInOrderAndAListAnswerFillsTheOnlineTable)
{
    // The last name, Cy, has no score line, so slot 2 must end up empty although the table is
    // replaced.
    ScriptedServer server(ScriptedServer::Act::Reply,
                          ScriptedServer::Ok("+Ann\r\n500\r\nBob\r\n400\r\nCy\r\n"));
    std::unique_ptr<ScoreSubmission> submission = StartedAgainst(server);
    znMessageBox& box = submission->GetBox();
    ASSERT_EQ(gInterface.GetModal(), &box);
    EXPECT_STREQ(box.mTitle.mText, "Hiscores");
    EXPECT_EQ(Message(box), "Please wait");
    ASSERT_EQ(box.mButtonCount, 1);
    EXPECT_STREQ(box.mButtons[0].mText, "Cancel");

    RefreshUntilMessageIsNot(box, "Please wait");
    EXPECT_EQ(Message(box), "Sent");
    // The answer changes the text of the open box; it does not close it.
    EXPECT_EQ(gInterface.GetModal(), &box);
    const std::string request = server.Request();
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // The headers that follow are left open.
    EXPECT_EQ(request.rfind("GET /hs.php?name=Kim%20Lee&score=1234&crc=EJGVJQHVKQD2G8UY&minofplay=2"
                            "&strversion=1.0%20beta&intversion=7&platform=win HTTP/1.1\r\n",
                            0),
              0u)
        << request;
    EXPECT_EQ(OnlineName(0) + " " + std::to_string(mStore.GetOnlineScores().GetScore(0)), "Ann 500");
    EXPECT_EQ(OnlineName(1) + " " + std::to_string(mStore.GetOnlineScores().GetScore(1)), "Bob 400");
    EXPECT_EQ(OnlineName(2), "");
    EXPECT_EQ(mTableListener.mCalls, 1);
}

TEST_F(ScoreSubmissionTest, EveryOtherAnswerIsShownAsTextAndLeavesTheTable)
{
    // Long enough to test the cut: the leading '-' takes one of the REPLY_CAPACITY characters
    // kept, which leaves one fewer for the message.
    const std::string word(1100, 'W');
    const struct
    {
        std::string body;
        std::string shown;
    } cases[] = {
        {"-Busy %s%n%s", "Busy %s%n%s"},
        {"-" + word, word.substr(0, ScoreSubmission::REPLY_CAPACITY - 1)},
        {"", "Unusable"},
        {"hello", "Unusable"},
    };
    for (const auto& c : cases)
    {
        ScriptedServer server(ScriptedServer::Act::Reply, ScriptedServer::Ok(c.body));
        std::unique_ptr<ScoreSubmission> submission = StartedAgainst(server);
        // Waiting for the answer also frees the net module. The next case shares that module and
        // would otherwise get the busy text.
        RefreshUntilMessageIsNot(submission->GetBox(), "Please wait");
        EXPECT_EQ(Message(submission->GetBox()), c.shown) << c.body.substr(0, 20);
        EXPECT_EQ(OnlineName(0), "old");
        EXPECT_EQ(mTableListener.mCalls, 0);
    }
}

TEST_F(ScoreSubmissionTest, AnAnswerToABoxNoLongerOpenIsDropped)
{
    // Two ways for a box to stop being the open one: it has begun to close, or the interface no
    // longer has it as its modal.
    const std::function<void(znMessageBox&)> leavings[] = {
        [](znMessageBox& box) { box.StartClosing(); },
        [](znMessageBox&) { gInterface.SetModal(nullptr); },
    };
    for (const auto& leave : leavings)
    {
        ScriptedServer server(ScriptedServer::Act::Reply, ScriptedServer::Ok("+Ann\n500\n"));
        std::unique_ptr<ScoreSubmission> submission = StartedAgainst(server);
        leave(submission->GetBox());
        // Makes sure that the answer has been delivered before the checks. Without this wait they
        // would pass merely because nothing had arrived yet.
        ASSERT_TRUE(RefreshUntilFree());
        EXPECT_EQ(Message(submission->GetBox()), "Please wait");
        EXPECT_EQ(OnlineName(0), "old");
        EXPECT_EQ(mTableListener.mCalls, 0);
    }
}

TEST_F(ScoreSubmissionTest, ABusyNetModuleShowsItsTextAndAProfileWithoutNameSendsNothing)
{
    // This server never completes its answer, so the first submission keeps the module occupied
    // while the second one starts. Start still returns true then, because a box with the busy text
    // is shown.
    ScriptedServer server(ScriptedServer::Act::Stall);
    std::unique_ptr<ScoreSubmission> first = StartedAgainst(server);
    ScoreSubmission second(mStore, mNet);
    ASSERT_TRUE(second.Start());
    EXPECT_EQ(Message(second.GetBox()), "Busy now");

    mStore.GetProfile(0).SetName("");
    ScoreSubmission unnamed(mStore, mNet);
    // Cleared first, so that the null check below proves that the refused Start opened no box.
    gInterface.SetModal(nullptr);
    EXPECT_FALSE(unnamed.Start());
    EXPECT_EQ(gInterface.GetModal(), nullptr);
}

TEST_F(ScoreSubmissionTest, LeavingInTheMiddleOfARequestCancelsIt)
{
    ScriptedServer server(ScriptedServer::Act::Stall);
    std::unique_ptr<ScoreSubmission> submission = StartedAgainst(server);
    // The request must have reached the server before the submission is destroyed; otherwise the
    // test could end up cancelling a transfer that had not yet begun.
    RefreshUntil([&] { return !server.Request().empty(); });
    submission.reset();
    EXPECT_EQ(gInterface.GetModal(), nullptr);
    // Delivering now would reach the freed listener and its reply record.
    EXPECT_TRUE(RefreshUntilFree());
    // A leftover delivery could have filled the table as well; the old entry is still there.
    EXPECT_EQ(OnlineName(0), "old");
}

// As with a server that cannot be reached: the box says the answer was
// unusable. In a fresh process, so that the library is not open already.
TEST_F(ScoreSubmissionTest, WithoutTheNetworkLibraryTheBoxSaysTheAnswerIsUnusable)
{
    // In this style the test binary is started again for the death test, which gives the fresh
    // process needed here.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const ScopedEnv missing("KESTROVA_CURL_LIBRARY", "/nonexistent/libcurl.so.4");
    // Expectations that fail inside the child do not fail the parent, so the child folds its
    // findings into the exit code: 0 if all of them held, 1 if not. The parent also looks for the
    // warning in the child's error output.
    EXPECT_EXIT(
        {
            ScriptedServer server(ScriptedServer::Act::Reply, ScriptedServer::Ok("+Ann\n500\n"));
            std::unique_ptr<ScoreSubmission> submission = StartedAgainst(server);
            RefreshUntilMessageIsNot(submission->GetBox(), "Please wait");
            const bool held = Message(submission->GetBox()) == "Unusable" && server.Request().empty() &&
                              OnlineName(0) == "old" && mTableListener.mCalls == 0;
            std::_Exit(held ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "network requests will fail");
}

} // namespace
