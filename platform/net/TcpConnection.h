#pragma once
// One plain TCP connection through libcurl: it resolves and connects, then
// the caller's bytes go out and come back unchanged. Every wait is cut into
// slices of at most kPollMs, after each of which the stop flag is read.

#include <atomic>
#include <cstddef>
#include <string>

class TcpConnection
{
public:
    enum class Status
    {
        Ok,
        NotResolved,
        ConnectFailed,
        SendFailed,
        SocketFailed,
        Stopped
    };

    static constexpr int kPollMs = 100;

    // stop: raised by another thread to end any wait; null = never.
    explicit TcpConnection(const std::atomic<bool>* stop);
    ~TcpConnection();
    TcpConnection(const TcpConnection&) = delete;
    TcpConnection& operator=(const TcpConnection&) = delete;

    Status Connect(const std::string& host, int port);
    // All of the bytes, waiting while the socket's buffer is full.
    Status Send(const char* bytes, size_t length);
    // Some bytes into out; *got = 0 when the peer closed or the read failed.
    Status Receive(char* out, size_t capacity, size_t* got);

private:
    bool Stopped() const;
    // Waits until the socket is ready for the direction (POLLIN or POLLOUT).
    Status WaitFor(short direction);

    const std::atomic<bool>* mStop;
    void* mCurl;
    int mSocket;
};
