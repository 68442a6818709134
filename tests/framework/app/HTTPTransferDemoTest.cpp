// The HTTP transfer's results in a demo: a recorded run's results come back
// in a played-back run, to the transfer of the same id, with no connection.

#include <chrono>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>

#include "framework/app/HTTPTransfer.h"
#include "framework/app/TernAppBase.h"
#include "tests/engine/net/ScriptedServer.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"

namespace
{

using Tern::HTTPTransfer;

const int32_t kFirstId = 100;
const char kRequest[] = "GET / HTTP/1.0\r\n\r\n";

std::string HostOf(int port)
{
    return "127.0.0.1:" + std::to_string(port);
}

// Every result a caller sees while polling until the end, each change once.
std::vector<int32_t> PollToTheEnd(HTTPTransfer& transfer)
{
    std::vector<int32_t> seen;
    for (int poll = 0; poll < 10000; ++poll)
    {
        const int32_t result = transfer.GetResultCode();
        if (seen.empty() || seen.back() != result)
        {
            seen.push_back(result);
        }
        if (result != HTTPTransfer::RESULT_RUNNING)
        {
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return seen;
}

struct TwoRequests
{
    std::vector<int32_t> first;
    std::string firstContent;
    std::vector<int32_t> second;
};

// Two requests on one transfer, at updates 3 and 5: the first to the port
// given, the second to a closed one.
TwoRequests Requests(Tern::TernAppBase& app, int port)
{
    TwoRequests run;
    HTTPTransfer::SetNextTransferId(kFirstId);
    HTTPTransfer transfer;
    app.mUpdateCount = 3;
    transfer.SendRequestString(HostOf(port), kRequest);
    run.first = PollToTheEnd(transfer);
    run.firstContent = transfer.GetContent();
    app.mUpdateCount = 5;
    transfer.SendRequestString(HostOf(ScriptedServer::RefusedPort()), kRequest);
    run.second = PollToTheEnd(transfer);
    return run;
}

TEST(HTTPTransferDemo, RecordedResultsReplayWithoutAConnection)
{
    TempDir folder;
    ScopedEnv store("KESTROVA_REGISTRY", folder.Str().c_str());
    TwoRequests recorded;
    std::vector<uint8_t> stream;
    {
        ScriptedServer server(ScriptedServer::Act::Reply, ScriptedServer::Ok("recorded body"));
        Tern::TernAppBase recorder;
        recorder.mRecordingDemo = true;
        recorder.mDemoFileName = folder.Str() + "/recorded.dmo";
        recorded = Requests(recorder, server.Port());
        stream.assign(recorder.mDemoBuffer.GetDataPtr(),
                      recorder.mDemoBuffer.GetDataPtr() + recorder.mDemoBuffer.GetDataLen());
    }
    EXPECT_EQ(recorded.first.back(), HTTPTransfer::RESULT_DONE);
    EXPECT_EQ(recorded.firstContent, "recorded body");
    EXPECT_EQ(recorded.second.back(), HTTPTransfer::RESULT_CONNECT_FAILED);

    ScriptedServer live(ScriptedServer::Act::Reply, ScriptedServer::Ok("live body"));
    Tern::TernAppBase player;
    player.mPlayingDemo = true;
    player.mDemoBuffer.SetData(stream.data(), static_cast<int>(stream.size()));
    // A transfer of another id finds nothing of its own and leaves the record.
    HTTPTransfer other;
    player.mUpdateCount = 3;
    EXPECT_EQ(other.GetResultCode(), HTTPTransfer::RESULT_IDLE);

    const TwoRequests played = Requests(player, live.Port());
    EXPECT_EQ(played.first, recorded.first);
    EXPECT_EQ(played.firstContent, "recorded body");
    EXPECT_EQ(played.second, recorded.second);
    EXPECT_TRUE(live.Requests().empty());
    EXPECT_TRUE(player.IsReplayingDemo());
}

} // namespace
