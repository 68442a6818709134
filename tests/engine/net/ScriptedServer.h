#pragma once
// An HTTP server on 127.0.0.1 for the net tests: for each of its connections
// in turn it reads the request head and the body it announces, then answers
// with its script's bytes and closes, or stalls until it is destroyed.

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

class ScriptedServer
{
public:
    enum class Act
    {
        Reply,
        Stall
    };

    // reply: the whole response, status line included; the same for each
    // connection.
    ScriptedServer(Act act, std::string reply = "", int connections = 1);
    ~ScriptedServer();
    ScriptedServer(const ScriptedServer&) = delete;
    ScriptedServer& operator=(const ScriptedServer&) = delete;

    // Requests whose path starts with the prefix get this whole response
    // instead.
    void ReplyTo(const std::string& pathPrefix, std::string reply);

    int Port() const { return mPort; }
    std::string Url(const std::string& path = "/") const;
    // The request as received, head and body, once it is complete; empty
    // before.
    std::string Request();
    // Every request received so far, in order.
    std::vector<std::string> Requests();
    // Every connection was answered.
    bool IsDone() const { return mDone; }

    // A port with nothing listening on it.
    static int RefusedPort();
    // The "HTTP/1.0 200 OK" answer around body.
    static std::string Ok(const std::string& body);

private:
    void Serve();
    void ServeOne();
    std::string ReadHead(int client);
    std::string ReplyFor(const std::string& head);
    void StallUntilStopped();

    Act mAct;
    std::string mReply;
    int mConnections;
    int mListener = -1;
    int mPort = 0;
    std::atomic<bool> mStop{false};
    std::atomic<bool> mDone{false};
    std::mutex mLock;
    std::vector<std::string> mRequests;
    std::vector<std::pair<std::string, std::string>> mPathReplies;
    std::thread mThread;
};
