/*
 * Builds the whole HTTP request as one string. The body is put together first because the
 * Content-Length header needs its size in bytes. Each form part opens with the boundary, and a
 * last boundary closes the form. Values are copied in unchanged, so attachment bytes may include
 * zeros.
 */
#include "framework/app/CrashUpload.h"

namespace Tern
{

const char CrashUpload::kBoundary[] = "---------------------------7d3e1f30eec";

namespace
{

// The head must begin with the line break that ends the boundary line and end with one after its
// last header; the break added here then makes the blank line before the value.
void AppendPart(std::string& body, const std::string& head, const std::string& value)
{
    body += "--";
    body += CrashUpload::kBoundary;
    body += head;
    body += "\r\n";
    body += value;
    body += "\r\n";
}

std::string FieldHead(const std::string& name)
{
    return "\r\nContent-Disposition: form-data; name=\"" + name + "\"\r\n";
}

} // namespace

std::string CrashUpload::BuildBody(const CrashMessage& message, const std::string& userText,
                                   const std::string& attachment)
{
    std::string body;
    for (const auto& field : message.mFields)
    {
        AppendPart(body, FieldHead(field.first), field.second);
    }
    AppendPart(body, FieldHead("prod"), message.mProductName);
    AppendPart(body, FieldHead("version"), message.mProductVersion);
    AppendPart(body, FieldHead("usertext"), userText);
    AppendPart(body, FieldHead("errortitle"), message.mErrorTitle);
    AppendPart(body, FieldHead("errortext"), message.mErrorText);
    // The message's flag decides, not the content, so an empty attachment still gets its part.
    if (message.mHasAttachment)
    {
        AppendPart(body,
                   "\r\nContent-Disposition: form-data; name=\"demofile\"; filename=\"zadidu.dmo\"\r\n"
                   "Content-Type: application/octet-stream\r\n",
                   attachment);
    }
    // Two more hyphens after the boundary mark the end of the form.
    body += "--";
    body += kBoundary;
    body += "--\r\n";
    return body;
}

std::string CrashUpload::BuildRequest(const CrashMessage& message, const std::string& userText,
                                      const std::string& attachment)
{
    const std::string body = BuildBody(message, userText, attachment);
    std::string request = "POST /zivuza_error.php HTTP/1.1\r\nContent-Type: multipart/form-data; boundary=";
    request += kBoundary;
    request += "\r\nUser-Agent: Mozilla/4.0 (compatible; zadidu)\r\nHost: " + message.mSubmitHost + "\r\n";
    request += "Content-Length: " + std::to_string(body.size()) + "\r\n";
    // The second line break is the empty line that separates headers from body.
    request += "Connection: close\r\n\r\n";
    return request + body;
}

} // namespace Tern
