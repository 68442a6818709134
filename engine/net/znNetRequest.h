#pragma once
// One GET on a worker thread of its own. The worker writes only into this
// object's buffer; the owner reads it after Join.

#include <atomic>
#include <string>
#include <thread>

#include "engine/net/znNetBuffer.h"

class znNetRequest
{
public:
    static constexpr int URL_SIZE = 1024;

    znNetRequest() = default;
    ~znNetRequest();
    znNetRequest(const znNetRequest&) = delete;
    znNetRequest& operator=(const znNetRequest&) = delete;

    // False while a worker exists (until Join), for a URL of URL_SIZE or
    // more characters, or when the thread cannot start.
    bool Start(const char* url, const char* userAgent, int capacity, long timeoutMs);
    // Asks a running worker to give up; it still needs a Join.
    void Stop() { mStop = true; }
    // Waits for the worker, if any; afterwards the request is idle.
    void Join();

    bool HasWorker() const { return mThread.joinable(); }
    bool IsDone() const { return mDone.load(); }
    const znNetBuffer& GetReply() const { return mBuffer; }

private:
    void Work();

    char mUrl[URL_SIZE] = {};
    std::string mUserAgent;
    long mTimeoutMs = 0;
    znNetBuffer mBuffer;
    std::thread mThread;
    std::atomic<bool> mDone{false};
    std::atomic<bool> mStop{false};
};
