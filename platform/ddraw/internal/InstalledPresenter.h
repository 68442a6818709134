#pragma once
// Lets tests and headless runs put their own presenter in front of the one
// chosen from the environment.

#include "platform/ddraw/MemoryPresenter.h"
#include "platform/ddraw/Presenter.h"

namespace Platform
{

// Installs a presenter; null goes back to the one chosen from the
// environment. The caller keeps it alive while it is installed.
void SetPresenter(Presenter* presenter);
// The installed presenter, or null when the environment's is in use.
Presenter* GetInstalledPresenter();

// A memory presenter installed for the life of the object; the one installed
// before comes back afterwards.
class ScopedMemoryPresenter : public MemoryPresenter
{
public:
    ScopedMemoryPresenter(int desktopWidth = 1024, int desktopHeight = 768, DWORD refreshRate = 60);
    ~ScopedMemoryPresenter() override;

    ScopedMemoryPresenter(const ScopedMemoryPresenter&) = delete;
    ScopedMemoryPresenter& operator=(const ScopedMemoryPresenter&) = delete;

private:
    Presenter* mPrevious;
};

} // namespace Platform
