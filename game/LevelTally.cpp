/*
 * Works out what the end-of-level tally shows from the clock alone: Start keeps the figures and
 * sets the clock to 0, MovedBonus turns the time into the part of the bonus already counted, and
 * Lines builds the texts due at that time. Draw asks Lines afresh each time, so no text is kept
 * between calls.
 */
#include "game/LevelTally.h"

#include <cstdio>

#include "engine/math/znMath.h"
#include "game/GameText.h"
#include "game/SaveBytes.h"

namespace
{

// When each line appears or goes, in seconds of the clock.
constexpr float SCORE_FROM = 1.0f;
constexpr float BONUS_FROM = 2.0f;
constexpr float BONUS_UNTIL = 5.5f;
// Later than BONUS_UNTIL, so the bonus and best lines, whose rows are 5 apart, are never shown
// together.
constexpr float BEST_FROM = 5.7f;
// The bonus counts into the score over this span.
constexpr float MOVE_START = 3.0f;
constexpr float MOVE_END = 5.0f;

// Rows from the dialog's top; the figures start left of its middle.
constexpr int TITLE_Y = 130;
constexpr int SCORE_Y = 160;
constexpr int BONUS_Y = 190;
constexpr int BEST_Y = 195;
constexpr int FIGURES_LEFT = 100;

constexpr znResourceId SCORE_TEXT = znMakeId('S', 'M', 'S', 'C');
constexpr znResourceId BONUS_TEXT = znMakeId('S', 'M', 'T', 'B');
constexpr znResourceId BEST_TEXT = znMakeId('S', 'B', 'S', 'T');
constexpr znResourceId NEW_BEST_TEXT = znMakeId('S', 'H', 'S', 'C');

} // namespace

void LevelTally::Start(const TallyFigures& figures)
{
    mFigures = figures;
    mTime = 0.0f;
}

int LevelTally::MovedBonus() const
{
    const int bonus = mFigures.bonus;
    if (mTime <= MOVE_START)
    {
        return 0;
    }
    if (mTime >= MOVE_END)
    {
        return bonus;
    }
    // Halfway, at 4 s, a bonus of 1000 has moved 500.
    const float moved = znMath::Remap(mTime, MOVE_START, MOVE_END, 0.0f, static_cast<float>(bonus));
    // Written as a negation so that a value that is not a number also gives 0.
    if (!(moved > 0.0f))
    {
        return 0;
    }
    // Rounding in float must not move more than the whole bonus.
    return moved >= static_cast<float>(bonus) ? bonus : static_cast<int>(moved);
}

int LevelTally::Lines(int x, int y, int width, TextPrint (&out)[MAX_LINES]) const
{
    const int middle = x + width / 2;
    const int moved = MovedBonus();
    // The sum is clamped, so a large bonus cannot overflow the score.
    const int shown = SaveBytes::AddClamped(mFigures.score, moved);
    char text[TextPrint::TEXT_SIZE];
    int count = 0;
    snprintf(text, sizeof(text), "Level %d - %d", mFigures.city + 1, mFigures.level + 1);
    out[count++].Set(TextPrint::FONT_SMALL, TextPrint::LAYOUT_CENTRED, middle, y + TITLE_Y, text);
    if (mTime > SCORE_FROM)
    {
        snprintf(text, sizeof(text), "%s   %06d", GameText(SCORE_TEXT), shown);
        out[count++].Set(TextPrint::FONT_SMALL, TextPrint::LAYOUT_PLAIN, middle - FIGURES_LEFT, y + SCORE_Y,
                         text);
    }
    if (mTime > BONUS_FROM && mTime <= BONUS_UNTIL)
    {
        // What the score gained is missing here: score 5000 and bonus 1000 show as 5500 and 500 at
        // 4 s.
        snprintf(text, sizeof(text), "%s   %06d", GameText(BONUS_TEXT), mFigures.bonus - moved);
        out[count++].Set(TextPrint::FONT_SMALL, TextPrint::LAYOUT_PLAIN, middle - FIGURES_LEFT, y + BONUS_Y,
                         text);
    }
    if (mTime > BEST_FROM)
    {
        // The whole bonus has moved by now, so shown is the final score. A score equal to the old
        // best gets the new best text.
        if (shown < mFigures.best)
        {
            snprintf(text, sizeof(text), "%s%d", GameText(BEST_TEXT), mFigures.best);
        }
        else
        {
            snprintf(text, sizeof(text), "%s", GameText(NEW_BEST_TEXT));
        }
        out[count++].Set(TextPrint::FONT_SMALL, TextPrint::LAYOUT_CENTRED, middle, y + BEST_Y, text);
    }
    return count;
}

void LevelTally::Draw(int x, int y, int width) const
{
    TextPrint lines[MAX_LINES];
    const int count = Lines(x, y, width, lines);
    for (int i = 0; i < count; ++i)
    {
        lines[i].Draw(1.0f);
    }
}
