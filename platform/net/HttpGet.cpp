#include "platform/net/HttpGet.h"

#include <curl/curl.h>

namespace
{

int OnProgress(void* stop, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    const auto* flag = static_cast<const std::atomic<bool>*>(stop);
    return flag != nullptr && flag->load() ? 1 : 0;
}

} // namespace

bool HttpGet::GlobalInit()
{
    return curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
}

void HttpGet::GlobalCleanup()
{
    curl_global_cleanup();
}

bool HttpGet::Escape(const char* text, std::string* out)
{
    char* escaped = curl_easy_escape(nullptr, text, 0);
    if (escaped == nullptr)
    {
        return false;
    }
    *out = escaped;
    curl_free(escaped);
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
    CURL* curl = curl_easy_init();
    if (curl == nullptr)
    {
        return;
    }
    // Signals would reach the whole process; time-outs run without them.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, mWrite);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, mWriteContext);
    curl_easy_setopt(curl, CURLOPT_URL, mUrl);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, mTimeoutMs);
    curl_easy_setopt(curl, CURLOPT_USERAGENT, mUserAgent);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, OnProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, mStop);
    curl_easy_perform(curl);
    curl_easy_cleanup(curl);
}
