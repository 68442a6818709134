/*
 * Loads each particle file the game uses into the shared effect module, looks the template up by
 * its id and passes it on with the file's text. The loaded values decide whether a rule holds,
 * while the text supplies the line for the fault and tells whether a sprite line was written at
 * all. The block sheet must already be in the resource table when this runs, and Release clears
 * the module's templates afterwards.
 */
#include "tools/content_check/ParticleCheck.h"

#include <string>

#include "engine/particles/znParticleTemplate.h"
#include "engine/particles/znParticles.h"
#include "engine/resource/znResource.h"
#include "tools/content_check/DataText.h"
#include "tools/content_check/FaultLog.h"
#include "tools/content_check/ScreenLayout.h"

namespace
{

// The sprite sheet a template names on its "b" line.
constexpr const char* SPRITE_SHEET = "BRIK";
// Rect takes a width and height, so the right and bottom edges are turned into sizes here.
const Rect SPRITE_BLOCK = {GameTables::SPRITES_LEFT, GameTables::SPRITES_TOP,
                           GameTables::SPRITES_RIGHT - GameTables::SPRITES_LEFT,
                           GameTables::SPRITES_BOTTOM - GameTables::SPRITES_TOP};

} // namespace

void ParticleCheck::Run()
{
    for (const GameTables::ParticleUse& use : GameTables::PARTICLES)
    {
        const std::string path = GameTables::ParticlePath(use.file);
        const DataText file(path);
        gParticles.LoadTemplate(path.c_str());
        const znParticleTemplate* const loaded = gParticles.FindTemplate(znIdFromText(use.id));
        // CheckTemplate dereferences the pointer, so a template that did not load ends with this
        // one fault.
        if (mFaults.Expect(loaded != nullptr, path, 0, std::string("no template loads as ") + use.id))
        {
            CheckTemplate(use, *loaded, file);
        }
    }
}

void ParticleCheck::Release()
{
    for (znParticleTemplate& slot : gParticles.mTemplates)
    {
        // Overwriting with a fresh template resets the slot in place, which also drops its image
        // pointer before the images are released.
        slot = znParticleTemplate();
    }
}

void ParticleCheck::CheckTemplate(const GameTables::ParticleUse& use, const znParticleTemplate& loaded,
                                  const DataText& file)
{
    CheckEmission(use, loaded, file);
    // A template that draws from another sheet has no cell in the sprite block to be measured
    // against.
    if (file.LineStarting(std::string("b ") + SPRITE_SHEET) > 0)
    {
        CheckSprite(loaded, file);
    }
}

void ParticleCheck::CheckEmission(const GameTables::ParticleUse& use, const znParticleTemplate& loaded,
                                  const DataText& file)
{
    const int line = file.LineStarting("p1");
    // A continuous effect needs a positive lowest rate; even a range that merely starts at 0 is a
    // fault.
    if (use.continuous)
    {
        mFaults.Expect(!loaded.IsBurst() && loaded.mRate.mMin > 0.0f, file.Name(), line,
                       std::string(use.id) +
                           " must keep emitting (p1 0 0, p2 above 0): its spawner waits for the "
                           "end of the stream");
        return;
    }
    // Equal bounds are fine: a count of 5 to 5 passes, while 5 to 3 fails.
    mFaults.Expect(loaded.IsBurst() && loaded.mCountMin > 0 && loaded.mCountMax >= loaded.mCountMin,
                   file.Name(), line,
                   std::string(use.id) + " must be a burst (p1 above 0): nothing stops it");
}

void ParticleCheck::CheckSprite(const znParticleTemplate& loaded, const DataText& file)
{
    const int line = file.LineStarting("u ");
    // Without a u line the source rectangle was not set by this file, so measuring it would say
    // nothing.
    if (!mFaults.Expect(line > 0, file.Name(), file.LineStarting("b "),
                        "a sprite of the block sheet needs its u line"))
    {
        return;
    }
    const Rect sprite = {loaded.mSrcX, loaded.mSrcY, loaded.mSrcWidth, loaded.mSrcHeight};
    mFaults.Expect(sprite.width > 0 && sprite.height > 0 && sprite.IsInside(SPRITE_BLOCK), file.Name(), line,
                   "the sprite " + sprite.Describe() + " leaves the particle block " +
                       SPRITE_BLOCK.Describe());
    // The null test comes first because a template without an image would otherwise equal a sheet
    // that is missing from the table.
    mFaults.Expect(loaded.mImage != nullptr &&
                       loaded.mImage == gResource.GetImage(znIdFromText(SPRITE_SHEET)),
                   file.Name(), file.LineStarting("b "), "the block sheet is not loaded");
}
