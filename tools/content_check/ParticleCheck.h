#pragma once
// The particle templates loaded into the effect module as the game loads
// them: each under its id, a stream where the spawner stops it and a burst
// elsewhere, its sprite a cell of the sprite block of 'BRIK'.

#include "tools/content_check/GameTables.h"

class DataText;
class FaultLog;
class znParticleTemplate;

class ParticleCheck
{
public:
    explicit ParticleCheck(FaultLog& faults) : mFaults(faults) {}

    void Run();
    static void Release();

    // One loaded template against its use; the file's text gives the lines.
    void CheckTemplate(const GameTables::ParticleUse& use, const znParticleTemplate& loaded,
                       const DataText& file);
    // A stream where its spawner stops it, a burst elsewhere.
    void CheckEmission(const GameTables::ParticleUse& use, const znParticleTemplate& loaded,
                       const DataText& file);
    // A cell of the sprite block of the block sheet, given by a u line.
    void CheckSprite(const znParticleTemplate& loaded, const DataText& file);

private:
    FaultLog& mFaults;
};
