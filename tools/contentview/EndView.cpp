/*
 * Launches fireworks on a timer and bursts each rocket where its flight ends. Launch starts the
 * moving particles and also records a Rocket with the same end point and duration; Refresh counts
 * that record down and calls Burst when it runs out. Nothing here asks the particles whether they
 * have arrived, so mover and record must share FLIGHT_TIME.
 */
#include "tools/contentview/EndView.h"

#include <cstdint>

#include "engine/particles/znParticleMover.h"
#include "engine/particles/znParticles.h"
#include "tools/contentview/PageDrawing.h"

namespace
{

// First and second colour of each burst.
const uint32_t kBurstColors[][2] = {
    {0xFFFF6464, 0xFFFFC8C8}, {0xFF64FF64, 0xFFC8FFC8}, {0xFF6464FF, 0xFF96FFFF}, {0xFF64FFFF, 0xFFC8FFFF},
    {0xFFFF64FF, 0xFFFFC8FF}, {0xFFFFFF64, 0xFFFFFFC8}, {0xFFFFFFFF, 0xFFC8C8C8},
};
const int kColorCount = int(sizeof(kBurstColors) / sizeof(kBurstColors[0]));

// Where the rockets start and stop, in turn.
struct Flight
{
    float startX, endX, endY;
};

const Flight kFlights[] = {
    {160, 130, 140}, {620, 680, 90}, {400, 380, 220}, {260, 300, 60}, {540, 500, 180},
};
const int kFlightCount = int(sizeof(kFlights) / sizeof(kFlights[0]));

} // namespace

void EndView::Refresh(float dt)
{
    mSinceLaunch += dt;
    if (mSinceLaunch >= LAUNCH_PERIOD)
    {
        // The timer begins at a full period, so the first Refresh launches. Setting it to 0 means
        // a long frame still launches just one rocket.
        mSinceLaunch = 0.0f;
        Launch();
    }
    for (size_t i = 0; i < mRockets.size();)
    {
        mRockets[i].timeLeft -= dt;
        if (mRockets[i].timeLeft > 0.0f)
        {
            i++;
            continue;
        }
        Burst(mRockets[i]);
        // The next rocket slides into slot i, so i stays put.
        mRockets.erase(mRockets.begin() + long(i));
    }
}

void EndView::Launch()
{
    // Five flights and seven colour pairs cycle separately, so a combination returns after 35
    // launches.
    const Flight& flight = kFlights[mLaunched % kFlightCount];
    znParticleMover mover;
    mover.mStart = {flight.startX, 600.0f};
    mover.mEnd = {flight.endX, flight.endY};
    mover.mDuration = FLIGHT_TIME;
    gParticles.SpawnWithMover(PageDrawing::Id("FWST"), mover);
    mRockets.push_back({flight.endX, flight.endY, FLIGHT_TIME, mLaunched % kColorCount});
    mLaunched++;
}

void EndView::Burst(const Rocket& rocket)
{
    znParticlesFX* const burst = gParticles.Spawn(PageDrawing::Id("FWEX"), rocket.x, rocket.y);
    if (burst != nullptr && burst->IsInUse())
    {
        burst->SetColors(kBurstColors[rocket.colors][0], kBurstColors[rocket.colors][1]);
    }
}
