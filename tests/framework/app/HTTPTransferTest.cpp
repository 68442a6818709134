/*
 * Runs real transfers against a small scripted server on the local machine and checks the result
 * code and content they end with. Most tests send a request, wait for the transfer to end and only
 * then read the result. The abort and reset tests use a server that never answers, and first make
 * sure the request has reached it, so they interrupt a transfer that is truly under way. Splitting
 * a URL is tested through the prepare step alone, without a server.
 */
#include "framework/app/HTTPTransfer.h"

#include <chrono>
#include <gtest/gtest.h>
#include <string>
#include <thread>

#include "tests/engine/net/ScriptedServer.h"

namespace
{

using Tern::HTTPTransfer;

// The text is complete as it stands; the transfer must send it unchanged, and a later test
// compares it with what the server received.
std::string Get(const std::string& path)
{
    return "GET " + path + " HTTP/1.0\r\nHost: 127.0.0.1\r\n\r\n";
}

// Gives no protocol, so these requests also rely on the transfer accepting a bare host, port and
// path.
std::string HostOf(const ScriptedServer& server, const std::string& path)
{
    return "127.0.0.1:" + std::to_string(server.Port()) + path;
}

// Returns once the server holds the request, or as much of it as it reads,
// so the transfer waits for a reply that does not come.
void StartAgainstSilentServer(ScriptedServer& server, HTTPTransfer& transfer,
                              const std::string& request = Get("/"))
{
    transfer.SendRequestString(HostOf(server, "/"), request);
    // Without this wait an abort could come while the transfer is still connecting, and the test
    // would not reach the state it is about.
    while (server.Request().empty())
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

TEST(HTTPTransfer, SplitsTheUrlIntoProtocolHostPortAndPath)
{
    struct Case
    {
        const char* url;
        const char* protocol;
        const char* host;
        int32_t port;
        const char* path;
    };
    // A missing port becomes 80 and a missing path becomes "/". A missing protocol stays empty and
    // is not filled in as "http". The query remains part of the path.
    const Case cases[] = {
        {"localhost:8080/a/b", "", "localhost", 8080, "/a/b"},
        {"example", "", "example", 80, "/"},
        {"http://reports.test:81/up?x=1", "http", "reports.test", 81, "/up?x=1"},
        {"http://reports.test", "http", "reports.test", 80, "/"},
    };
    for (const Case& c : cases)
    {
        HTTPTransfer transfer;
        // Read before the prepare step, which gives the transfer a new id.
        const int32_t firstId = transfer.GetTransferId();
        transfer.PrepareTransfer(c.url);
        EXPECT_EQ(transfer.GetProtocol(), c.protocol) << c.url;
        EXPECT_EQ(transfer.GetHost(), c.host) << c.url;
        EXPECT_EQ(transfer.GetPort(), c.port) << c.url;
        EXPECT_EQ(transfer.GetPath(), c.path) << c.url;
        // The prepare step alone already sets the running state; no request text has been given
        // yet.
        EXPECT_EQ(transfer.GetResultCode(), HTTPTransfer::RESULT_RUNNING) << c.url;
        EXPECT_NE(transfer.GetTransferId(), firstId) << c.url;
    }
}

TEST(HTTPTransfer, TheReplyGivesTheResultAndTheBody)
{
    struct Case
    {
        const char* name;
        std::string reply;
        int32_t result;
        const char* content;
    };
    // A 404 and a reply cut short still hand over the body that arrived, so content alone does not
    // show success.
    const Case cases[] = {
        {"ok", ScriptedServer::Ok("hello"), HTTPTransfer::RESULT_DONE, "hello"},
        {"not found", "HTTP/1.1 404 Not Found\r\nContent-Length: 3\r\n\r\nno!",
         HTTPTransfer::RESULT_NOT_FOUND, "no!"},
        {"server error", "HTTP/1.1 500 Oops\r\nContent-Length: 0\r\n\r\n", HTTPTransfer::RESULT_BAD_REPLY,
         ""},
        {"chunked",
         "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n4\r\nabcd\r\n2;x=1\r\nef\r\n0\r\n\r\n",
         HTTPTransfer::RESULT_DONE, "abcdef"},
        {"short", "HTTP/1.0 200 OK\r\nContent-Length: 10\r\n\r\nabc", HTTPTransfer::RESULT_BAD_REPLY, "abc"},
        {"to the close", "HTTP/1.0 200 OK\r\n\r\nrest", HTTPTransfer::RESULT_DONE, "rest"},
    };
    for (const Case& c : cases)
    {
        // Declared before the transfer and so destroyed after it: the server is there for as long
        // as the transfer may use it.
        ScriptedServer server(ScriptedServer::Act::Reply, c.reply);
        HTTPTransfer transfer;
        transfer.SendRequestString(HostOf(server, "/r"), Get("/r"));
        transfer.WaitFor();
        EXPECT_EQ(transfer.GetResultCode(), c.result) << c.name;
        EXPECT_EQ(transfer.GetContent(), c.content) << c.name;
        EXPECT_EQ(server.Request(), Get("/r")) << c.name;
    }
}

TEST(HTTPTransfer, AMebibytePostArrivesWhole)
{
    std::string body(1 << 20, '\0');
    for (size_t i = 0; i < body.size(); ++i)
    {
        // The second term shifts the pattern every 251 bytes, so lost or repeated blocks show.
        // Byte 256 is (1792 + 1) & 0xFF = 1, where 256 * 7 alone would give 0 again, the same as
        // byte 0. Zero bytes occur too, so the body cannot be handled as a C string.
        body[i] = static_cast<char>((i * 7 + i / 251) & 0xFF);
    }
    const std::string request =
        "POST /up HTTP/1.0\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
    ScriptedServer server(ScriptedServer::Act::Reply, ScriptedServer::Ok("thanks"));
    HTTPTransfer transfer;
    transfer.SendRequestString(HostOf(server, "/up"), request);
    transfer.WaitFor();
    EXPECT_EQ(transfer.GetResultCode(), HTTPTransfer::RESULT_DONE);
    EXPECT_EQ(transfer.GetContent(), "thanks");
    // Compared as a condition so that a failure prints the two sizes and not a mebibyte of bytes.
    EXPECT_TRUE(server.Request() == request) << server.Request().size() << " of " << request.size();
}

TEST(HTTPTransfer, AClosedPortFailsTheConnection)
{
    HTTPTransfer transfer;
    transfer.SendRequestString("127.0.0.1:" + std::to_string(ScriptedServer::RefusedPort()), Get("/"));
    transfer.WaitFor();
    EXPECT_EQ(transfer.GetResultCode(), HTTPTransfer::RESULT_CONNECT_FAILED);
}

TEST(HTTPTransfer, AnAbortEndsTheWaitForASilentServer)
{
    ScriptedServer server(ScriptedServer::Act::Stall);
    HTTPTransfer transfer;
    StartAgainstSilentServer(server, transfer);
    EXPECT_EQ(transfer.GetResultCode(), HTTPTransfer::RESULT_RUNNING);
    // True reports that there was a running transfer to abort. The final result is read after the
    // wait below.
    EXPECT_TRUE(transfer.Abort());
    transfer.WaitFor();
    EXPECT_EQ(transfer.GetResultCode(), HTTPTransfer::RESULT_ABORTED);
}

// The server takes the head and one byte, then reads no more: the rest
// waits for room in the connection until the abort.
TEST(HTTPTransfer, AnAbortEndsASendTheServerDoesNotRead)
{
    // 32 MiB is meant to be more than the connection can buffer, so the send is still blocked when
    // the abort comes.
    const std::string request = "POST / HTTP/1.0\r\nContent-Length: 1\r\n\r\n" + std::string(32 << 20, 'x');
    ScriptedServer server(ScriptedServer::Act::Stall);
    HTTPTransfer transfer;
    StartAgainstSilentServer(server, transfer, request);
    EXPECT_EQ(transfer.GetResultCode(), HTTPTransfer::RESULT_RUNNING);
    transfer.Abort();
    transfer.WaitFor();
    EXPECT_EQ(transfer.GetResultCode(), HTTPTransfer::RESULT_ABORTED);
}

TEST(HTTPTransfer, ResetOfARunningTransferReturnsIdle)
{
    ScriptedServer server(ScriptedServer::Act::Stall);
    HTTPTransfer transfer;
    StartAgainstSilentServer(server, transfer);
    const int32_t id = transfer.GetTransferId();
    // No wait follows: the reset itself has to end the running request and leave the object idle,
    // with a new id and no content.
    transfer.Reset();
    EXPECT_EQ(transfer.GetResultCode(), HTTPTransfer::RESULT_IDLE);
    EXPECT_NE(transfer.GetTransferId(), id);
    EXPECT_EQ(transfer.GetContent(), "");

    // The same object serves the next request.
    ScriptedServer next(ScriptedServer::Act::Reply, ScriptedServer::Ok("again"));
    // Shows that the earlier stop does not carry over and end this request as well.
    transfer.SendRequestString(HostOf(next, "/"), Get("/"));
    transfer.WaitFor();
    EXPECT_EQ(transfer.GetContent(), "again");
}

} // namespace
