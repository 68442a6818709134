// A ".prt" read by znParticleTemplate, with the picture id "PART" in the
// resource table. Whatever the lines hold: a load succeeds exactly when the
// template has an id, every number is finite and inside the value limit,
// sizes are not negative, a second load gives the same template, and an
// effect started from it holds at most the particle limit, never draws more
// than it holds and leaves no layer behind.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/layer/zn2DPopC.h"
#include "engine/particles/znParticleTemplate.h"
#include "engine/particles/znParticlesFX.h"
#include "engine/resource/znResource.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzScratch.h"

namespace
{

const char kTemplateName[] = "fx.prt";
const float kSteps[] = {0.0f, 0.1f, 0.5f, 10.0f};

bool InLimit(float v)
{
    return std::isfinite(v) && std::fabs(v) <= znParticleTemplate::VALUE_LIMIT;
}

void CheckTemplate(const znParticleTemplate& from, bool loaded)
{
    FuzzCheck(loaded == (from.mId != 0), "a load succeeds exactly when the template has an id");
    for (const auto range : znParticleTemplate::RANGES)
    {
        FuzzCheck(InLimit((from.*range).mMin) && InLimit((from.*range).mMax),
                  "ranges are finite and in limit");
    }
    FuzzCheck(from.mSrcWidth >= 0 && from.mSrcHeight >= 0, "source sizes are not negative");
    FuzzCheck(from.mImage == nullptr || from.mImage == &gResource.mImages[0].image,
              "the picture is none or the registered one");
}

void RunEffect(const znParticleTemplate& from)
{
    znParticlesFX effect;
    effect.Start(400.0f, 300.0f, &from);
    FuzzCheck(effect.mCount >= 0 && effect.mCount <= znParticlesFX::MAX_PARTICLES,
              "at most the particle limit");
    FuzzCheck(effect.IsInUse() == (effect.mLayer.mCapacity > 0) && effect.mLayer.mCapacity == effect.mCount,
              "a running effect's layer holds its particles, a free one has none");
    for (const float dt : kSteps)
    {
        effect.Update(dt);
        effect.mLayer.Clear();
        effect.Draw();
        FuzzCheck(effect.CountAlive() <= effect.mCount, "no more particles live than the effect holds");
        FuzzCheck(effect.mLayer.mCount <= effect.mCount, "no more pushes than particles");
    }
    effect.Destroy();
    FuzzCheck(g2DPopC.GetFirstLayer() == nullptr, "a destroyed effect leaves no layer");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    gResource.mImages[0].id = znMakeId('P', 'A', 'R', 'T');
    const FuzzScratch& scratch = FuzzScratch::Get();
    FuzzCheck(scratch.WriteFile(kTemplateName, data, size), "the template file can be written");
    const std::string path = scratch.PathOf(kTemplateName);
    znParticleTemplate first;
    const bool loaded = first.Load(path.c_str());
    CheckTemplate(first, loaded);
    znParticleTemplate second;
    second.Load(path.c_str());
    FuzzCheck(second == first, "a second load gives the same template");
    RunEffect(first);
    return 0;
}
