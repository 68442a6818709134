#pragma once
// The particle module: the loaded templates and the running effects, each
// effect updated, drawn and ended here.

#include "engine/kernel/znModule.h"
#include "engine/particles/znParticleTemplate.h"
#include "engine/particles/znParticlesFX.h"
#include "engine/resource/znResourceId.h"

class znParticleMover;

class znParticles : public znModule
{
public:
    static constexpr int TEMPLATE_COUNT = 16;
    static constexpr int EFFECT_COUNT = 70;

    bool Term() override;
    bool Refresh(float dt) override;
    bool Draw() override;
    const char* GetName() override { return "znParticles"; }

    // Into the first free template; false when none is free or the file
    // gave no id (the slot stays free). Fills only that template, so it
    // runs on the loading thread.
    bool LoadTemplate(const char* fileName);
    znParticleTemplate* FindTemplate(znResourceId id);

    znParticlesFX* Spawn(znResourceId id, float x, float y);
    // Starts where the path starts.
    znParticlesFX* SpawnWithMover(znResourceId id, const znParticleMover& mover);
    // Null when every slot is taken. An unknown id gives its free slot
    // unstarted, as does a template that gives no particles.
    znParticlesFX* SpawnEx(znResourceId id, float x, float y, const znParticleMover* mover);

    void KillAll();
    void DetachListeners();

    znParticleTemplate mTemplates[TEMPLATE_COUNT];
    znParticlesFX mEffects[EFFECT_COUNT];
};

extern znParticles gParticles;
