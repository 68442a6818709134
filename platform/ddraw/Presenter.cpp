#include "platform/ddraw/Presenter.h"

#include <mutex>

#include "platform/ddraw/MemoryPresenter.h"
#include "platform/ddraw/SDLPresenter.h"
#include "platform/ddraw/internal/InstalledPresenter.h"
#include "platform/win32/internal/DriverTable.h"

namespace Platform
{

namespace
{

// Never destroyed: SDL may be shut down before static destructors run.
Presenter& CreateSDL()
{
    static Presenter* const presenter = new SDLPresenter();
    return *presenter;
}

Presenter& CreateMemory()
{
    static Presenter* const presenter = new MemoryPresenter();
    return *presenter;
}

const DriverTable<Presenter>::Driver kDrivers[] = {
    {"sdl", CreateSDL},
    {"memory", CreateMemory},
};

DriverTable<Presenter> gPresenters("KESTROVA_PRESENTER", kDrivers);
std::once_flag gDefaultOnce;
Presenter* gDefault = nullptr;

} // namespace

Presenter* GetPresenter()
{
    if (Presenter* const installed = gPresenters.GetInstalled())
    {
        return installed;
    }
    // Chosen once: the picture must not move between backends mid-run.
    std::call_once(gDefaultOnce, [] { gDefault = &gPresenters.Choose(); });
    return gDefault;
}

void SetPresenter(Presenter* presenter)
{
    gPresenters.Install(presenter);
}

Presenter* GetInstalledPresenter()
{
    return gPresenters.GetInstalled();
}

} // namespace Platform
