// The HTTP module against a scripted server on 127.0.0.1: delivery on the
// main thread, the user agent, refusals, cut replies, failures and leaving
// in the middle of a request.

#include "engine/net/znNet.h"

#include <chrono>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/net/znNetListener.h"
#include "engine/net/znNetReply.h"
#include "tests/engine/net/ScriptedServer.h"
#include "tests/engine/net/VersionKernel.h"
#include "tests/engine/sys/TraceFile.h"
#include "tests/support/ScopedEnv.h"

namespace
{

using Clock = std::chrono::steady_clock;

// Notes how often, on which thread and with what text it was called. The text is copied during the
// call, so it can be checked apart from the reply record.
class RecordingListener : public znNetListener
{
public:
    void OnReply(znNetReply* reply) override
    {
        mCalls++;
        mThread = std::this_thread::get_id();
        mText = reply->mText;
    }

    int mCalls = 0;
    std::thread::id mThread;
    std::string mText;
};

// A reply record with its own storage, filled with '#' and terminated. One that was never written
// reads as capacity times '#', which is how tests prove that a request left it alone. mReply
// points into mBytes, so a copy of this object would still point at the first one's bytes.
class ReplyRecord
{
public:
    // One byte more than the capacity, for the terminator.
    explicit ReplyRecord(int capacity) : mBytes(static_cast<size_t>(capacity) + 1, '#')
    {
        mReply.mText = mBytes.data();
        mReply.mCapacity = capacity;
        mBytes.back() = '\0';
    }

    std::string Text() const { return mReply.mText; }

