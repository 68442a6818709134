/*
 * Shows the loaded particle templates on a grid and keeps them alive. Start spawns every effect
 * once, then Refresh adds up the time and spawns the bursts again each period. Spawn and Draw walk
 * the same template list and must skip the same entries, or labels and effects part ways.
 */
#include "tools/contentview/ParticlesView.h"

#include "engine/layer/zn2DPopC.h"
#include "engine/particles/znParticles.h"
#include "tools/contentview/PageDrawing.h"

namespace
{

const uint32_t kCellLine = 0xFF404048;

bool SpawnsAtCorner(const znParticleTemplate& effect)
{
    return effect.mId == PageDrawing::Id("FLSH");
}

} // namespace

void ParticlesView::CellCentre(int index, float& x, float& y)
{
    // Index 5 is column 1, row 1, so its centre is (300, 225).
    x = float((index % COLUMNS) * CELL_WIDTH + CELL_WIDTH / 2);
    y = float((index / COLUMNS) * CELL_HEIGHT + CELL_HEIGHT / 2);
}

void ParticlesView::Start()
{
    Spawn(true);
}

void ParticlesView::Refresh(float dt)
{
    mSinceBurst += dt;
    if (mSinceBurst >= BURST_PERIOD)
    {
        // Starting from zero drops any overshoot, so a long frame sets off one round of bursts,
        // not several.
        mSinceBurst = 0.0f;
        Spawn(false);
    }
}

void ParticlesView::Spawn(bool continuous)
{
    int index = 0;
    for (const znParticleTemplate& effect : gParticles.mTemplates)
    {
        if (effect.mId == 0)
        {
            // An unused entry takes no cell: index stays put and the grid has no holes.
            continue;
        }
        float x = 0.0f;
        float y = 0.0f;
        if (!SpawnsAtCorner(effect))
        {
            CellCentre(index, x, y);
        }
        // Spawning the continuous effects again on each period would pile up copies.
        if (effect.IsBurst() || continuous)
        {
            gParticles.Spawn(effect.mId, x, y);
        }
        index++;
    }
}

void ParticlesView::Draw(znLayer& layer)
{
    znFont& font = g2DPopC.mFonts[1];
    int index = 0;
    for (const znParticleTemplate& effect : gParticles.mTemplates)
    {
        if (effect.mId == 0)
        {
            continue;
        }
        const int left = (index % COLUMNS) * CELL_WIDTH;
        const int top = (index / COLUMNS) * CELL_HEIGHT;
        PageDrawing::Outline(layer, left, top, CELL_WIDTH, CELL_HEIGHT, kCellLine);
        font.Printf(left + 6, top + CELL_HEIGHT - 20, "%s %s%s", PageDrawing::IdText(effect.mId).c_str(),
                    effect.IsBurst() ? "burst" : "continuous", SpawnsAtCorner(effect) ? " at (0, 0)" : "");
        index++;
    }
}
