/*
 * Keeps a firework show going: Refresh counts down to the next launch, Launch sends a rocket along
 * a random path with this mode as its listener, and OnEffectEvent sets off a burst where the
 * flight ended. The rocket's own address travels as the listener parameter, which is how the burst
 * finds its place.
 */
#include "game/GMEnd.h"

#include "engine/audio/znSoundPool.h"
#include "engine/interface/znInterface.h"
#include "engine/math/znMath.h"
#include "engine/particles/znParticleMover.h"
#include "engine/particles/znParticles.h"
#include "engine/resource/znResource.h"
#include "engine/sys/znScreenSize.h"
#include "engine/sys/znTrace.h"
#include "game/Game.h"
#include "game/GameText.h"

namespace
{

const char* const kEndItf = "data\\itf\\end.itf";
const znResourceId kBoxTitle = znMakeId('T', 'E', 'N', 'D');
const znResourceId kBoxText = znMakeId('M', 'E', 'N', 'D');

} // namespace

const uint32_t GMEnd::COLORS[COLOR_PAIRS][2] = {
    {0xFFFF6464, 0xFFFFC8C8}, {0xFF64FF64, 0xFFC8FFC8}, {0xFF6464FF, 0xFF96FFFF}, {0xFF64FFFF, 0xFFC8FFFF},
    {0xFFFF64FF, 0xFFFFC8FF}, {0xFFFFFF64, 0xFFFFFFC8}, {0xFFFFFFFF, 0xFFC8C8C8},
};

GMEnd::GMEnd() : mCountdown(0.0f) {}

bool GMEnd::Init()
{
    znGameMode::Init();
    gInterface.Clear();
    gInterface.LoadItf(kEndItf, gGame);
    mLayer.Create("Fireworks", 1, LAYER_DEPTH);
    mCountdown = znMath::RandFloat(LAUNCH_WAIT_MIN, LAUNCH_WAIT_MAX);
    if (gGame->IsEndSequence())
    {
        // Cleared as soon as it is seen, so entering the mode again gives the fireworks without
        // the box.
        gGame->SetEndSequence(false);
        mBox.Show(GameText(kBoxTitle), GameText(kBoxText), znMessageBox::TYPE_NONE, gGame, 0, -1, -1);
    }
    return true;
}

bool GMEnd::Refresh(float dt)
{
    mCountdown -= dt;
    if (mCountdown < 0.0f)
    {
        // A fresh wait replaces the overshoot, so one long frame launches one rocket and not
        // several.
        mCountdown = znMath::RandFloat(LAUNCH_WAIT_MIN, LAUNCH_WAIT_MAX);
        Launch();
    }
    return true;
}

bool GMEnd::Draw()
{
    mLayer.Push(nullptr, 0, 0, gScreenWidth, gScreenHeight, 0, 0, 1.0f, BACKGROUND);
    return true;
}

bool GMEnd::Term()
{
    // A rocket still in flight holds this mode as its listener and would call it after it has
    // ended.
    gParticles.DetachListeners();
    gInterface.Clear();
    mLayer.Destroy();
    return true;
}

// The draws come in one order whatever happens to the rocket, so a seed
// gives the same show.
void GMEnd::Launch()
{
    znParticleMover path;
    // The flight ends in the upper half, at most 70 pixels to either side of its start; with the
    // margin of 100 that leaves at least 30 pixels to the screen's edge.
    path.mStart = {float(znMath::RandInt(LAUNCH_MARGIN, gScreenWidth - LAUNCH_MARGIN)), float(gScreenHeight)};
    path.mEnd = {path.mStart.x + znMath::RandFloat(-DRIFT, DRIFT),
                 znMath::RandFloat(0.0f, float(gScreenHeight / 2))};
    path.mDuration = znMath::RandFloat(FLIGHT_MIN, FLIGHT_MAX);
    znParticlesFX* const rocket = gParticles.SpawnWithMover(ROCKET, path);
    if (rocket == nullptr || !rocket->IsInUse())
    {
        return;
    }
    rocket->SetListener(this, reinterpret_cast<intptr_t>(rocket));
    znTrace::Line("firework launch %d %d %d %d %.2f", int(path.mStart.x), int(path.mStart.y),
                  int(path.mEnd.x), int(path.mEnd.y), double(path.mDuration));
    PlaySound(ROCKET, LAUNCH_PITCH_MIN, LAUNCH_PITCH_MAX);
}

void GMEnd::OnEffectEvent(intptr_t param)
{
    const znParticlesFX* const rocket = reinterpret_cast<const znParticlesFX*>(param);
    znParticlesFX* const burst = gParticles.Spawn(BURST, rocket->mX, rocket->mY);
    // Drawn even when no burst could be spawned, so the later draws do not depend on a free slot.
    const int pair = znMath::RandInt(0, COLOR_PAIRS - 1);
    if (burst != nullptr)
    {
        burst->SetColors(COLORS[pair][0], COLORS[pair][1]);
        znTrace::Line("firework burst %d %d colors %d", int(rocket->mX), int(rocket->mY), pair);
    }
    PlaySound(BURST, BURST_PITCH_MIN, BURST_PITCH_MAX);
}

void GMEnd::PlaySound(znResourceId id, float pitchMin, float pitchMax)
{
    if (!gGame->GetStore().IsOptionOn(ProfileStore::SOUND_EFFECTS))
    {
        return;
    }
    const float pitch = znMath::RandFloat(pitchMin, pitchMax);
    znSoundPool* const pool = gResource.GetSoundPool(id);
    if (pool != nullptr)
    {
        pool->PlayAt(pitch);
    }
}
