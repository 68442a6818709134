/*
 * Runs one blocking GET on its own thread, from Start until Join. The owner polls IsDone and must
 * Join before it starts another.
 */
#include "engine/net/znNetRequest.h"

#include <cstring>
#include <system_error>

#include "platform/net/HttpGet.h"

znNetRequest::~znNetRequest()
{
    // Destroying a thread that is still joinable would end the program, hence the Join.
    Stop();
    Join();
}

bool znNetRequest::Start(const char* url, const char* userAgent, int capacity, long timeoutMs)
{
    if (HasWorker() || std::strlen(url) >= URL_SIZE)
    {
        return false;
    }
    std::strcpy(mUrl, url);
    mUserAgent = userAgent;
    mTimeoutMs = timeoutMs;
    mBuffer.Reset(capacity);
    mDone = false;
    mStop = false;
    try
    {
        mThread = std::thread(&znNetRequest::Work, this);
    }
    catch (const std::system_error&)
    {
        return false;
    }
    return true;
}

void znNetRequest::Join()
{
    if (mThread.joinable())
    {
        mThread.join();
    }
}

void znNetRequest::Work()
{
    HttpGet get(mUrl, mUserAgent.c_str(), mTimeoutMs);
    get.SetWriter(znNetBuffer::WriteCallback, &mBuffer);
    get.SetStopFlag(&mStop);
    get.Perform();
    // Set last, so an owner that sees it finds the buffer complete.
    mDone = true;
}
