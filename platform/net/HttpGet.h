#pragma once
// One blocking HTTP GET through libcurl, opened by the first transfer. The
// caller's thread runs the transfer; a raised stop flag ends it early.

#include <atomic>
#include <cstddef>
#include <string>

class HttpGet
{
public:
    // libcurl's calling convention: returning less than size x count aborts.
    using WriteFn = size_t (*)(char* data, size_t size, size_t count, void* context);

    // Once per user, before any transfer; pairs may nest. Neither opens the
    // library: the first transfer does.
    static bool GlobalInit();
    static void GlobalCleanup();

    // Percent-escapes text for a URL; false when it cannot.
    static bool Escape(const char* text, std::string* out);

    HttpGet(const char* url, const char* userAgent, long timeoutMs);

    void SetWriter(WriteFn write, void* context);
    // Polled during the transfer; null = never stopped.
    void SetStopFlag(const std::atomic<bool>* stop) { mStop = stop; }

    // The outcome is not reported: what the writer received is the reply.
    void Perform() const;

private:
    const char* mUrl;
    const char* mUserAgent;
    long mTimeoutMs;
    WriteFn mWrite = nullptr;
    void* mWriteContext = nullptr;
    const std::atomic<bool>* mStop = nullptr;
};
