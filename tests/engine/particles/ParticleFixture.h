#pragma once
// Templates built in code (min = max ranges, life 1 unless a test says
// otherwise) and listeners that record or misbehave, for the effect and
// module tests. Every effect's layer is gone when a test ends.

#include <cstdint>
#include <vector>

#include "engine/particles/znParticleListener.h"
#include "engine/particles/znParticleTemplate.h"
#include "engine/particles/znParticlesFX.h"
#include "tests/engine/layer/LayerFixture.h"

class ParticleFixture : public LayerFixture
{
protected:
    static constexpr znResourceId ID = znMakeId('T', 'E', 'S', 'T');

    static znParticleTemplate Burst(int count)
    {
        znParticleTemplate burst;
        burst.mId = ID;
        burst.mCountMin = count;
        burst.mCountMax = count;
        burst.mLife = {1.0f, 1.0f};
        return burst;
    }

    static znParticleTemplate Continuous(float rate)
    {
        znParticleTemplate continuous = Burst(0);
        continuous.mRate = {rate, rate};
        return continuous;
    }
};

class RecordingEffectListener : public znParticleListener
{
public:
    void OnEffectEvent(intptr_t param) override { mParams.push_back(param); }

    std::vector<intptr_t> mParams;
};

// Destroys the effect it is given as its parameter.
class DestroyingListener : public znParticleListener
{
public:
    void OnEffectEvent(intptr_t param) override { reinterpret_cast<znParticlesFX*>(param)->Destroy(); }
};
