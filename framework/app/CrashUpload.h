#pragma once
// The crash report as a multipart form POST to the submit host.

#include <string>

#include "framework/app/CrashMessage.h"

namespace Tern
{

class CrashUpload
{
public:
    static const char kBoundary[];

    // attachment: the attached file's bytes, sent only when the message has one.
    static std::string BuildRequest(const CrashMessage& message, const std::string& userText,
                                    const std::string& attachment);

private:
    static std::string BuildBody(const CrashMessage& message, const std::string& userText,
                                 const std::string& attachment);
};

} // namespace Tern
