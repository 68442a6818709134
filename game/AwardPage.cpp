/*
 * Decides which awards the current profile has earned, records them and shows them as a grid of
 * cells with an info text. FindNewAward compares the profile's statistics with the rule table, and
 * Grant marks the award it found as won. UpdateAwardPage then works out the hovered cell and the
 * progress of a reveal, and DrawAwardPage turns that state into covers, highlights and text.
 * Layout has to run before either, since it places the cells and creates the layer they are pushed
 * to.
 */
#include "game/AwardPage.h"

#include <cstdio>

#include "engine/audio/znSoundPool.h"
#include "engine/dev/znDev.h"
#include "engine/interface/znInterface.h"
#include "engine/layer/zn2DPopC.h"
#include "engine/math/znMath.h"
#include "engine/particles/znParticles.h"
#include "engine/resource/znResource.h"
#include "engine/sys/znSys.h"
#include "engine/sys/znTrace.h"
#include "game/GameText.h"
#include "game/ProfileStore.h"

namespace
{

// What wins each kind of award, grade by grade, and how its text reads.
struct AwardRule
{
    int statistic;
    // The statistic must exceed this value; reaching it is not enough.
    double threshold[AwardPage::GRADES];
    // The number printed in the award's text. It is kept apart from the threshold because play
    // time is shown in larger units: 1800 appears as 30 (divided by 60), 7200 as 2 (divided by
    // 3600).
    int shown[AwardPage::GRADES];
    // The texts before and after the number. They are chosen per grade because play time changes
    // its unit after the first grade.
    znResourceId first[AwardPage::GRADES];
    znResourceId second[AwardPage::GRADES];
    // Shown while the award is not won.
    znResourceId hint;
};

constexpr znResourceId T31 = znMakeId('A', 'T', '3', '1');
constexpr znResourceId T32 = znMakeId('A', 'T', '3', '2');
constexpr znResourceId T41 = znMakeId('A', 'T', '4', '1');
constexpr znResourceId T42 = znMakeId('A', 'T', '4', '2');
constexpr znResourceId T51 = znMakeId('A', 'T', '5', '1');
constexpr znResourceId T52 = znMakeId('A', 'T', '5', '2');
constexpr znResourceId TC1 = znMakeId('A', 'T', 'C', '1');
constexpr znResourceId TC2 = znMakeId('A', 'T', 'C', '2');
constexpr znResourceId TD1 = znMakeId('A', 'T', 'D', '1');
constexpr znResourceId TD2 = znMakeId('A', 'T', 'D', '2');
constexpr znResourceId TA1 = znMakeId('A', 'T', 'A', '1');
constexpr znResourceId TA2 = znMakeId('A', 'T', 'A', '2');
constexpr znResourceId TH1 = znMakeId('A', 'T', 'H', '1');
constexpr znResourceId TH2 = znMakeId('A', 'T', 'H', '2');

// A row's position is its kind, which sets both the cell's place on the page and the index of its
// record in the profile. Reordering rows would attach wins already recorded to other awards.
const AwardRule kRules[AwardPage::KINDS] = {
    {ProfileStatistics::MATCHES_OF_3,
     {100, 1000, 10000},
     {100, 1000, 10000},
     {T31, T31, T31},
     {T32, T32, T32},
     znMakeId('A', 'W', 'R', '1')},
    {ProfileStatistics::MATCHES_OF_4,
     {50, 250, 1000},
     {50, 250, 1000},
     {T41, T41, T41},
     {T42, T42, T42},
     znMakeId('A', 'W', 'R', '2')},
    {ProfileStatistics::MATCHES_OF_5,
     {10, 25, 100},
     {10, 25, 100},
     {T51, T51, T51},
     {T52, T52, T52},
     znMakeId('A', 'W', 'R', '3')},
    {ProfileStatistics::COMBOS,
     {100, 1000, 2000},
     {100, 1000, 2000},
     {TC1, TC1, TC1},
     {TC2, TC2, TC2},
     znMakeId('A', 'W', 'R', '4')},
    {ProfileStatistics::BLOCKS,
     {5000, 10000, 50000},
     {5000, 10000, 50000},
     {TD1, TD1, TD1},
     {TD2, TD2, TD2},
     znMakeId('A', 'W', 'R', '5')},
    {ProfileStatistics::PLAY_TIME,
     {1800, 7200, 18000},
     {30, 2, 5},
     {TA1, TH1, TH1},
     {TA2, TH2, TH2},
     znMakeId('A', 'W', 'R', '6')},
};

// Where the cells start and how far apart the rows are; odd kinds on the
// right half.
const int kRightHalfX = 400;
const int kFirstRowY = 128;
const int kRowStep = 140;

// Parts of the page's image.
const int kCoverX = 0;
const int kHoverX = 130;
const int kPartsY = 600;

const int kInfoX = 532;
// The plate the texts stand on; a text too long to fit from kInfoX moves
// left so that it ends on the plate.
const int kPlateLeft = 418;
const int kPlateRight = 782;
const int kInfoTopY = 529;
const int kInfoMiddleY = 539;
const int kInfoBottomY = 549;
const znResourceId kDateText = znMakeId('A', 'W', 'G', 'T');
const znResourceId kNoneHovered = znMakeId('A', 'W', 'N', '1');
const znResourceId kNoneHoveredBelow = znMakeId('A', 'W', 'N', 'S');

const znResourceId kEffect = znMakeId('A', 'W', 'R', 'D');
const znResourceId kSound = znMakeId('M', 'T', 'C', 'H');

// Both edges count as inside, so the area is one pixel wider and higher than the icon.
bool Inside(int x, int y, int left, int top)
{
    return x >= left && x <= left + AwardPage::ICON_WIDTH && y >= top && y <= top + AwardPage::ICON_HEIGHT;
}

} // namespace

