/*
 * Stands in for the URL opener from construction to destruction, recording each address under a
 * lock that also guards the failure switch.
 */
#include "tests/support/FakeUrlOpener.h"

#include "platform/win32/internal/UrlOpener.h"

namespace Platform
{

FakeUrlOpener::FakeUrlOpener()
{
    SetUrlOpener(this);
}

FakeUrlOpener::~FakeUrlOpener()
{
    SetUrlOpener(nullptr);
}

void FakeUrlOpener::SetFailing(bool failing)
{
    const std::lock_guard<std::mutex> guard(mLock);
    mFailing = failing;
}

std::vector<std::string> FakeUrlOpener::GetOpened() const
{
    const std::lock_guard<std::mutex> guard(mLock);
    return mOpened;
}

bool FakeUrlOpener::Open(const std::string& url)
{
    const std::lock_guard<std::mutex> guard(mLock);
    // Recorded before the result is decided, so failed opens appear in the list too.
    mOpened.push_back(url);
    return !mFailing;
}

} // namespace Platform
