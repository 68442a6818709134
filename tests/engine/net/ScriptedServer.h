#pragma once
// A one-connection HTTP server on 127.0.0.1 for the net tests: it reads the
// request head, then answers with its script's bytes and closes, or stalls
// until it is destroyed.

#include <atomic>
#include <mutex>
#include <string>
#include <thread>

class ScriptedServer
{
public:
    enum class Act
    {
        Reply,
        Stall
    };

    // reply: the whole response, status line included.
    ScriptedServer(Act act, std::string reply = "");
    ~ScriptedServer();
    ScriptedServer(const ScriptedServer&) = delete;
    ScriptedServer& operator=(const ScriptedServer&) = delete;

    std::string Url(const std::string& path = "/") const;
    // The request head as received, once it is complete; empty before.
    std::string Request();

    // A port with nothing listening on it.
    static int RefusedPort();
    // The "HTTP/1.0 200 OK" answer around body.
    static std::string Ok(const std::string& body);

private:
    void Serve();
    void ReadHead(int client);
    void StallUntilStopped();

    Act mAct;
    std::string mReply;
    int mListener = -1;
    int mPort = 0;
    std::atomic<bool> mStop{false};
    std::mutex mLock;
    std::string mRequest;
    std::thread mThread;
};
