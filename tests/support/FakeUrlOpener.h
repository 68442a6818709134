#pragma once
// A URL opener for tests: remembers the addresses it was asked to open and
// starts nothing. It installs itself while it lives.

#include <mutex>
#include <string>
#include <vector>

#include "platform/win32/ShellExecute.h"
#include "platform/win32/internal/UrlOpener.h"

namespace Platform
{

class FakeUrlOpener : public UrlOpener
{
public:
    FakeUrlOpener();
    ~FakeUrlOpener() override;
    FakeUrlOpener(const FakeUrlOpener&) = delete;
    FakeUrlOpener& operator=(const FakeUrlOpener&) = delete;

    // Makes later opens fail as if no browser could be started.
    void SetFailing(bool failing);

    std::vector<std::string> GetOpened() const;

    bool Open(const std::string& url) override;

private:
    mutable std::mutex mLock;
    std::vector<std::string> mOpened;
    bool mFailing = false;
};

} // namespace Platform
