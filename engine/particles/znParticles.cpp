/*
 * Keeps fixed pools of templates and effects, whose slots are reused rather than allocated.
 * LoadTemplate fills the first free template; the spawn calls look it up by id and start the first
 * idle effect; Refresh advances effects and frees those that end.
 */
#include "engine/particles/znParticles.h"

#include "engine/console/znConsole.h"
#include "engine/particles/znParticleMover.h"

znParticles gParticles;

bool znParticles::Term()
{
    KillAll();
    return true;
}

bool znParticles::Refresh(float dt)
{
    // By index: a listener may start effects from inside an update.
    for (int i = 0; i < EFFECT_COUNT; i++)
    {
        // An effect started by a listener in a later slot is updated in this same pass; one in an
        // earlier slot waits for the next.
        znParticlesFX& effect = mEffects[i];
        if (effect.IsInUse() && !effect.Update(dt))
        {
            effect.Destroy();
        }
    }
    return true;
}

bool znParticles::Draw()
{
    for (znParticlesFX& effect : mEffects)
    {
        effect.Draw();
    }
    return true;
}

bool znParticles::LoadTemplate(const char* fileName)
{
    for (znParticleTemplate& slot : mTemplates)
    {
        // A slot is taken by its id alone, so a load that yields no id leaves it free for the next
        // file.
        if (slot.mId == 0)
        {
            return slot.Load(fileName);
        }
    }
    return false;
}

znParticleTemplate* znParticles::FindTemplate(znResourceId id)
{
    for (znParticleTemplate& slot : mTemplates)
    {
        // Without the zero test, looking up id 0 would return a free slot.
        if (id != 0 && slot.mId == id)
        {
            return &slot;
        }
    }
    return nullptr;
}

znParticlesFX* znParticles::Spawn(znResourceId id, float x, float y)
{
    return SpawnEx(id, x, y, nullptr);
}

znParticlesFX* znParticles::SpawnWithMover(znResourceId id, const znParticleMover& mover)
{
    return SpawnEx(id, mover.mStart.x, mover.mStart.y, &mover);
}

znParticlesFX* znParticles::SpawnEx(znResourceId id, float x, float y, const znParticleMover* mover)
{
    for (znParticlesFX& effect : mEffects)
    {
        if (effect.IsInUse())
        {
            continue;
        }
        const znParticleTemplate* const from = FindTemplate(id);
        if (from == nullptr)
        {
            // An unknown id returns the idle slot without starting it; null means that every slot
            // is in use.
            return &effect;
        }
        effect.Start(x, y, from);
        // The mover is copied in only if Start really put the effect in use.
        if (mover != nullptr && effect.IsInUse())
        {
            effect.SetMover(*mover);
        }
        return &effect;
    }
    gConsole.Printf(0, 0, "no more fx availables!");
    return nullptr;
}

void znParticles::KillAll()
{
    for (znParticlesFX& effect : mEffects)
    {
        effect.Destroy();
    }
}

void znParticles::DetachListeners()
{
    for (znParticlesFX& effect : mEffects)
    {
        if (effect.IsInUse())
        {
            effect.SetListener(nullptr, 0);
        }
    }
}
