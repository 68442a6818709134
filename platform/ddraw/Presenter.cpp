#include "platform/ddraw/Presenter.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>

#include "platform/ddraw/MemoryPresenter.h"
#include "platform/ddraw/SDLPresenter.h"
#include "platform/win32/DebugOutput.h"
#include "platform/win32/MessageBox.h"

namespace Platform
{

namespace
{

struct PresenterDriver
{
    const char* name;
    std::unique_ptr<Presenter> (*create)();
};

std::unique_ptr<Presenter> CreateSDL()
{
    return std::make_unique<SDLPresenter>();
}

std::unique_ptr<Presenter> CreateMemory()
{
    return std::make_unique<MemoryPresenter>();
}

const PresenterDriver kDrivers[] = {
    {"sdl", CreateSDL},
    {"memory", CreateMemory},
};

std::atomic<Presenter*> gInstalled{nullptr};
std::once_flag gDefaultOnce;
// Never destroyed: SDL may be shut down before static destructors run.
Presenter* gDefault = nullptr;

std::unique_ptr<Presenter> CreateFromEnvironment()
{
    const char* const wanted = getenv("KESTROVA_PRESENTER");
    if (wanted != nullptr && wanted[0] != '\0')
    {
        for (const PresenterDriver& driver : kDrivers)
        {
            if (strcmp(driver.name, wanted) == 0)
            {
                return driver.create();
            }
        }
        OutputDebugStringA("KESTROVA_PRESENTER names no presenter (sdl, memory); choosing by the display\n");
    }
    return IsDisplayAvailable() ? CreateSDL() : CreateMemory();
}

} // namespace

Presenter* GetPresenter()
{
    if (Presenter* const installed = gInstalled.load())
    {
        return installed;
    }
    std::call_once(gDefaultOnce, [] { gDefault = CreateFromEnvironment().release(); });
    return gDefault;
}

void SetPresenter(Presenter* presenter)
{
    gInstalled.store(presenter);
}

Presenter* GetInstalledPresenter()
{
    return gInstalled.load();
}

} // namespace Platform
