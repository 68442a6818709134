#pragma once
// The reporter program's boxes: the report with "Send Report" and "Close
// Now", the details box, then the upload, polled until it ends, with a
// "Connection Failed" box to retry or cancel.

#include <cstdint>
#include <string>

#include "framework/app/CrashMessage.h"

namespace Tern
{

class CrashReporterFlow
{
public:
    static const char kFatalTitle[];
    static const char kFatalText[];
    static const char kDetailsText[];
    static const char kFailedText[];

    explicit CrashReporterFlow(const CrashMessage& message);

    // True when the report was sent.
    bool Run();

    // The upload gives up after this long without an end.
    uint32_t mTimeoutMs;
    uint32_t mPollMs;

private:
    bool OfferSending();
    bool AskDetails();
    bool UploadUntilDoneOrCancelled();
    bool UploadOnce(const std::string& request);

    const CrashMessage& mMessage;
};

} // namespace Tern
