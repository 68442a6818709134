/*
 * Leads the user through up to three stages, the offer to send, the request for details and the
 * upload, and any of them can end the flow with false. A box result of 0, the first button, goes
 * on; anything else stops. The message is held by reference, so it must outlive the flow. The
 * request text is built once and sent again unchanged on a retry, while each attempt gets its own
 * transfer.
 */
#include "framework/app/CrashReporterFlow.h"

#include <chrono>
#include <fstream>
#include <iterator>
#include <thread>

#include "framework/app/CrashUpload.h"
#include "framework/app/HTTPTransfer.h"
#include "platform/win32/MessageBox.h"

namespace Tern
{

const char CrashReporterFlow::kFatalTitle[] = "Fatal Error!";
const char CrashReporterFlow::kFatalText[] = "An unexpected error has occured!";
const char CrashReporterFlow::kDetailsText[] =
    "Please help out by providing as much information as you can about this crash.";
const char CrashReporterFlow::kFailedText[] = "Failed to connect to server.";

namespace
{

// A file that cannot be opened gives an empty string, and the report is then sent without the
// attachment's content. Binary mode keeps Windows from translating line ends.
std::string ReadAttachment(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

} // namespace

CrashReporterFlow::CrashReporterFlow(const CrashMessage& message)
    : mTimeoutMs(60000), mPollMs(20), mMessage(message)
{
}

bool CrashReporterFlow::Run()
{
    if (!OfferSending() || !AskDetails())
    {
        return false;
    }
    return UploadUntilDoneOrCancelled();
}

// Sending needs the application's names and somewhere to send to.
bool CrashReporterFlow::OfferSending()
{
    const std::string text = std::string(kFatalText) + "\n\n" + mMessage.mErrorText;
    // With no application or no host the box has a single button and its result is ignored, since
    // there is nothing to choose.
    if (!mMessage.mHasApp || mMessage.mSubmitHost.empty())
    {
        const char* const buttons[] = {"Close Now"};
        MessageBoxNamedA(nullptr, text.c_str(), kFatalTitle, buttons, 1);
        return false;
    }
    const char* const buttons[] = {"Send Report", "Close Now"};
    return MessageBoxNamedA(nullptr, text.c_str(), kFatalTitle, buttons, 2) == 0;
}

bool CrashReporterFlow::AskDetails()
{
    const char* const buttons[] = {"Continue", "Abort"};
    return MessageBoxNamedA(nullptr, kDetailsText, "Error Details", buttons, 2) == 0;
}

bool CrashReporterFlow::UploadUntilDoneOrCancelled()
{
    const std::string attachment = mMessage.mHasAttachment ? ReadAttachment(mMessage.mAttachmentPath) : "";
    const std::string request = CrashUpload::BuildRequest(mMessage, std::string(), attachment);
    const char* const buttons[] = {"Retry", "Cancel"};
    while (!UploadOnce(request))
    {
        if (MessageBoxNamedA(nullptr, kFailedText, "Connection Failed", buttons, 2) != 0)
        {
            return false;
        }
    }
    return true;
}

bool CrashReporterFlow::UploadOnce(const std::string& request)
{
    HTTPTransfer transfer;
    transfer.SendRequestString(mMessage.mSubmitHost, request);
    // Counts the sleeps asked for, not clock time: with 60000 and 20 the limit is reached after
    // 3000 sleeps, and the real wait can be longer.
    uint32_t waited = 0;
    for (;;)
    {
        const int32_t result = transfer.GetResultCode();
        if (result == HTTPTransfer::RESULT_DONE)
        {
            return true;
        }
        // Idle counts as still under way, like running; any other code that is not done ends this
        // attempt and brings up the retry box.
        if (result != HTTPTransfer::RESULT_IDLE && result != HTTPTransfer::RESULT_RUNNING)
        {
            return false;
        }
        if (waited >= mTimeoutMs)
        {
            transfer.Reset();
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(mPollMs));
        waited += mPollMs;
    }
}

} // namespace Tern
