#pragma once
// The engine's HTTP module: one GET at a time on a worker thread; the reply
// reaches its listener on the main thread, from Refresh.

#include <string>

#include "engine/kernel/znModule.h"
#include "engine/net/znNetRequest.h"

class znNetListener;
struct znNetReply;

class znNet : public znModule
{
public:
    static constexpr long DEFAULT_TIMEOUT_MS = 8000;

    // Reads the kernel's data version and the display flags.
    bool Init() override;
    // Stops and waits for a running request; its listener hears nothing.
    bool Term() override;
    // Delivers a finished request's reply: copied into the record, then
    // OnReply.
    bool Refresh(float dt) override;
    const char* GetName() override { return "znNet"; }

    // False before Init, while a request's worker exists, for a null URL or
    // record, or for a URL of 1024 characters or more. The record is not
    // touched until the reply is delivered.
    bool Get(const char* url, znNetReply* reply, znNetListener* listener);
    // Forgets the listener and its record when the running request is its
    // own, and stops the worker; Get stays refused until Refresh saw it end.
    void Cancel(znNetListener* listener);

    // Percent-escaped text in out, NUL-terminated within size; empty when it
    // does not fit or cannot be escaped.
    static void Escape(const char* text, char* out, int size);

    const std::string& GetUserAgent() const { return mUserAgent; }

    // Tests shorten it.
    long mTimeoutMs = DEFAULT_TIMEOUT_MS;

private:
    void BuildUserAgent();
    // "net reply <length> <first line>" while tracing.
    static void TraceReply(const char* text);

    bool mReady = false;
    std::string mUserAgent;
    znNetRequest mRequest;
    znNetReply* mReply = nullptr;
    znNetListener* mListener = nullptr;
};

extern znNet gNet;
