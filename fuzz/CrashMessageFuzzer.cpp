// Any bytes read as the crashed program's message to the reporter. What
// decodes encodes again into a message that decodes to the same.

#include <cstddef>
#include <cstdint>
#include <string>

#include "framework/app/CrashMessage.h"
#include "fuzz/FuzzCheck.h"

using Tern::CrashMessage;

namespace
{

bool Same(const CrashMessage& a, const CrashMessage& b)
{
    return a.mHasApp == b.mHasApp && a.mSubmitHost == b.mSubmitHost && a.mProductName == b.mProductName &&
           a.mProductVersion == b.mProductVersion && a.mErrorTitle == b.mErrorTitle &&
           a.mErrorText == b.mErrorText && a.mHasAttachment == b.mHasAttachment &&
           a.mAttachmentPath == b.mAttachmentPath && a.mFields == b.mFields;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CrashMessage message;
    if (!message.Decode(std::string(reinterpret_cast<const char*>(data), size)))
    {
        return 0;
    }
    CrashMessage again;
    FuzzCheck(again.Decode(message.Encode()), "an encoded message decodes");
    FuzzCheck(Same(message, again), "the round trip keeps every entry");
    return 0;
}
