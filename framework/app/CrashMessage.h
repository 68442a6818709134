#pragma once
// What the crashed program tells the reporter program down their pipe: the
// report, its title, the upload's texts and fields, and the file to attach.
// Each entry is a name, a NUL, its length in decimal, a NUL, then its bytes.

#include <map>
#include <string>

namespace Tern
{

class CrashMessage
{
public:
    CrashMessage() : mHasApp(false), mHasAttachment(false) {}

    std::string Encode() const;
    // False for a message cut short or malformed; what came before stays.
    bool Decode(const std::string& bytes);

    bool mHasApp;
    std::string mSubmitHost;
    std::string mProductName;
    std::string mProductVersion;
    std::string mErrorTitle;
    std::string mErrorText;
    bool mHasAttachment;
    std::string mAttachmentPath;
    std::map<std::string, std::string> mFields;

private:
    bool TakeEntry(const std::string& name, const std::string& value);
};

} // namespace Tern
