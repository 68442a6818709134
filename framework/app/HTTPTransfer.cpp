/*
 * Runs one request on a worker thread and lets the caller follow it through atomics and a locked
 * string. SendRequestString resets the object, splits the URL, stores the request and starts the
 * thread, where Exchange connects, sends and feeds what it receives to the parser. The worker
 * reads the host, port and request without a lock, so they may change only while no thread runs,
 * which Reset sees to. On the caller's side UpdateStatus ties the result to a demo, being recorded
 * or played back.
 */
#include "framework/app/HTTPTransfer.h"

#include <chrono>
#include <cstdlib>

#include "framework/app/HTTPReplyParser.h"
#include "framework/app/TernAppBase.h"
#include "platform/crash/CrashHandler.h"
#include "platform/net/TcpConnection.h"

namespace Tern
{

namespace
{

std::atomic<int32_t> gNextTransferId{1};

int32_t NewTransferId()
{
    return gNextTransferId.fetch_add(1);
}

struct StatusResult
{
    TcpConnection::Status status;
    int32_t result;
};

const StatusResult kStatusResults[] = {
    {TcpConnection::Status::Ok, HTTPTransfer::RESULT_DONE},
    {TcpConnection::Status::NotResolved, HTTPTransfer::RESULT_NOT_RESOLVED},
    {TcpConnection::Status::ConnectFailed, HTTPTransfer::RESULT_CONNECT_FAILED},
    {TcpConnection::Status::SendFailed, HTTPTransfer::RESULT_SEND_FAILED},
    {TcpConnection::Status::SocketFailed, HTTPTransfer::RESULT_SOCKET_FAILED},
    {TcpConnection::Status::Stopped, HTTPTransfer::RESULT_ABORTED},
};

int32_t ResultOf(TcpConnection::Status status)
{
    for (const StatusResult& entry : kStatusResults)
    {
        if (entry.status == status)
        {
            return entry.result;
        }
    }
    // A status without an entry in the table counts as a socket failure.
    return HTTPTransfer::RESULT_SOCKET_FAILED;
}

const std::chrono::milliseconds kWaitSliceMs(20);
const int kDefaultPort = 80;
const size_t kReceiveChunk = 4096;

} // namespace

void HTTPTransfer::SetNextTransferId(int32_t id)
{
    gNextTransferId = id;
}

HTTPTransfer::HTTPTransfer()
    : mTransferId(NewTransferId()), mPort(kDefaultPort), mStarted(false), mThreadRunning(false),
      mAborted(false), mResult(RESULT_IDLE), mLastReportedResult(RESULT_IDLE)
{
}

HTTPTransfer::~HTTPTransfer()
{
    // The flag goes up first so the wait can be short. The wait itself is needed because the
    // worker uses this object's members, and destroying a joinable std::thread ends the process.
    Abort();
    JoinThread();
}

void HTTPTransfer::JoinThread()
{
    while (mThreadRunning)
    {
        std::this_thread::sleep_for(kWaitSliceMs);
    }
    // A thread whose function has returned is still joinable, and assigning a new one over it
    // would terminate the process.
    if (mThread.joinable())
    {
        mThread.join();
    }
}

void HTTPTransfer::Reset()
{
    if (mThreadRunning)
    {
        Abort();
        // WaitFor also runs UpdateStatus, so a demo being recorded gets the aborted result under
        // the old id, before id and result are replaced below.
        WaitFor();
    }
    JoinThread();
    mStarted = false;
    mResult = RESULT_IDLE;
    mLastReportedResult = RESULT_IDLE;
    mTransferId = NewTransferId();
    SetContent(std::string());
    mURL.clear();
    mRequest.clear();
    mPath.clear();
    // Lowered only after the join; earlier, a running worker could miss the abort.
    mAborted = false;
}

void HTTPTransfer::PrepareTransfer(const std::string& url)
{
    Reset();
    // This is a second id after the one drawn in Reset: counting from 1, the first object is made
    // with 1 and sends its first request as 3. Demo results are looked up by id, so a different
    // number of draws would no longer match recordings.
    mTransferId = NewTransferId();
    mURL = url;
    mAborted = false;
    mResult = RESULT_RUNNING;
    SetContent(std::string());
    mPort = kDefaultPort;
    mProtocol.clear();
    std::string rest = url;
    const size_t slashes = url.find("//");
    if (slashes != std::string::npos)
    {
        mProtocol = url.substr(0, slashes == 0 ? 0 : slashes - 1);
        rest = url.substr(slashes + 2);
    }
    const size_t slash = rest.find('/');
    mHost = rest.substr(0, slash);
    mPath = slash == std::string::npos ? "/" : rest.substr(slash);
    const size_t colon = mHost.find(':');
    if (colon != std::string::npos)
    {
        mPort = static_cast<int32_t>(std::atoi(mHost.c_str() + colon + 1));
        mHost.erase(colon);
    }
}

// During playback the result comes from the demo.
void HTTPTransfer::StartThread()
{
    mStarted = true;
    if (gAppBase != nullptr && gAppBase->IsReplayingDemo())
    {
        return;
    }
    JoinThread();
    // Raised before the thread exists: set afterwards, it could overwrite the worker's false, and
    // JoinThread would wait for ever.
    mThreadRunning = true;
    mThread = std::thread(&HTTPTransfer::TransferBody, this);
}

void HTTPTransfer::SendRequestString(const std::string& url, const std::string& request)
{
    PrepareTransfer(url);
    // Stored after PrepareTransfer, whose Reset clears it, and before the thread that reads it
    // starts.
    mRequest = request;
    StartThread();
}

bool HTTPTransfer::Abort()
{
    // Only raises the flag; the result changes when the worker reaches its end in TransferBody.
    mAborted = true;
    return true;
}

void HTTPTransfer::UpdateStatus()
{
    if (gAppBase == nullptr)
    {
        return;
    }
    int32_t result = 0;
    std::string content;
    if (gAppBase->ReplayTransferResult(mTransferId, &result, &content))
    {
        SetContent(content);
        mResult = result;
        mLastReportedResult = result;
        return;
    }
    // Read once, so the value compared, recorded and remembered is the same even if the worker
    // finishes meanwhile.
    const int32_t now = mResult;
    if (gAppBase->mRecordingDemo && now != mLastReportedResult)
    {
        gAppBase->RecordTransferResult(mTransferId, now, GetContent());
        mLastReportedResult = now;
    }
}

void HTTPTransfer::WaitFor()
{
    while (mThreadRunning)
    {
        UpdateStatus();
        std::this_thread::sleep_for(kWaitSliceMs);
    }
    // Picks up a result stored between the last poll and the end of the thread.
    UpdateStatus();
}

int32_t HTTPTransfer::GetResultCode()
{
    UpdateStatus();
    return mResult;
}

std::string HTTPTransfer::GetContent() const
{
    std::lock_guard<std::mutex> hold(mContentLock);
    return mContent;
}

void HTTPTransfer::SetContent(const std::string& content)
{
    std::lock_guard<std::mutex> hold(mContentLock);
    mContent = content;
}

// The content is in place before the result says so.
void HTTPTransfer::TransferBody()
{
    Platform::CrashHandler::PrepareThread();
    const int32_t result = Exchange();
    // An abort raised by now wins even over an exchange that succeeded.
    mResult = mAborted ? RESULT_ABORTED : result;
    // Last, because WaitFor and JoinThread take it as the sign that the result is stored.
    mThreadRunning = false;
}

int32_t HTTPTransfer::Exchange()
{
    TcpConnection connection(&mAborted);
    TcpConnection::Status status = connection.Connect(mHost, mPort);
    if (status == TcpConnection::Status::Ok)
    {
        status = connection.Send(mRequest.data(), mRequest.size());
    }
    if (status != TcpConnection::Status::Ok)
    {
        return ResultOf(status);
    }
    HTTPReplyParser reply;
    char chunk[kReceiveChunk];
    size_t got = 0;
    while (!reply.IsComplete())
    {
        status = connection.Receive(chunk, sizeof(chunk), &got);
        // No bytes with an Ok status is the close by the other side; GetResult then decides
        // whether the reply was whole.
        if (status != TcpConnection::Status::Ok || got == 0)
        {
            break;
        }
        reply.Feed(chunk, got);
    }
    SetContent(reply.GetBody());
    // A connection failure outranks the parser's verdict, though the body received so far is kept.
    return status == TcpConnection::Status::Ok ? reply.GetResult() : ResultOf(status);
}

} // namespace Tern