AwardPage::AwardPage(ProfileStore& store) : mStore(store) {}

void AwardPage::Layout()
{
    for (int kind = 0; kind < KINDS; kind++)
    {
        for (int grade = 0; grade < GRADES; grade++)
        {
            // Two kinds share a row: kind 3 is odd, so it starts at x 400, and 3 / 2 = 1 puts it
            // at y 128 + 140 = 268.
            mCells[kind][grade].x = (kind % 2 == 1 ? kRightHalfX : 0) + CELL_WIDTH * grade;
            mCells[kind][grade].y = kFirstRowY + kRowStep * (kind / 2);
        }
    }
    mLayer.Create("GMAwards", LAYER_CAPACITY, LAYER_DEPTH);
}

void AwardPage::DestroyLayer()
{
    mLayer.Destroy();
}

// Asked for on each call and not kept, so the page follows a change of the current profile.
PlayerProfile AwardPage::Profile() const
{
    return mStore.GetCurrentProfile();
}

bool AwardPage::CheckAward(int kind, int grade) const
{
    const AwardRule& rule = kRules[kind];
    const ProfileStatistics statistics = Profile().GetStatistics();
    // Play time has its own getter; both cases become double to compare with one threshold table.
    const double value = rule.statistic == ProfileStatistics::PLAY_TIME
                             ? double(statistics.GetPlayTime())
                             : double(statistics.Get(rule.statistic));
    // Strictly greater: with a threshold of 100, a count of 100 wins nothing and 101 wins.
    return value > rule.threshold[grade];
}

// Grades are the outer loop, so a low grade of any kind comes before a higher grade of another.
// One award is returned per call, and the same one again until it is granted: 1500 matches of 3
// give grade 0 first, then grade 1 after Grant.
bool AwardPage::FindNewAward(int& kind, int& grade) const
{
    for (grade = 0; grade < GRADES; grade++)
    {
        for (kind = 0; kind < KINDS; kind++)
        {
            if (!IsWon(kind, grade) && CheckAward(kind, grade))
            {
                return true;
            }
        }
    }
    // The output parameters are also the loop counters and have run past the end here, so they are
    // reset to mean no award.
    kind = -1;
    grade = -1;
    return false;
}

void AwardPage::Grant(int kind, int grade)
{
    // Records are stored kind by kind: with three grades, kind 2 grade 1 is record 7. IsWon and
    // FormatWonDate use the same index.
    AwardRecord award = Profile().GetAward(kind * GRADES + grade);
    award.SetWon(true);
    SYSTEMTIME now = {};
    // GetSystemTime gives UTC, and FormatWonDate prints the stored fields unchanged.
    GetSystemTime(&now);
    award.SetTime(now);
    znTrace::Line("award won %d %d", kind, grade);
}

bool AwardPage::IsWon(int kind, int grade) const
{
    return Profile().GetAward(kind * GRADES + grade).IsWon();
}

bool AwardPage::AnyWon() const
{
    for (int i = 0; i < PlayerProfile::AWARDS; i++)
    {
        if (Profile().GetAward(i).IsWon())
        {
            return true;
        }
    }
    return false;
}

