/*
 * Records a quick game's result in the local table and the profile, and turns both tables and the
 * score sentence into text prints. RecordTimeOut sets the slot, the sentence and the flags once;
 * Prints only reads them, and Draw builds the prints anew on each call. The Open methods and
 * ClearFlags change just the flags, so the slot and the sentence outlive them.
 */
#include "game/HiScoreContents.h"

#include <cstdio>

#include "game/ProfileStore.h"

namespace
{

constexpr int TOP = 180;
constexpr int ROW_STEP = 25;
constexpr int ONLINE_X = 50;
constexpr int LOCAL_X = 415;
constexpr int NAME_OFFSET = 25;
constexpr int SCORE_OFFSET = 235;
constexpr float SCORE_SCALE = 0.6f;
constexpr int SCORE_TEXT_X = 400;
constexpr int SCORE_TEXT_Y = 500;

// Three prints for the row: rank, name ("-" when empty) and score.
int RowPrints(HighScoreTable table, int row, int x, bool highlighted, TextPrint* out)
{
    // Row 0 is at y 180 and row 9 at 405, above the score text at 500.
    const int y = TOP + row * ROW_STEP;
    char text[TextPrint::TEXT_SIZE];
    snprintf(text, sizeof(text), "%2d.", row + 1);
    out[0].Set(TextPrint::FONT_SMALL, TextPrint::LAYOUT_PLAIN, x, y, text);
    char name[SaveBytes::NAME_SIZE + 1];
    table.GetName(row, name);
    const int nameFont = highlighted ? TextPrint::FONT_NORMAL : TextPrint::FONT_SMALL;
    out[1].Set(nameFont, TextPrint::LAYOUT_PLAIN, x + NAME_OFFSET, y, name[0] != '\0' ? name : "-");
    // Padded to eight characters in a fixed layout, so the digits line up: 1250 gets four leading
    // spaces.
    snprintf(text, sizeof(text), "%8d", table.GetScore(row));
    out[2].Set(TextPrint::FONT_NORMAL, TextPrint::LAYOUT_FIXED, x + SCORE_OFFSET, y, text);
    out[2].SetScale(SCORE_SCALE);
    return 3;
}

} // namespace

void HiScoreContents::RecordTimeOut(ProfileStore& store, int32_t score)
{
    const int index = store.GetCurrentProfileIndex();
    PlayerProfile profile = store.GetProfile(index);
    char name[SaveBytes::NAME_SIZE + 1];
    profile.GetName(name);
    // -1 when the score did not enter the table; Prints then highlights nothing, since no row
    // equals it.
    mSlot = store.GetLocalScores().Insert(name, score, index);
    // "Your score is: -2147483648. " at the longest.
    char first[32];
    snprintf(first, sizeof(first), "Your score is: %d. ", score);
    const int32_t best = profile.GetBestQuickScore();
    // A tie counts as a best: with a best of 1200, a score of 1200 takes the second branch and 900
    // the first.
    if (score < best)
    {
        snprintf(mScoreText, sizeof(mScoreText), "%sYour best score is: %d.", first, best);
    }
    else
    {
        snprintf(mScoreText, sizeof(mScoreText), "%sThis is your best score!", first);
        profile.SetBestQuickScore(score);
    }
    mTimedOut = true;
    mQuickEnded = true;
}

void HiScoreContents::OpenFromTimeOutBox()
{
    mTimedOut = true;
    mQuickEnded = false;
}

void HiScoreContents::OpenFromPlayPage()
{
    ClearFlags();
}

void HiScoreContents::ClearFlags()
{
    mTimedOut = false;
    mQuickEnded = false;
}

int HiScoreContents::Prints(ProfileStore& store, TextPrint (&out)[MAX_PRINTS]) const
{
    int count = 0;
    for (int row = 0; row < ROWS; ++row)
    {
        // Each call fills three places, so count moves on by six a row: local row 0 starts at 3,
        // online row 1 at 6.
        count += RowPrints(store.GetOnlineScores(), row, ONLINE_X, false, out + count);
        count += RowPrints(store.GetLocalScores(), row, LOCAL_X, row == mSlot, out + count);
    }
    if (mQuickEnded)
    {
        out[count++].Set(TextPrint::FONT_SMALL, TextPrint::LAYOUT_CENTRED, SCORE_TEXT_X, SCORE_TEXT_Y,
                         mScoreText);
    }
    return count;
}

void HiScoreContents::Draw(ProfileStore& store, float alpha) const
{
    TextPrint prints[MAX_PRINTS];
    const int count = Prints(store, prints);
    for (int i = 0; i < count; ++i)
    {
        prints[i].Draw(alpha);
    }
}
