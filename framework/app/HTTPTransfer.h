#pragma once
// One HTTP/1.x request on a thread of its own. The caller builds the whole
// request text, which goes out byte for byte; the reply's body is collected
// while the caller polls the result code. A recorded demo keeps the results,
// and its playback hands them back without opening a connection.

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

namespace Tern
{

class HTTPTransfer
{
public:
    enum Result : int32_t
    {
        RESULT_DONE = 0,
        RESULT_IDLE = 1,
        RESULT_RUNNING = 2,
        RESULT_NOT_FOUND = 3,
        RESULT_BAD_REPLY = 4,
        RESULT_ABORTED = 5,
        RESULT_SOCKET_FAILED = 6,
        RESULT_NOT_RESOLVED = 7,
        RESULT_CONNECT_FAILED = 8,
        RESULT_SEND_FAILED = 9
    };

    HTTPTransfer();
    virtual ~HTTPTransfer();
    HTTPTransfer(const HTTPTransfer&) = delete;
    HTTPTransfer& operator=(const HTTPTransfer&) = delete;

    // Aborts and waits for a running transfer, then forgets everything.
    void Reset();
    // Splits "[protocol://]host[:port][/path]"; the result becomes running.
    void PrepareTransfer(const std::string& url);
    void StartThread();
    // The request text is sent unchanged to the URL's host and port.
    void SendRequestString(const std::string& url, const std::string& request);
    bool Abort();
    // Writes a changed result to a recorded demo, or takes it from one being
    // played back.
    void UpdateStatus();
    // Returns once the transfer's thread has ended.
    void WaitFor();
    int32_t GetResultCode();

    // The reply's body: whole after RESULT_DONE, what arrived after a failure.
    std::string GetContent() const;
    int32_t GetTransferId() const { return mTransferId; }
    // Ids count up from here, process-wide; a played-back run matches the
    // recorded one because both count from the start.
    static void SetNextTransferId(int32_t id);
    const std::string& GetURL() const { return mURL; }
    const std::string& GetProtocol() const { return mProtocol; }
    const std::string& GetHost() const { return mHost; }
    int32_t GetPort() const { return mPort; }
    const std::string& GetPath() const { return mPath; }

private:
    void TransferBody();
    int32_t Exchange();
    void SetContent(const std::string& content);
    void JoinThread();

    int32_t mTransferId;
    std::string mRequest;
    std::string mURL;
    std::string mProtocol;
    std::string mHost;
    int32_t mPort;
    std::string mPath;

    mutable std::mutex mContentLock;
    std::string mContent;

    bool mStarted;
    std::atomic<bool> mThreadRunning;
    std::atomic<bool> mAborted;
    std::atomic<int32_t> mResult;
    int32_t mLastReportedResult;
    std::thread mThread;
};

} // namespace Tern
