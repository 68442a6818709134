/*
 * Shows a dialog with sample content and draws what goes on top of it. Start loads the screen,
 * finds the page's entry in SAMPLES and runs its fill function before the dialog is shown; Draw
 * then runs the entry's extra function each frame, with the fonts faded to the dialog's alpha.
 * Either function may be null, and a page without an entry shows the dialog as loaded. Pictures go
 * to the view's own mLayer, not to the layer passed to Draw.
 */
#include "tools/contentview/DialogView.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "engine/interface/znInterface.h"
#include "engine/layer/zn2DPopC.h"
#include "tools/contentview/BlockPainter.h"
#include "tools/contentview/PageDrawing.h"

namespace
{

// The first name also fills the profile field, and the score tables repeat all three in turn.
const char* const kNames[] = {"Mira", "Tomas", "Alexandrine Oaks"};

// Options check boxes and their sample state.
struct Option
{
    const char* name;
    bool on;
};

const Option kOptions[] = {{"fs", false}, {"3d", true}, {"sfx", true}, {"music", true}, {"hint", false}};

// The tally as it stands once the bonus has moved into the score.
const int kScore = 12480;
// The tally prints only the sum, 12480 + 5230 = 17710, while the line under the score tables
// prints kScore alone.
const int kBonus = 5230;
const int kBest = 20115;

// The hi-score tables: ten rows each, the local one with a fresh entry.
const int kTableTop = 180;
// Ten rows from 180 put the last one at 180 + 9 * 25 = 405, above the summary line at 500.
const int kRowStep = 25;
const int kOnlineX = 50;
const int kLocalX = 415;
// Counted from 0, so this is the row numbered 3, and it stands out in the local table only.
const int kHighlightedRow = 2;

// The award shown: kind 1, grade 2.
const int kAwardKind = 1;
const int kAwardGrade = 2;

// The fonts are shared by everything that prints, so whoever lowers the alpha has to set it back
// to 1 afterwards, as Draw does.
void SetAlpha(float alpha)
{
    for (znFont& font : g2DPopC.mFonts)
    {
        font.mAlpha = alpha;
    }
}

} // namespace

// Names must match those in PageTable exactly, case included, because FindSample compares with
// strcmp. After a rename on one side only, the dialog would appear without its samples.
const DialogView::Sample DialogView::SAMPLES[] = {
    {"dlg_chuser", &DialogView::FillNames, nullptr},
    {"dlg_profile", &DialogView::FillProfile, nullptr},
    {"dlg_options", &DialogView::FillOptions, nullptr},
    {"dlg_eol", nullptr, &DialogView::DrawTally},
    {"dlg_pause", &DialogView::FillPause, nullptr},
    {"dlg_hiscores", &DialogView::FillHiscores, &DialogView::DrawTables},
    {"dlg_award", &DialogView::FillAward, &DialogView::DrawAwardIcon},
    {"dlg_tutorial", &DialogView::FillSmallTip, &DialogView::DrawSmallTipBlock},
    {"dlg_tutorial_big", &DialogView::FillBigTip, &DialogView::DrawBigTipBlock},
};

DialogView::DialogView(const PageInfo& info, znMessageListener* listener) : mInfo(info), mListener(listener)
{
}

const DialogView::Sample* DialogView::FindSample() const
{
    for (const Sample& sample : SAMPLES)
    {
        if (std::strcmp(sample.page, mInfo.name) == 0)
        {
            return &sample;
        }
    }
    return nullptr;
}

void DialogView::Start()
{
    mLayer.Create("DialogView", LAYER_CAPACITY, LAYER_DEPTH);
    mScreen.Load(mInfo.dlg, mListener, 0, mInfo.centreX, mInfo.centreY, 0);
    const Sample* const sample = FindSample();
    // The fill function runs once, after Load, because it looks up buttons, fields and texts that
    // the loaded screen provides.
    if (sample != nullptr && sample->fill != nullptr)
    {
        (this->*sample->fill)();
    }
    mScreen.Show(false, false);
}

void DialogView::Stop()
{
    // mScreen is a member and dies with this view, so the interface has to let go of it before it
    // is unloaded.
    gInterface.Forget(&mScreen);
    mScreen.Unload();
    mLayer.Destroy();
}

void DialogView::Draw(znLayer& layer)
{
    (void)layer;
    const Sample* const sample = FindSample();
    if (sample == nullptr || sample->extra == nullptr)
    {
        return;
    }
    // The screen's alpha runs to 255 and the fonts' to 1, so 51 becomes 0.2 and the printed text
    // fades along with the dialog.
    SetAlpha(mScreen.mAlpha / 255.0f);
    (this->*sample->extra)(mLayer);
    SetAlpha(1.0f);
}

void DialogView::SetWidth(const char* button, int width)
{
    znButton* const found = mScreen.FindButton(button);
    // A name the dialog doesn't have is passed over, and its width change is simply lost.
    if (found != nullptr)
    {
        found->mWidth = width;
    }
}

// The first three text lines are the players' names.
void DialogView::FillNames()
{
    // Stops at the screen's own text count, so a dialog with fewer lines takes fewer names;
    // snprintf cuts a name that is too long for its line.
    for (int i = 0; i < 3 && i < mScreen.mTextCount; i++)
    {
        std::snprintf(mScreen.mTexts[i].mText, sizeof(mScreen.mTexts[i].mText), "%s", kNames[i]);
    }
}

