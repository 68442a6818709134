#pragma once
// Where a block's collect effect flies and who hears it arrive: the effect's
// listener parameter is the block's kind.

#include "engine/math/znPoint.h"
#include "engine/particles/znParticleListener.h"

class CollectTarget : public znParticleListener
{
public:
    // Top-left corner of the target's 72 x 72 box for a kind.
    virtual znPoint GetCollectPoint(int kind) = 0;
};