    std::string mBytes;
    znNetReply mReply;
};

class znNetTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(mNet.Init()); }
    void TearDown() override { mNet.Term(); }

    // Refreshes like the frame loop until the listener heard something.
    void RefreshUntilCalled(const RecordingListener& listener, double seconds = 10.0)
    {
        const Clock::time_point end =
            Clock::now() + std::chrono::milliseconds(static_cast<int>(seconds * 1000));
        // Gives up quietly at the deadline, so callers must check the listener themselves. The
        // steady clock keeps a change of the system time from stretching or cutting the wait.
        while (listener.mCalls == 0 && Clock::now() < end)
        {
            mNet.Refresh(0.01f);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }

    // A free module takes a Get again once Refresh has seen the worker end.
    bool RefreshUntilFree(const std::string& url, double seconds)
    {
        const Clock::time_point end =
            Clock::now() + std::chrono::milliseconds(static_cast<int>(seconds * 1000));
        ReplyRecord probe(4);
        while (Clock::now() < end)
        {
            // Refresh goes first because it is what notices the worker's end. A refused Get
            // changes nothing, so it can be tried again each round.
            mNet.Refresh(0.01f);
            if (mNet.Get(url.c_str(), &probe.mReply, nullptr))
            {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

    static double SecondsSince(Clock::time_point start)
    {
        return std::chrono::duration<double>(Clock::now() - start).count();
    }

    std::string RefusedUrl() const
    {
        return "http://127.0.0.1:" + std::to_string(ScriptedServer::RefusedPort()) + "/";
    }

    // A developer's proxy must not come between the module and the server.
    ScopedEnv mNoProxy{"no_proxy", "127.0.0.1"};
    // Not passed to mNet, yet its version turns up in the user agent: 1 as "000001", followed by
    // the text "1.0".
    VersionKernel mKernel{1, "1.0"};
    znNet mNet;
};

TEST_F(znNetTest, TheReplyReachesTheListenerOnceOnTheMainThreadAndTheServerSeesTheAgent)
{
    ScriptedServer server(ScriptedServer::Act::Reply, ScriptedServer::Ok("+ok\n"));
    ReplyRecord record(1023);
    RecordingListener listener;
    ASSERT_TRUE(mNet.Get(server.Url("/q?a=1").c_str(), &record.mReply, &listener));
    mNet.Refresh(0.01f);
    RefreshUntilCalled(listener);
    EXPECT_EQ(listener.mCalls, 1);
    EXPECT_EQ(listener.mThread, std::this_thread::get_id());
    EXPECT_EQ(listener.mText, "+ok\n");
    EXPECT_EQ(record.Text(), "+ok\n");
    // The delivery must not repeat in later frames.
    for (int i = 0; i < 5; ++i)
    {
        mNet.Refresh(0.01f);
    }
    EXPECT_EQ(listener.mCalls, 1);
    const std::string request = server.Request();
    // rfind from position 0 can only match at the very start, so this reads as "begins with".
    EXPECT_EQ(request.rfind("GET /q?a=1 HTTP/1.1\r\n", 0), 0u) << request;
    // The line breaks on both sides pin the whole header line, so nothing may be added before or
    // after the agent.
    EXPECT_NE(request.find("\r\nUser-Agent: Kestrova (Sep 22 2006@21:56:59)(000001,1.0) 01(win)\r\n"),
              std::string::npos)
        << request;
}

TEST_F(znNetTest, AServerOfSeveralConnectionsAnswersEachOnTheSamePortAndKeepsEveryRequest)
{
    ScriptedServer server(ScriptedServer::Act::Reply, ScriptedServer::Ok("+ok\n"), 2);
    for (const char* path : {"/score?n=1", "/score?n=2"})
    {
        ReplyRecord record(64);
        RecordingListener listener;
        // The module takes the next Get once Refresh has seen the last worker end.
        bool taken = false;
        // At most 1000 rounds of 10 ms, about 10 seconds. The same record and listener can be
        // offered again because a refused Get does not touch them.
        for (int i = 0; i < 1000 && !taken; i++)
        {
            mNet.Refresh(0.01f);
            taken = mNet.Get(server.Url(path).c_str(), &record.mReply, &listener);
            std::this_thread::sleep_for(std::chrono::milliseconds(taken ? 0 : 10));
        }
        ASSERT_TRUE(taken) << path;
        RefreshUntilCalled(listener);
        EXPECT_EQ(listener.mText, "+ok\n") << path;
    }
    const std::vector<std::string> requests = server.Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].rfind("GET /score?n=1 HTTP/1.1\r\n", 0), 0u) << requests[0];
    EXPECT_EQ(requests[1].rfind("GET /score?n=2 HTTP/1.1\r\n", 0), 0u) << requests[1];
    // Request gives the latest one, here the second.
    EXPECT_EQ(server.Request(), requests[1]);
}

TEST_F(znNetTest, EachQueryAndReplyIsTracedWithTheReplysLengthAndFirstLine)
{
    // Set up before the first Get so that no line is missed.
    TraceFile trace;
    // 15 bytes in all: 8 for "+Kim Lee", 2 for its line break, 4 digits and the last newline. The
    // trace shows the first line without its carriage return.
    ScriptedServer twoLines(ScriptedServer::Act::Reply, ScriptedServer::Ok("+Kim Lee\r\n1234\n"));
    ScriptedServer empty(ScriptedServer::Act::Reply, ScriptedServer::Ok("\nlater"));
    const std::string urls[] = {twoLines.Url("/q?name=Kim%20Lee"), empty.Url(), RefusedUrl()};
    for (const std::string& url : urls)
    {
        ReplyRecord record(1023);
        RecordingListener listener;
        // Sent without retries: the test counts on the module being free once the reply before has
        // been delivered.
        ASSERT_TRUE(mNet.Get(url.c_str(), &record.mReply, &listener));
        RefreshUntilCalled(listener);
    }
    // An empty first line and a failed request both end after the number; the lengths 6 and 0 tell
    // them apart.
    EXPECT_EQ(trace.Lines(), (std::vector<std::string>{
                                 "net query " + urls[0],
                                 "net reply 15 +Kim Lee",
                                 "net query " + urls[1],
                                 "net reply 6",
                                 "net query " + urls[2],
                                 "net reply 0",
                             }));
}

TEST_F(znNetTest, ASecondGetIsRefusedAndChangesNothing)
{
    ScriptedServer server(ScriptedServer::Act::Reply, ScriptedServer::Ok("first"));
    ReplyRecord first(64);
    ReplyRecord second(64);
    RecordingListener firstListener;
    RecordingListener secondListener;
    ASSERT_TRUE(mNet.Get(server.Url().c_str(), &first.mReply, &firstListener));
    // No Refresh has run since the first Get, so the module still counts as busy however fast the
    // worker was. The server takes one connection, which belongs to the first request.
    EXPECT_FALSE(mNet.Get(server.Url().c_str(), &second.mReply, &secondListener));
    RefreshUntilCalled(firstListener);
    EXPECT_EQ(firstListener.mText, "first");
    EXPECT_EQ(secondListener.mCalls, 0);
    // Not even a terminator was written at the front.
    EXPECT_EQ(second.Text(), std::string(64, '#'));
}

TEST_F(znNetTest, AReplyLongerThanTheRecordKeepsItsStart)
{
    const std::string body = "0123456789abcdefghijklmnopqrstuvwxyzABCD";
    ScriptedServer server(ScriptedServer::Act::Reply, ScriptedServer::Ok(body));
    ReplyRecord record(16);
    RecordingListener listener;
    ASSERT_TRUE(mNet.Get(server.Url().c_str(), &record.mReply, &listener));
    RefreshUntilCalled(listener);
    // The body has 40 characters, and "0123456789abcdef" is what a capacity of 16 keeps.
    EXPECT_EQ(listener.mText, body.substr(0, 16));
}

TEST_F(znNetTest, FailuresGiveAnEmptyReply)
{
    ScriptedServer stall(ScriptedServer::Act::Stall);
    struct Case
    {
        const char* name;
        std::string url;
        long timeoutMs;
    };
    const Case cases[] = {
        {"refused port", RefusedUrl(), znNet::DEFAULT_TIMEOUT_MS},
        {"stalled server, 1 s time-out", stall.Url(), 1000},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        mNet.mTimeoutMs = c.timeoutMs;
        ReplyRecord record(32);
        RecordingListener listener;
        ASSERT_TRUE(mNet.Get(c.url.c_str(), &record.mReply, &listener));
        // The wait of 6 s is shorter than the default time-out of 8 s, so the stalled case passes
        // only if its own 1 s is used.
        RefreshUntilCalled(listener, 6.0);
        EXPECT_EQ(listener.mCalls, 1);
        // The record was full of '#', so an empty text means that the failure wrote it. The
        // listener hears of a failure just as it does of a reply.
        EXPECT_EQ(listener.mText, "");
    }
}

TEST_F(znNetTest, AUrlOf1024CharactersIsRefused)
{
    std::string url = RefusedUrl() + "?";
    // Fills up to 1023 characters, the longest that is taken. One more is tried first, and as that
    // is refused the module is still free for the second Get.
    url.append(1023 - url.size(), 'a');
    ReplyRecord record(8);
    RecordingListener listener;
    EXPECT_FALSE(mNet.Get((url + "a").c_str(), &record.mReply, &listener));
    ASSERT_TRUE(mNet.Get(url.c_str(), &record.mReply, &listener));
    RefreshUntilCalled(listener);
    EXPECT_EQ(listener.mCalls, 1);
}

TEST_F(znNetTest, ACancelledListenerIsNeverCalledAndGetWaitsForTheWorker)
{
    ScriptedServer server(ScriptedServer::Act::Stall);
    ReplyRecord record(32);
    auto listener = std::make_unique<RecordingListener>();
    ASSERT_TRUE(mNet.Get(server.Url().c_str(), &record.mReply, listener.get()));
    mNet.Cancel(listener.get());
    // Freed at once, so a late call to it would touch dead memory and show in a sanitizer build.
    listener.reset();
    // Cancel does not wait for the worker: the module stays busy until Refresh has seen it end.
    EXPECT_FALSE(mNet.Get(server.Url().c_str(), &record.mReply, nullptr));
    // Well inside the 8 s time-out: the cancel stopped the worker.
    EXPECT_TRUE(RefreshUntilFree(RefusedUrl(), 4.0));
    // A cancelled request must not write to its record either.
    EXPECT_EQ(record.Text(), std::string(32, '#'));
}

TEST_F(znNetTest, TermInTheMiddleOfARequestStopsIt)
{
    ScriptedServer server(ScriptedServer::Act::Stall);
    ReplyRecord record(32);
    RecordingListener listener;
    ASSERT_TRUE(mNet.Get(server.Url().c_str(), &record.mReply, &listener));
    // Gives the worker time to get into the request that the server leaves hanging.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const Clock::time_point start = Clock::now();
    // TearDown calls Term once more, so a second call has to be harmless.
    mNet.Term();
    // The worker notices the stop at its next progress call, at most a second apart.
    EXPECT_LT(SecondsSince(start), 2.0);
    // A Refresh after Term must not deliver the broken-off request.
    mNet.Refresh(0.01f);
    EXPECT_EQ(listener.mCalls, 0);
}

TEST(znNetEscapeTest, EscapesWithinTheSizeOrGivesEmpty)
{
    struct Case
    {
        const char* text;
        int size;
        const char* expected;
    };
    // The size counts the terminator. "a%26b%3Dc" has 9 characters, so 10 is enough and 9 is not;
    // 6 would hold the plain text but not the escaped one. It is all or nothing, never a cut
    // escape.
    const Case cases[] = {
        {"Ann Lee", 49, "Ann%20Lee"},
        {"a&b=c", 6, ""},
        {"a&b=c", 10, "a%26b%3Dc"},
        {"a&b=c", 9, ""},
        {"", 1, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        char out[64];
        // With no zero byte in the buffer beforehand, the terminator has to come from Escape, also
        // when the result is empty.
        std::memset(out, '#', sizeof(out));
        znNet::Escape(c.text, out, c.size);
        EXPECT_STREQ(out, c.expected);
    }
}

} // namespace
