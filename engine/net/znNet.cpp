/*
 * Carries a request to the worker and its reply back. Get starts the worker and remembers the
 * caller's record and listener; Refresh polls for the end, joins the worker, copies the text and
 * calls the listener. Both pointers are borrowed, so they must stay valid until delivery, Cancel
 * or Term.
 */
#include "engine/net/znNet.h"

#include <cstdio>
#include <cstring>

#include "engine/kernel/znModuleManager.h"
#include "engine/layer/zn2DPopC.h"
#include "engine/net/znNetListener.h"
#include "engine/net/znNetReply.h"
#include "engine/sys/znTrace.h"
#include "platform/net/HttpGet.h"

znNet gNet;

bool znNet::Init()
{
    // A repeated Init must not run the global setup again, because Term undoes it once. If the
    // setup fails, Init still returns true and Get refuses every request.
    if (!mReady)
    {
        mReady = HttpGet::GlobalInit();
    }
    BuildUserAgent();
    return true;
}

bool znNet::Term()
{
    // The worker has to end before GlobalCleanup, since it may still be inside a transfer.
    mRequest.Stop();
    mRequest.Join();
    mReply = nullptr;
    mListener = nullptr;
    if (mReady)
    {
        HttpGet::GlobalCleanup();
        mReady = false;
    }
    return true;
}

bool znNet::Refresh(float dt)
{
    (void)dt;
    if (!mRequest.HasWorker() || !mRequest.IsDone())
    {
        return true;
    }
    mRequest.Join();
    // Both fields are cleared before OnReply, and the worker is already joined, so the listener
    // can call Get for its next request from inside the callback.
    znNetReply* reply = mReply;
    znNetListener* listener = mListener;
    mReply = nullptr;
    mListener = nullptr;
    // Cancel leaves no record behind: the worker is joined, but nothing is copied or reported.
    if (reply == nullptr)
    {
        return true;
    }
    mRequest.GetReply().CopyTo(reply);
    TraceReply(reply->mText);
    if (listener != nullptr)
    {
        listener->OnReply(reply);
    }
    return true;
}

bool znNet::Get(const char* url, znNetReply* reply, znNetListener* listener)
{
    if (!mReady || url == nullptr || reply == nullptr || reply->mText == nullptr || reply->mCapacity < 0)
    {
        return false;
    }
    if (!mRequest.Start(url, mUserAgent.c_str(), reply->mCapacity, mTimeoutMs))
    {
        return false;
    }
    znTrace::Line("net query %s", url);
    mReply = reply;
    mListener = listener;
    return true;
}

void znNet::TraceReply(const char* text)
{
    if (!znTrace::IsOn())
    {
        return;
    }
    const size_t firstLine = strcspn(text, "\r\n");
    if (firstLine == 0)
    {
        znTrace::Line("net reply %zu", strlen(text));
        return;
    }
    znTrace::Line("net reply %zu %.*s", strlen(text), int(firstLine), text);
}

void znNet::Cancel(znNetListener* listener)
{
    // A listener that does not own the running request changes nothing. Null matches a request
    // that was started without a listener.
    if (!mRequest.HasWorker() || listener != mListener)
    {
        return;
    }
    mReply = nullptr;
    mListener = nullptr;
    mRequest.Stop();
}

void znNet::Escape(const char* text, char* out, int size)
{
    if (out == nullptr || size <= 0)
    {
        return;
    }
    std::string escaped;
    // The size must exceed the escaped length to leave room for the NUL: 5 characters need a size
    // of 6.
    const bool fits =
        text != nullptr && HttpGet::Escape(text, &escaped) && escaped.size() < static_cast<size_t>(size);
    std::strcpy(out, fits ? escaped.c_str() : "");
}

void znNet::BuildUserAgent()
{
    const int version = gModuleManager != nullptr ? gModuleManager->mVersion : 0;
    const char* text = gModuleManager != nullptr ? gModuleManager->mVersionText : "none";
    char agent[512];
    std::snprintf(agent, sizeof(agent), "Kestrova (Sep 22 2006@21:56:59)(%06d,%s) %d%d(win)", version, text,
                  g2DPopC.Is3DAccelerated() ? 1 : 0, g2DPopC.IsWindowed() ? 1 : 0);
    mUserAgent = agent;
}
