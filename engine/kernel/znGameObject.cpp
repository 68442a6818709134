/*
 * Forwards to the kernel through gModuleManager, so game objects need no kernel pointer.
 */
#include "engine/kernel/znGameObject.h"

#include "engine/kernel/znModuleManager.h"

bool znGameObject::PushActive(znGameObject* object)
{
    if (gModuleManager == nullptr)
    {
        return false;
    }
    return gModuleManager->AddActiveMode(object);
}