// Puts the shown number between its two texts, so kind 5 grade 1 prints 2. snprintf cuts a text
// that is too long for the buffer and still ends it.
void AwardPage::FormatAwardText(int kind, int grade, char (&out)[TEXT_SIZE]) const
{
    const AwardRule& rule = kRules[kind];
    snprintf(out, sizeof(out), "%s%d%s", GameText(rule.first[grade]), rule.shown[grade],
             GameText(rule.second[grade]));
}

// Meaningful for a won award only, which InfoLines checks first. Hour and minute are padded to two
// digits, as in "09:05".
void AwardPage::FormatWonDate(int kind, int grade, char (&out)[TEXT_SIZE]) const
{
    const SYSTEMTIME won = Profile().GetAward(kind * GRADES + grade).GetTime();
    snprintf(out, sizeof(out), "%s%s %d%s, %d at %02d:%02d", GameText(kDateText),
             znSys::MonthName(won.wMonth), int(won.wDay), znSys::OrdinalSuffix(won.wDay), int(won.wYear),
             int(won.wHour), int(won.wMinute));
}

void AwardPage::UpdateAwardPage(float revealTime, int kind, int grade)
{
    FindHovered();
    // A time of zero or less means no reveal is running. Clearing the pair keeps DrawAwardPage
    // from matching a cell and drawing a fading cover for it.
    if (revealTime <= 0.0f)
    {
        mRevealedKind = -1;
        mRevealedGrade = -1;
        return;
    }
    mRevealedKind = kind;
    mRevealedGrade = grade;
    Reveal(revealTime);
}

void AwardPage::FindHovered()
{
    // The previous cell is remembered so that a trace line is written only when the hover changes,
    // not on each update.
    const int kind = mHoveredKind;
    const int grade = mHoveredGrade;
    mHoveredKind = -1;
    mHoveredGrade = -1;
    int x = 0;
    int y = 0;
    gDev.GetMousePos(x, y);
    // An open screen suppresses hovering altogether. The test for a negative kind in both loops
    // ends the search at the first hit.
    for (int k = 0; k < KINDS && !gInterface.IsScreenOpen() && mHoveredKind < 0; k++)
    {
        for (int g = 0; g < GRADES && mHoveredKind < 0; g++)
        {
            if (Inside(x, y, mCells[k][g].x, mCells[k][g].y))
            {
                mHoveredKind = k;
                mHoveredGrade = g;
            }
        }
    }
    if (kind != mHoveredKind || grade != mHoveredGrade)
    {
        znTrace::Line("award hover %d %d", mHoveredKind, mHoveredGrade);
    }
}

// The cover fades from the first second to the third; the sparkles start
// once the screen has faded in and are let go after the fourth.
void AwardPage::Reveal(float revealTime)
{
    // Held at the start of the fade until then, so the eased amount is 0 and the cover stays
    // whole.
    float t = revealTime > REVEAL_START ? revealTime : REVEAL_START;
    // The running test keeps later updates from spawning a second effect and playing the sound
    // again.
    if (t < RELEASE_TIME && !IsEffectRunning() && g2DPopC.GetFadeState() == zn2DPopC::FADED_IN)
    {
        StartAwardEffect(mRevealedKind, mRevealedGrade);
    }
    if (t > RELEASE_TIME)
    {
        ReleaseEffect();
    }
    // Limited only after the release test above: with t already cut to REVEAL_END, a later
    // RELEASE_TIME could never be passed.
    t = t < REVEAL_END ? t : REVEAL_END;
    mRevealAmount = znMath::CosEase(t, REVEAL_START, REVEAL_END, 0.0f, 1.0f);
}

void AwardPage::DrawAwardPage()
{
    znImage* const image = gInterface.mBackground;
    // Without a background image the cells are skipped, but the info text is still drawn.
    for (int kind = 0; kind < KINDS && image != nullptr; kind++)
    {
        for (int grade = 0; grade < GRADES; grade++)
        {
            if (!IsWon(kind, grade))
            {
                PushCell(image, kCoverX, kind, grade, 1.0f);
            }
            // The fade shows only if the award has already been granted; otherwise the full cover
            // pushed above would hide it. At a reveal amount of 0.25 this cover has alpha 0.75.
            if (kind == mRevealedKind && grade == mRevealedGrade)
            {
                PushCell(image, kCoverX, kind, grade, 1.0f - mRevealAmount);
            }
            if (kind == mHoveredKind && grade == mHoveredGrade)
            {
                PushCell(image, kHoverX, kind, grade, 1.0f);
            }
        }
    }
    TextPrint prints[INFO_LINES];
    const int count = InfoPrints(prints);
    for (int i = 0; i < count; i++)
    {
        prints[i].Draw(1.0f);
    }
}

