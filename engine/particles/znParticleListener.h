#pragma once
// Told when a continuous effect stops emitting.

#include <cstdint>

class znParticleListener
{
public:
    virtual ~znParticleListener() {}

    // param: what the holder gave with the listener (an effect's own
    // address, for one).
    virtual void OnEffectEvent(intptr_t param) = 0;
};
