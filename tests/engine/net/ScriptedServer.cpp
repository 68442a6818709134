/*
 * Runs the scripted server on a thread of its own, one connection after another. The constructor
 * binds and listens before it starts the thread, so a client can connect as soon as the object
 * exists. The waits are cut into 20 ms slices that look at mStop, which lets the destructor join
 * the thread soon after setting it. Requests and per-path replies are shared with the test's
 * thread and guarded by mLock.
 */
#include "tests/engine/net/ScriptedServer.h"

#include <arpa/inet.h>
#include <cctype>
#include <cstdlib>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace
{

const int kPollMs = 20;

int BindLoopback(int* port)
{
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    socklen_t length = sizeof(address);
    // The port was left 0, so the system picked a free one; this reads back which.
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    *port = ntohs(address.sin_port);
    return fd;
}

// Also true when the peer has closed or failed; the recv that follows then returns 0 or less.
bool Readable(int fd)
{
    pollfd entry = {fd, POLLIN, 0};
    return poll(&entry, 1, kPollMs) > 0;
}

// The head's Content-Length, 0 without one.
size_t BodyLength(const std::string& head)
{
    std::string lowered = head;
    for (char& c : lowered)
    {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    const size_t field = lowered.find("\r\ncontent-length:");
    // Found in the lowered copy, read from the original, as both have the same length. 17 is the
    // length of the searched text, and strtoul skips the space after the colon.
    return field == std::string::npos ? 0 : std::strtoul(head.c_str() + field + 17, nullptr, 10);
}

// The size of the whole request once its head is in, else 0.
size_t RequestSize(const std::string& received)
{
    const size_t end = received.find("\r\n\r\n");
    // Keeps the line break after the last field and adds 4 for the blank-line mark. For "GET /
    // HTTP/1.1" with "Content-Length: 5", end is 33 and the size 33 + 4 + 5 = 42.
    return end == std::string::npos ? 0 : end + 4 + BodyLength(received.substr(0, end + 2));
}

} // namespace

ScriptedServer::ScriptedServer(Act act, std::string reply, int connections)
    : mAct(act), mReply(std::move(reply)), mConnections(connections)
{
    mListener = BindLoopback(&mPort);
    listen(mListener, 4);
    mThread = std::thread(&ScriptedServer::Serve, this);
}

ScriptedServer::~ScriptedServer()
{
    mStop = true;
    // The thread uses mListener until it ends, so the join must come before the close.
    mThread.join();
    close(mListener);
}

std::string ScriptedServer::Url(const std::string& path) const
{
    return "http://127.0.0.1:" + std::to_string(mPort) + path;
}

std::string ScriptedServer::Request()
{
    std::lock_guard<std::mutex> hold(mLock);
    return mRequests.empty() ? std::string() : mRequests.back();
}

std::vector<std::string> ScriptedServer::Requests()
{
    std::lock_guard<std::mutex> hold(mLock);
    return mRequests;
}

int ScriptedServer::RefusedPort()
{
    int port = 0;
    // Closed without ever listening, so a connection to this port is refused as long as nobody
    // else takes it.
    close(BindLoopback(&port));
    return port;
}

std::string ScriptedServer::Ok(const std::string& body)
{
    return "HTTP/1.0 200 OK\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

void ScriptedServer::Serve()
{
    for (int i = 0; i < mConnections && !mStop; i++)
    {
        ServeOne();
    }
    mDone = true;
}

void ScriptedServer::ServeOne()
{
    while (!mStop && !Readable(mListener))
    {
    }
    if (mStop)
    {
        return;
    }
    const int client = accept(mListener, nullptr, nullptr);
    // The request is stored before the answer goes out, so a test that has its reply also finds
    // the request in Requests().
    const std::string head = ReadHead(client);
    if (mAct == Act::Reply)
    {
        const std::string reply = ReplyFor(head);
        // MSG_NOSIGNAL turns a client that has already gone into an error return; otherwise
        // SIGPIPE would end the test program.
        send(client, reply.data(), reply.size(), MSG_NOSIGNAL);
    }
    else
    {
        StallUntilStopped();
    }
    close(client);
}

void ScriptedServer::ReplyTo(const std::string& pathPrefix, std::string reply)
{
    std::lock_guard<std::mutex> hold(mLock);
    mPathReplies.emplace_back(pathPrefix, std::move(reply));
}

std::string ScriptedServer::ReplyFor(const std::string& head)
{
    // Without a space find gives npos, and npos + 1 wraps to 0, which the loop takes as no path.
    // Prefixes are tried in the order they were added, so "/a" added before "/ab" hides it.
    const size_t start = head.find(' ') + 1;
    std::lock_guard<std::mutex> hold(mLock);
    for (const auto& [prefix, reply] : mPathReplies)
    {
        if (start != 0 && head.compare(start, prefix.size(), prefix) == 0)
        {
            return reply;
        }
    }
    return mReply;
}

std::string ScriptedServer::ReadHead(int client)
{
    std::string head;
    char chunk[4096];
    size_t size = 0;
    // size stays 0 until the blank line has arrived and then counts head and body together. A stop
    // or a closed connection ends the loop early, and what came so far is stored.
    while (!mStop && (size == 0 || head.size() < size))
    {
        if (!Readable(client))
        {
            continue;
        }
        const ssize_t got = recv(client, chunk, sizeof(chunk), 0);
        if (got <= 0)
        {
            break;
        }
        head.append(chunk, static_cast<size_t>(got));
        if (size == 0)
        {
            size = RequestSize(head);
        }
    }
    std::lock_guard<std::mutex> hold(mLock);
    mRequests.push_back(head);
    return head;
}

void ScriptedServer::StallUntilStopped()
{
    while (!mStop)
    {
        usleep(kPollMs * 1000);
    }
}