// Both parts lie on one row of the page's image, so srcX alone picks the cover or the highlight.
void AwardPage::PushCell(znImage* image, int srcX, int kind, int grade, float alpha)
{
    mLayer.Push(image, srcX, kPartsY, CELL_WIDTH, CELL_HEIGHT, CellX(kind, grade), CellY(kind, grade), alpha,
                0xFFFFFFFF);
}

// Fills only the first entries of the array and returns how many; the rest must not be drawn.
int AwardPage::InfoPrints(TextPrint (&out)[INFO_LINES]) const
{
    const int count = InfoLines(out);
    for (int i = 0; i < count; i++)
    {
        FitOnPlate(out[i]);
    }
    return count;
}

void AwardPage::FitOnPlate(TextPrint& print)
{
    const int width = g2DPopC.mFonts[print.mFont].TextWidth(print.mText);
    // The width depends on the print's font, so text and font must be set before this. A width of
    // 300 from 532 would end at 832, so it moves to 482. A text wider than the plate's 364 starts
    // at 418, keeping its beginning on the plate.
    if (print.mX + width > kPlateRight)
    {
        print.mX = kPlateRight - width > kPlateLeft ? kPlateRight - width : kPlateLeft;
    }
}

int AwardPage::InfoLines(TextPrint (&out)[INFO_LINES]) const
{
    const int kind = mHoveredKind;
    const int grade = mHoveredGrade;
    // This has to come first, since a kind of -1 must not index the rules or the awards.
    if (kind < 0)
    {
        out[0].Set(TextPrint::FONT_SMALL, TextPrint::LAYOUT_PLAIN, kInfoX, kInfoTopY, GameText(kNoneHovered));
        out[1].Set(TextPrint::FONT_SMALL, TextPrint::LAYOUT_PLAIN, kInfoX, kInfoBottomY,
                   GameText(kNoneHoveredBelow));
        return 2;
    }
    // A locked award shows its kind's hint alone, the same for each grade.
    if (!IsWon(kind, grade))
    {
        out[0].Set(TextPrint::FONT_SMALL, TextPrint::LAYOUT_PLAIN, kInfoX, kInfoMiddleY,
                   GameText(kRules[kind].hint));
        return 1;
    }
    char text[TEXT_SIZE];
    FormatAwardText(kind, grade, text);
    out[0].Set(TextPrint::FONT_SMALL, TextPrint::LAYOUT_PLAIN, kInfoX, kInfoTopY, text);
    FormatWonDate(kind, grade, text);
    out[1].Set(TextPrint::FONT_SMALL, TextPrint::LAYOUT_PLAIN, kInfoX, kInfoBottomY, text);
    return 2;
}

void AwardPage::StartAwardEffect(int kind, int grade)
{
    if (mStore.IsOptionOn(ProfileStore::SOUND_EFFECTS))
    {
        // The pool may be absent; the award then appears without sound.
        znSoundPool* const pool = gResource.GetSoundPool(kSound);
        if (pool != nullptr)
        {
            pool->PlayAt(SOUND_PITCH, SOUND_VOLUME);
        }
    }
    // Spawned at the centre of the icon, not of the larger or smaller cell part that is drawn.
    mEffect = gParticles.Spawn(kEffect, float(CellX(kind, grade) + ICON_WIDTH / 2),
                               float(CellY(kind, grade) + ICON_HEIGHT / 2));
    mEffectSerial = mEffect != nullptr ? mEffect->GetSerial() : 0;
}

// The effect object can end and be used again for another effect while the pointer is still held.
// The serial noted at the start tells whether it is still the one this page spawned.
bool AwardPage::IsEffectRunning() const
{
    return mEffect != nullptr && mEffect->IsInUse() && mEffect->GetSerial() == mEffectSerial;
}

void AwardPage::ReleaseEffect()
{
    // Only an effect that is still this page's own is stopped. The pointer is dropped either way,
    // so repeated calls after the release time do nothing more.
    if (IsEffectRunning())
    {
        mEffect->StopEmitting();
    }
    mEffect = nullptr;
    mEffectSerial = 0;
}

void AwardPage::TraceCells() const
{
    for (int kind = 0; kind < KINDS; kind++)
    {
        for (int grade = 0; grade < GRADES; grade++)
        {
            // Traces the icon size, the area Inside tests for the mouse, and not the cell size
            // used for drawing.
            znTrace::Line("award cell %d %d %d %d %d %d %s", kind, grade, CellX(kind, grade),
                          CellY(kind, grade), ICON_WIDTH, ICON_HEIGHT, IsWon(kind, grade) ? "won" : "locked");
        }
    }
}
