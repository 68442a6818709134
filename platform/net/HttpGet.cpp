#include "platform/net/HttpGet.h"

#include <utility>

#include "platform/net/CurlLibrary.h"

namespace
{

int OnProgress(void* stop, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    const auto* flag = static_cast<const std::atomic<bool>*>(stop);
    return flag != nullptr && flag->load() ? 1 : 0;
}

} // namespace

// The library and its global set-up wait for the first transfer, so that a
// run without one never opens it; once made, the set-up lasts the process.
bool HttpGet::GlobalInit()
{
    return true;
}

void HttpGet::GlobalCleanup() {}

// Everything but the unreserved letters, digits and -._~ becomes %XX, as
// libcurl's escape does; done here so that building a query opens nothing.
bool HttpGet::Escape(const char* text, std::string* out)
{
    static const char kHex[] = "0123456789ABCDEF";
    std::string escaped;
    for (const char* at = text; *at != '\0'; ++at)
    {
        const unsigned char byte = static_cast<unsigned char>(*at);
        const bool unreserved = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                                (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' || byte == '_' ||
                                byte == '~';
        if (unreserved)
        {
            escaped += static_cast<char>(byte);
        }
        else
        {
            escaped += '%';
            escaped += kHex[byte >> 4];
            escaped += kHex[byte & 15];
        }
    }
    *out = std::move(escaped);
    return true;
}

HttpGet::HttpGet(const char* url, const char* userAgent, long timeoutMs)
    : mUrl(url), mUserAgent(userAgent), mTimeoutMs(timeoutMs)
{
}

void HttpGet::SetWriter(WriteFn write, void* context)
{
    mWrite = write;
    mWriteContext = context;
}

void HttpGet::Perform() const
{
    // Without the library the writer hears nothing, as from a dead server.
    const CurlLibrary* const lib = CurlLibrary::Get();
    CURL* curl = lib != nullptr ? lib->easyInit() : nullptr;
    if (curl == nullptr)
    {
        return;
    }
    // Signals would reach the whole process; time-outs run without them.
    lib->easySetopt(curl, CURLOPT_NOSIGNAL, 1L);
    lib->easySetopt(curl, CURLOPT_WRITEFUNCTION, mWrite);
    lib->easySetopt(curl, CURLOPT_WRITEDATA, mWriteContext);
    lib->easySetopt(curl, CURLOPT_URL, mUrl);
    lib->easySetopt(curl, CURLOPT_TIMEOUT_MS, mTimeoutMs);
    lib->easySetopt(curl, CURLOPT_USERAGENT, mUserAgent);
    lib->easySetopt(curl, CURLOPT_NOPROGRESS, 0L);
    lib->easySetopt(curl, CURLOPT_XFERINFOFUNCTION, OnProgress);
    lib->easySetopt(curl, CURLOPT_XFERINFODATA, mStop);
    lib->easyPerform(curl);
    lib->easyCleanup(curl);
}