void DialogView::FillProfile()
{
    znEditField* const name = mScreen.FindEditField("name");
    if (name != nullptr)
    {
        name->SetText(kNames[0]);
    }
}

void DialogView::FillOptions()
{
    for (const Option& option : kOptions)
    {
        znCheckBox* const box = mScreen.FindCheckBox(option.name);
        if (box != nullptr)
        {
            box->SetChecked(option.on);
        }
    }
}

void DialogView::FillPause()
{
    for (const char* button : {"options", "resu", "atgm", "agai"})
    {
        SetWidth(button, 200);
    }
}

void DialogView::FillHiscores()
{
    SetWidth("hssubmit", 350);
}

void DialogView::FillAward()
{
    char text[256];
    // The number stands between two listed texts. A missing one becomes an empty string, and
    // anything past 255 characters is cut.
    std::snprintf(text, sizeof(text), "%s%d%s", PageDrawing::Text("AT41"), 1000, PageDrawing::Text("AT42"));
    mScreen.WrapText(text, 20, -1);
}

void DialogView::FillSmallTip()
{
    mScreen.WrapText(PageDrawing::Text("SPT1"), 20, -1);
}

void DialogView::FillBigTip()
{
    mScreen.WrapText(PageDrawing::Text("SPT0"), 20, -1);
}

void DialogView::DrawTally(znLayer& layer)
{
    (void)layer;
    znFont& font = g2DPopC.mFonts[1];
    const int x = mScreen.mX;
    const int y = mScreen.mY;
    const int w = mScreen.mWidth;
    font.PrintfCentered(x + w / 2, y + 130, "Level %d - %d", 3, 7);
    // Padded with zeros to six digits, so the sum reads 017710.
    font.Printf(x + w / 2 - 100, y + 160, "%s   %06d", PageDrawing::Text("SMSC"), kScore + kBonus);
    font.PrintfCentered(x + w / 2, y + 195, "%s%d", PageDrawing::Text("SBST"), kBest);
}

void DialogView::DrawTables(znLayer& layer)
{
    (void)layer;
    znFont& small = g2DPopC.mFonts[1];
    znFont& normal = g2DPopC.mFonts[0];
    for (int row = 0; row < 10; row++)
    {
        const int y = kTableTop + row * kRowStep;
        for (const int x : {kOnlineX, kLocalX})
        {
            small.Printf(x, y, "%2d.", row + 1);
            znFont& nameFont = x == kLocalX && row == kHighlightedRow ? normal : small;
            // Rows 0 to 6 hold entries and the last three show a dash and a zero. Scores drop by
            // 7919 a row, from 90000 down to 90000 - 6 * 7919 = 42486.
            const bool empty = row >= 7;
            nameFont.Printf(x + 25, y, "%s", empty ? "-" : kNames[row % 3]);
            // The score uses the normal font at 0.6 size. The scaling is undone right after, since
            // the same font object prints the highlighted name and is used outside this view.
            normal.mScaled = true;
            normal.mDrawScale = 0.6f;
            normal.mAdvanceScale = 0.6f;
            normal.PrintfFixed(x + 235, y, "%8d", empty ? 0 : 90000 - row * 7919);
            normal.mScaled = false;
            normal.mDrawScale = 1.0f;
            normal.mAdvanceScale = 1.0f;
        }
    }
    small.PrintfCentered(400, 500, "Your score is: %d. %sYour best score is: %d.", kScore, "", kBest);
}

void DialogView::DrawAwardIcon(znLayer& layer)
{
    znImage* const awards = PageDrawing::Image("AWRD");
    const float alpha = mScreen.mAlpha / 255.0f;
    const int x = 400 - 60;
    const int y = 300 - 10;
    // Kinds lie two to a row of the picture, odd ones starting at x 400, with grades 130 apart.
    // Kind 1, grade 2 is cut from x 400 + 260 = 660, y 128; kind 2 at the same grade would come
    // from x 260, y 268.
    const int iconX = (kAwardKind % 2 == 1 ? 400 : 0) + 130 * kAwardGrade;
    const int iconY = 128 + 140 * (kAwardKind / 2);
    PageDrawing::Cell(layer, awards, iconX, iconY, 120, 90, x, y, alpha);
    // A second cell of the same size goes to the same place, pushed after the icon.
    PageDrawing::Cell(layer, awards, 269, 600, 120, 90, x, y, alpha);
}

void DialogView::DrawSmallTipBlock(znLayer& layer)
{
    DrawTipBlock(layer, 3, 9, 36);
}

void DialogView::DrawBigTipBlock(znLayer& layer)
{
    DrawTipBlock(layer, 5, 8, -2);
}

void DialogView::DrawTipBlock(znLayer& layer, int kind, int type, int offsetY)
{
    const BlockLook look{kind, type};
    // Placed from the dialog's middle, so the block follows the dialog: one at x 250 and 300 wide
    // gives 250 + 150 - 36 = 364.
    const int x = mScreen.mX + mScreen.mWidth / 2 - 36;
    const int y = mScreen.mY + mScreen.mHeight / 2 + offsetY;
    BlockPainter::Draw(layer, PageDrawing::Image("BRIK"), look, x, y, mScreen.mAlpha / 255.0f);
}
