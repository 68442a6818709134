/*
 * Draws covers over the awards not yet won, a half-faded cover on the revealed one and a highlight
 * on the hovered one. Start spawns the effect at the revealed cell, using the same CellX and CellY
 * as Draw, so both follow a change of layout.
 */
#include "tools/contentview/AwardPageView.h"

#include "engine/layer/zn2DPopC.h"
#include "engine/particles/znParticles.h"
#include "tools/contentview/PageDrawing.h"

namespace
{

const int kRevealedKind = 4;
const int kRevealedGrade = 1;
const float kRevealAmount = 0.5f;
const int kHoveredKind = 1;
const int kHoveredGrade = 1;

// Every grade 0 and both first kinds: the rest stays covered.
bool IsWon(int kind, int grade)
{
    // Leaves seven cells fully covered: grades 1 and 2 of kinds 2 to 5, less the revealed one.
    return grade == 0 || kind < 2 || (kind == kRevealedKind && grade == kRevealedGrade);
}

} // namespace

void AwardPageView::Start()
{
    // Kind 4, grade 1 has its corner at (130, 408), which puts the effect at (190, 453).
    gParticles.Spawn(PageDrawing::Id("AWRD"), float(CellX(kRevealedKind, kRevealedGrade) + 60),
                     float(CellY(kRevealedKind) + 45));
}

void AwardPageView::Draw(znLayer& layer)
{
    znImage* const awards = PageDrawing::Image("AWRD");
    for (int kind = 0; kind < KINDS; kind++)
    {
        for (int grade = 0; grade < GRADES; grade++)
        {
            const int x = CellX(kind, grade);
            const int y = CellY(kind);
            const bool revealed = kind == kRevealedKind && grade == kRevealedGrade;
            // The revealed award counts as won, so it has to be named here to get its fading
            // cover.
            if (!IsWon(kind, grade) || revealed)
            {
                PageDrawing::Cell(layer, awards, 0, 600, 130, 100, x, y,
                                  revealed ? 1.0f - kRevealAmount : 1.0f);
            }
            if (kind == kHoveredKind && grade == kHoveredGrade)
            {
                PageDrawing::Cell(layer, awards, 130, 600, 130, 100, x, y);
            }
        }
    }
    DrawTexts();
}

void AwardPageView::DrawTexts()
{
    znFont& font = g2DPopC.mFonts[1];
    font.Printf(532, 529, "%s%d%s", PageDrawing::Text("AT41"), 250, PageDrawing::Text("AT42"));
    font.Printf(532, 549, "%s%s %d%s, %d at %02d:%02d", PageDrawing::Text("AWGT"), "March", 3, "rd", 2026, 14,
                5);
}
