/*
 * Lets a caller exchange raw bytes with a host over a connection that libcurl opens and owns.
 * Connect must return Ok before Send or Receive, which both wait in WaitFor and then try the
 * transfer, waiting again when libcurl reports that it would block. The stop flag reaches the
 * connect phase through libcurl's progress callback and the later phases through polling.
 */
#include "platform/net/TcpConnection.h"

#include <cerrno>
#include <poll.h>

#include "platform/net/CurlLibrary.h"

namespace
{

// A non-zero return makes libcurl abort with CURLE_ABORTED_BY_CALLBACK, which the table below
// turns into Stopped.
int OnProgress(void* stop, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    const auto* flag = static_cast<const std::atomic<bool>*>(stop);
    return flag != nullptr && flag->load() ? 1 : 0;
}

struct ConnectOutcome
{
    CURLcode code;
    TcpConnection::Status status;
};

// Connect failures not named here, time-outs among them, count as refused.
const ConnectOutcome kConnectOutcomes[] = {
    {CURLE_OK, TcpConnection::Status::Ok},
    {CURLE_COULDNT_RESOLVE_HOST, TcpConnection::Status::NotResolved},
    {CURLE_URL_MALFORMAT, TcpConnection::Status::NotResolved},
    {CURLE_ABORTED_BY_CALLBACK, TcpConnection::Status::Stopped},
};

TcpConnection::Status ConnectStatus(CURLcode code)
{
    for (const ConnectOutcome& outcome : kConnectOutcomes)
    {
        if (outcome.code == code)
        {
            return outcome.status;
        }
    }
    return TcpConnection::Status::ConnectFailed;
}

// A literal IPv6 address goes in brackets.
std::string HostForUrl(const std::string& host)
{
    // Host names and IPv4 addresses have no colon and pass unchanged; the brackets keep IPv6
    // colons apart from the one before the port.
    return host.find(':') == std::string::npos ? host : "[" + host + "]";
}

const long kConnectTimeoutMs = 21000;

} // namespace

TcpConnection::TcpConnection(const std::atomic<bool>* stop) : mStop(stop), mCurl(nullptr), mSocket(-1) {}

TcpConnection::~TcpConnection()
{
    if (mCurl != nullptr)
    {
        // A non-null handle means the library loaded, so Get cannot return null here. Clean-up
        // also closes the socket, which is why mSocket is not closed separately.
        CurlLibrary::Get()->easyCleanup(mCurl);
    }
}

bool TcpConnection::Stopped() const
{
    return mStop != nullptr && mStop->load();
}

TcpConnection::Status TcpConnection::Connect(const std::string& host, int port)
{
    // Without the library no socket can be had, as when curl has no handle.
    const CurlLibrary* const lib = CurlLibrary::Get();
    mCurl = lib != nullptr ? lib->easyInit() : nullptr;
    if (mCurl == nullptr)
    {
        return Status::SocketFailed;
    }
    const std::string url = "http://" + HostForUrl(host) + ":" + std::to_string(port) + "/";
    // Signals would reach the whole process; time-outs run without them.
    lib->easySetopt(mCurl, CURLOPT_NOSIGNAL, 1L);
    lib->easySetopt(mCurl, CURLOPT_URL, url.c_str());
    // The perform call stops once connected: no HTTP request is sent, and the handle is then fit
    // for easySend and easyRecv.
    lib->easySetopt(mCurl, CURLOPT_CONNECT_ONLY, 1L);
    // The bytes go straight to the host, never through a proxy.
    lib->easySetopt(mCurl, CURLOPT_PROXY, "");
    lib->easySetopt(mCurl, CURLOPT_CONNECTTIMEOUT_MS, kConnectTimeoutMs);
    // The progress callback is off by default, and without it a raised stop flag would not end the
    // connect.
    lib->easySetopt(mCurl, CURLOPT_NOPROGRESS, 0L);
    lib->easySetopt(mCurl, CURLOPT_XFERINFOFUNCTION, OnProgress);
    lib->easySetopt(mCurl, CURLOPT_XFERINFODATA, mStop);
    const Status status = ConnectStatus(lib->easyPerform(mCurl));
    if (status != Status::Ok)
    {
        return status;
    }
    curl_socket_t socket = CURL_SOCKET_BAD;
    if (lib->easyGetinfo(mCurl, CURLINFO_ACTIVESOCKET, &socket) != CURLE_OK || socket == CURL_SOCKET_BAD)
    {
        return Status::SocketFailed;
    }
    mSocket = socket;
    return Stopped() ? Status::Stopped : Status::Ok;
}

TcpConnection::Status TcpConnection::WaitFor(short direction)
{
    while (!Stopped())
    {
        // With revents starting at 0, an interrupted poll or a time-out falls past the checks
        // below and loops to read the flag again.
        pollfd entry = {mSocket, direction, 0};
        const int ready = poll(&entry, 1, kPollMs);
        if (ready < 0 && errno != EINTR)
        {
            return Status::SocketFailed;
        }
        // poll counts a descriptor that is not open as ready, so this must come before the ready
        // test.
        if ((entry.revents & POLLNVAL) != 0)
        {
            return Status::SocketFailed;
        }
        // An error or a hang-up is for the send or receive to report.
        if (ready > 0)
        {
            return Status::Ok;
        }
    }
    return Status::Stopped;
}

TcpConnection::Status TcpConnection::Send(const char* bytes, size_t length)
{
    size_t done = 0;
    while (done < length)
    {
        const Status ready = WaitFor(POLLOUT);
        if (ready != Status::Ok)
        {
            return ready;
        }
        size_t sent = 0;
        const CURLcode code = CurlLibrary::Get()->easySend(mCurl, bytes + done, length - done, &sent);
        if (code != CURLE_OK && code != CURLE_AGAIN)
        {
            return Status::SendFailed;
        }
        // A partial send moves on: 600 of 1000 bytes leaves 400 to send from bytes + 600. On
        // failure the caller is not told how much went out.
        done += sent;
    }
    return Status::Ok;
}

TcpConnection::Status TcpConnection::Receive(char* out, size_t capacity, size_t* got)
{
    *got = 0;
    for (;;)
    {
        const Status ready = WaitFor(POLLIN);
        if (ready != Status::Ok)
        {
            return ready;
        }
        const CURLcode code = CurlLibrary::Get()->easyRecv(mCurl, out, capacity, got);
        if (code != CURLE_AGAIN)
        {
            if (code != CURLE_OK)
            {
                *got = 0;
            }
            // Ok covers a failed read as well, so callers must look at *got to see the end.
            return Status::Ok;
        }
    }
}
