#include "engine/kernel/znGameMode.h"

#include "engine/kernel/znModuleManager.h"

bool znGameMode::PushActive(znGameMode* mode)
{
    if (gModuleManager == nullptr)
    {
        return false;
    }
    return gModuleManager->AddActiveMode(mode);
}
