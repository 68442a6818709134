/*
 * Converts a crash message to one byte string and back. Encode writes the entries one after
 * another; Decode splits them and passes each to TakeEntry, which stores it by name. The names on
 * both sides must match, since an unknown one makes Decode fail.
 */
#include "framework/app/CrashMessage.h"

#include <cstddef>

namespace Tern
{

namespace
{

// Extra fields travel as "field:" + their name.
const char kFieldPrefix[] = "field:";

// The name "app" with value "1" becomes app, NUL, 1, NUL, 1. As the length is given, a value may
// itself contain NULs; a name may not.
void AppendEntry(std::string& out, const std::string& name, const std::string& value)
{
    out += name;
    out += '\0';
    out += std::to_string(value.size());
    out += '\0';
    out += value;
}

// The text up to the next NUL from at; false when there is none.
bool ReadToken(const std::string& bytes, size_t& at, std::string* token)
{
    const size_t end = bytes.find('\0', at);
    if (end == std::string::npos)
    {
        return false;
    }
    *token = bytes.substr(at, end - at);
    at = end + 1;
    return true;
}

bool ParseLength(const std::string& text, size_t* length)
{
    // Nine digits at most keep the value below 1,000,000,000, so the sum cannot overflow even a
    // 32-bit size_t.
    if (text.empty() || text.size() > 9)
    {
        return false;
    }
    size_t value = 0;
    for (const char c : text)
    {
        if (c < '0' || c > '9')
        {
            return false;
        }
        value = value * 10 + static_cast<size_t>(c - '0');
    }
    *length = value;
    return true;
}

} // namespace

std::string CrashMessage::Encode() const
{
    std::string out;
    AppendEntry(out, "app", mHasApp ? "1" : "0");
    AppendEntry(out, "host", mSubmitHost);
    AppendEntry(out, "prod", mProductName);
    AppendEntry(out, "version", mProductVersion);
    AppendEntry(out, "errortitle", mErrorTitle);
    AppendEntry(out, "errortext", mErrorText);
    // The entry's presence carries the flag, so an attachment with an empty path still arrives as
    // one.
    if (mHasAttachment)
    {
        AppendEntry(out, "attachment", mAttachmentPath);
    }
    for (const auto& field : mFields)
    {
        AppendEntry(out, kFieldPrefix + field.first, field.second);
    }
    return out;
}

bool CrashMessage::Decode(const std::string& bytes)
{
    // Nothing is cleared first: members without an entry keep their earlier values.
    size_t at = 0;
    while (at < bytes.size())
    {
        std::string name;
        std::string lengthText;
        size_t length = 0;
        // The order matters: each ReadToken moves at forward, never past the end, so the
        // subtraction cannot wrap.
        if (!ReadToken(bytes, at, &name) || !ReadToken(bytes, at, &lengthText) ||
            !ParseLength(lengthText, &length) || length > bytes.size() - at)
        {
            return false;
        }
        if (!TakeEntry(name, bytes.substr(at, length)))
        {
            return false;
        }
        at += length;
    }
    return true;
}

bool CrashMessage::TakeEntry(const std::string& name, const std::string& value)
{
    struct Text
    {
        const char* name;
        std::string CrashMessage::*member;
    };
    // Adding a text member takes a row here and a matching AppendEntry in Encode.
    static const Text kTexts[] = {
        {"host", &CrashMessage::mSubmitHost},        {"prod", &CrashMessage::mProductName},
        {"version", &CrashMessage::mProductVersion}, {"errortitle", &CrashMessage::mErrorTitle},
        {"errortext", &CrashMessage::mErrorText},
    };
    for (const Text& text : kTexts)
    {
        if (name == text.name)
        {
            this->*text.member = value;
            return true;
        }
    }
    if (name == "app")
    {
        mHasApp = value == "1";
        return true;
    }
    if (name == "attachment")
    {
        mHasAttachment = true;
        mAttachmentPath = value;
        return true;
    }
    // The - 1 leaves out the terminating NUL: "field:mail" is stored under "mail".
    if (name.compare(0, sizeof(kFieldPrefix) - 1, kFieldPrefix) == 0)
    {
        mFields[name.substr(sizeof(kFieldPrefix) - 1)] = value;
        return true;
    }
    return false;
}

} // namespace Tern
