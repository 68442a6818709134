/*
 * Turns the current profile's progress into a clickable map and hands the chosen level to the play
 * screen. Init must read the cities before it places the buttons, place the buttons before it
 * marks the next level, and mark that level before it decides on the first boxes. After that the
 * mouse sets mHovered, a click copies it to mChosen, and StartChosenLevel passes mChosen to gGame
 * and asks for the mode change. Drawing only reads these levels and the progress; it pushes the
 * sprites to mLayer and leaves the two text lines to TextPrint.
 */
#include "game/GMMap.h"

#include <cstdio>
#include <cstring>

#include "engine/dev/znDev.h"
#include "engine/interface/znInterface.h"
#include "engine/kernel/znModuleManager.h"
#include "engine/layer/zn2DPopC.h"
#include "engine/math/znMath.h"
#include "engine/particles/znParticles.h"
#include "engine/resource/znColors.h"
#include "engine/resource/znResource.h"
#include "engine/sys/znSys.h"
#include "engine/sys/znTrace.h"
#include "game/Game.h"
#include "game/GameText.h"
#include "game/MngTutorial.h"
#include "game/ProfileStore.h"
#include "platform/win32/Keyboard.h"

namespace
{

const char* const kMapItf = "data\\itf\\map.itf";
const znResourceId kSheet = znMakeId('B', 'R', 'I', 'K');
const znResourceId kNextEffect = znMakeId('S', 'H', 'N', 'M');

// A city's marker by where it lies from the next level's city.
struct MarkerCell
{
    int srcX;
    int width;
    bool pulses;
};
// The marker cells and the arrows share one row of the sheet at y 360: markers from x 0, 42 and
// 84, the last ending at 118, then the arrows from 119 and 187. Widening one cell would cut into
// its neighbour.
const MarkerCell kNextCityMarker = {0, 42, true};
const MarkerCell kEarlierCityMarker = {42, 42, false};
const MarkerCell kLaterCityMarker = {84, 34, false};
const int kMarkerSrcY = 360;
const int kMarkerHeight = 38;
const int kMarkerShiftX = 5;

// The frame around a button, by the panel's orientation.
struct FrameCell
{
    int srcX;
    int srcY;
    int width;
    int height;
};
// The portrait cell ends at 397 + 44 = 441, just where the landscape cell begins.
const FrameCell kPortraitFrame = {7, 397, 70, 44};
const FrameCell kLandscapeFrame = {7, 441, 95, 38};
const int kFrameShiftX = -8;
const int kFrameShiftY = -9;

// The arrows either side of the chosen button.
const int kArrowSrcY = 360;
const int kArrowWidth = 67;
const int kArrowHeight = 38;
const int kLeftArrowSrcX = 119;
const int kRightArrowSrcX = 187;

const uint32_t kOpenTint = 0xFF19FA64;
const uint32_t kLockedTint = 0xFF1919FF;

const int kTextX = 158;
const int kTextY[GMMap::TEXT_LINES] = {470, 490};

// The two lines with nothing under the mouse.
struct IdleTexts
{
    znResourceId first;
    znResourceId second;
};
const IdleTexts kAllDoneTexts = {znMakeId('M', 'G', 'I', 'F'), znMakeId('M', 'G', 'F', '2')};
const IdleTexts kPlayingTexts = {znMakeId('M', 'N', 'O', 'S'), znMakeId('M', 'N', 'S', '2')};

const znResourceId kLockedText = znMakeId('M', 'N', 'A', 'Y');
const znResourceId kOpenText = znMakeId('M', 'C', 'T', 'S');
const znResourceId kBestText = znMakeId('M', 'B', 'S', 'T');
const znResourceId kChosenText = znMakeId('M', 'D', 'B', 'L');

} // namespace

const GMMap::BoxLook GMMap::LOCKED_BOX = {&GMMap::mLockedBox, znMessageBox::TYPE_NONE, 0,
                                          znMakeId('M', 'P', 'N', 'D')};
const GMMap::BoxLook GMMap::HELP_BOX = {&GMMap::mHelpBox, znMessageBox::TYPE_NONE,
                                        znMakeId('H', 'L', 'P', 'M'), znMakeId('M', 'H', 'L', 'P')};

const GMMap::CodeRow GMMap::CODES[] = {
    {"play", &GMMap::Play},
    {"help", &GMMap::OpenHelp},
};

// Looked up through the store's current profile at each call and kept in no member, so callers
// follow a change of profile.
LevelProgressTable GMMap::Progress()
{
    return gGame->GetStore().GetCurrentProfile().GetProgress();
}

bool GMMap::Init()
{
    znGameMode::Init();
    gInterface.Clear();
    gInterface.LoadItf(kMapItf, this);
    mLayer.Create("Map", LAYER_CAPACITY, LAYER_DEPTH);
    mCities.Read();
    PlaceButtons();
    MarkNextLevel();
    ShowFirstBoxes();
    return true;
}

// Each button on the trace, so a driver of the program can click it.
void GMMap::PlaceButtons()
{
    // Only the cities read get buttons; the rest of mButtons keeps its zero rectangles, which is
    // why other loops also stop at GetCount().
    const LevelProgressTable progress = Progress();
    for (int city = 0; city < mCities.GetCount(); city++)
    {
        for (int level = 0; level < CityTable::LEVELS; level++)
        {
            const CityTable::Button button = CityTable::ButtonOf(mCities.GetCity(city), level);
            mButtons[city][level] = button;
            znTrace::Line("map level %d %d %d %d %d %d done %d unlocked %d", city, level, button.x, button.y,
                          button.width, button.height, progress.IsDone(city, level) ? 1 : 0,
                          progress.IsUnlocked(city, level) ? 1 : 0);
        }
    }
}

// Every open level not done becomes the chosen and next one; the first of
// them glitters.
void GMMap::MarkNextLevel()
{
    const LevelProgressTable progress = Progress();
    for (int city = 0; city < mCities.GetCount(); city++)
    {
        for (int level = 0; level < CityTable::LEVELS; level++)
        {
            // Locked and finished levels are both passed over, so with everything done mNext stays
            // NONE and mChosen keeps its value.
            if (!progress.IsUnlocked(city, level) || progress.IsDone(city, level))
            {
                continue;
            }
            const CityTable::Button& button = mButtons[city][level];
            // mNext is still none only at the first match, so one effect at most is asked for,
            // however many open levels follow.
            if (mNext.IsNone())
            {
                mEffect = gParticles.Spawn(kNextEffect, float(button.x + button.width / 2),
                                           float(button.y + button.height / 2));
                // The serial is taken at the spawn so that ForgetEffect can later tell this start
                // from another one in the same slot.
                mEffectSerial = mEffect != nullptr ? mEffect->GetSerial() : 0;
            }
            mNext = {city, level};
            mChosen = mNext;
        }
    }
}

void GMMap::ShowFirstBoxes()
{
    // With every level done mNext is NONE, not {0, 0}, so the help box does not open by itself
    // then.
    if (mNext == Level{0, 0} && !gGame->IsMapHelpShown())
    {
        gGame->SetMapHelpShown();
        ShowBox(HELP_BOX);
    }
    const znResourceId title = gGame->GetMapMessageTitle();
    const znResourceId text = gGame->GetMapMessageText();
    // A message that finds a screen open, such as the help box, is neither shown nor cleared;
    // gGame keeps it for a later visit.
    if (!gInterface.IsScreenOpen() && (title != 0 || text != 0))
    {
        mMessageBox.Show(GameText(title), GameText(text), znMessageBox::TYPE_OK, this, 0, -1, -1);
        gGame->SetMapMessage(0, 0);
    }
}

// The look names its box by member pointer, so the static tables can serve whichever map exists.
// The map passes itself as the listener, which brings the box's codes to OnMessage.
void GMMap::ShowBox(const BoxLook& look)
{
    (this->*look.box).Show(GameText(look.titleId), GameText(look.textId), look.type, this, 0, -1, -1);
}

// The title screen's tips close only while it lasts: one it left open would
// stand over the first cities for good.
bool GMMap::Refresh(float)
{
    if (gTutorial != nullptr)
    {
        gTutorial->CloseTip();
    }
    // While a box is open mHovered keeps its last value, so its frame and text stay, and a click
    // on the box cannot also choose a button beneath it.
    if (!gInterface.IsScreenOpen())
    {
        TakeMouse();
    }
    return true;
}

void GMMap::TakeMouse()
{
    int x = -1;
    int y = -1;
    gDev.GetMousePos(x, y);
    const Level hovered = LevelAt(x, y);
    // Leaving a button for empty map is a change too, and sounds like entering one.
    if (hovered != mHovered)
    {
        gInterface.PlayHoverSound();
    }
    // Must be stored before the click is handled, since Click works on mHovered.
    mHovered = hovered;
    if (gDev.GetKey(VK_LBUTTON).justPressed && !mHovered.IsNone())
    {
        Click();
    }
}

GMMap::Level GMMap::LevelAt(int x, int y) const
{
    for (int city = 0; city < mCities.GetCount(); city++)
    {
        for (int level = 0; level < CityTable::LEVELS; level++)
        {
            if (mButtons[city][level].Contains(x, y))
            {
                return {city, level};
            }
        }
    }
    return NONE;
}

void GMMap::Click()
{
    gInterface.PlayClickSound();
    // A locked level leaves mChosen alone, so "play" still starts the earlier choice.
    if (!Progress().IsUnlocked(mHovered.city, mHovered.level))
    {
        ShowBox(LOCKED_BOX);
        return;
    }
    // Set before the double click is tested, so that StartChosenLevel starts the level under the
    // mouse.
    mChosen = mHovered;
    if (gDev.IsDoubleClick())
    {
        StartChosenLevel();
    }
}

// Also from a quick or unending game's last box: the level is an
// adventure's.
void GMMap::StartChosenLevel()
{
    znTrace::Line("map play %d %d", mChosen.city, mChosen.level);
    gGame->SetCityLevel(mChosen.city, mChosen.level);
    // 0 is GMGame::KIND_ADVENTURE.
    gGame->SetPlayKind(0);
    gModuleManager->SetNextMode(Game::MODE_PLAY, true);
}

bool GMMap::OnMessage(const char* code, int value)
{
    // The map's own codes are looked up first; a code found here never reaches gGame.
    for (const CodeRow& row : CODES)
    {
        if (std::strcmp(row.code, code) == 0)
        {
            return (this->*row.action)();
        }
    }
    return gGame->OnMessage(code, value);
}

bool GMMap::Play()
{
    StartChosenLevel();
    return true;
}

bool GMMap::OpenHelp()
{
    ShowBox(HELP_BOX);
    return false;
}

bool GMMap::Draw()
{
    znImage* const sheet = gResource.GetImage(kSheet);
    DrawPanels(gInterface.mBackground);
    DrawMarkers(sheet);
    DrawHighlights(sheet);
    DrawTexts();
    return true;
}

// Finished cities whole; in the others, the done buttons from the first on.
void GMMap::DrawPanels(znImage* map)
{
    const LevelProgressTable progress = Progress();
    for (int c = 0; c < mCities.GetCount(); c++)
    {
        const CityTable::City& city = mCities.GetCity(c);
        int done = 0;
        // Counts up to the first level not done. With levels 0, 1 and 3 done the count is 2, and
        // level 3 is not drawn as done.
        while (done < CityTable::LEVELS && progress.IsDone(c, done))
        {
            done++;
        }
        if (done == CityTable::LEVELS)
        {
            mLayer.Push(map, city.sourceX, city.sourceY, CityTable::PanelWidth(city),
                        CityTable::PanelHeight(city), city.panelX, city.panelY, 1.0f, ZN_WHITE);
            continue;
        }
        for (int level = 0; level < done; level++)
        {
            const CityTable::Button& button = mButtons[c][level];
            // The button's offset within its panel is also its offset within the source picture: a
            // button 30 pixels right of panelX is cut from sourceX + 30.
            mLayer.Push(map, city.sourceX + button.x - city.panelX, city.sourceY + button.y - city.panelY,
                        button.width, button.height, button.x, button.y, 1.0f, ZN_WHITE);
        }
    }
}

void GMMap::DrawMarkers(znImage* sheet)
{
    const float pulse = znMath::CosRemap(15.0f * gSys.GetTime(), 0.8f, 1.3f);
    for (int c = 0; c < mCities.GetCount(); c++)
    {
        // None has to be tested first: its city is -1, which would otherwise give every city the
        // later marker. With the next level in city 2, cities 0 and 1 get the earlier marker, 2
        // the pulsing one and 3 onwards the later one.
        const MarkerCell& cell = mNext.IsNone() || c < mNext.city
                                     ? kEarlierCityMarker
                                     : (c == mNext.city ? kNextCityMarker : kLaterCityMarker);
        const CityTable::City& city = mCities.GetCity(c);
        mLayer.PushRotated(sheet, cell.srcX, kMarkerSrcY, cell.width, kMarkerHeight,
                           city.markerX + kMarkerShiftX, city.markerY, 1.0f, ZN_WHITE,
                           cell.pulses ? pulse : 1.0f, 0.0f);
    }
}

void GMMap::DrawHighlights(znImage* sheet)
{
    const float a = znMath::CosRemap(10.0f * gSys.GetTime(), 0.0f, 1.0f);
    // mChosen starts out in the last city of the full table, which may lie beyond the cities read;
    // without this test a city and button that were never filled would be used.
    if (mChosen.city < mCities.GetCount())
    {
        // When both are the same level, the hovered frame below takes its place, so two frames
        // never overlap.
        if (mChosen != mHovered)
        {
            DrawFrame(sheet, mChosen, (a + 1.0f) / 2.0f, ZN_WHITE);
        }
        const CityTable::Button& chosen = ButtonOf(mChosen);
        // As a goes from 0 to 1 the arrows go from alpha 0.35 to 0.7 and move 0 to 10 pixels
        // outwards, while the frame above goes from 0.5 to 1.
        const float alpha = 0.7f * (a + 1.0f) / 2.0f;
        const int shift = int(10.0f * a);
        // Centres the arrow on the button's height: for a button 20 high it starts 10 - 19 = -9,
        // nine pixels above the button's top.
        const int y = chosen.y + chosen.height / 2 - kArrowHeight / 2;
        mLayer.Push(sheet, kLeftArrowSrcX, kArrowSrcY, kArrowWidth, kArrowHeight,
                    chosen.x - kArrowWidth - shift, y, alpha, ZN_WHITE);
        mLayer.Push(sheet, kRightArrowSrcX, kArrowSrcY, kArrowWidth, kArrowHeight,
                    chosen.x + chosen.width + shift, y, alpha, ZN_WHITE);
    }
    if (!mHovered.IsNone())
    {
        const bool open = Progress().IsUnlocked(mHovered.city, mHovered.level);
        DrawFrame(sheet, mHovered, 1.0f, open ? kOpenTint : kLockedTint);
    }
}

void GMMap::DrawFrame(znImage* sheet, const Level& level, float alpha, uint32_t color)
{
    const FrameCell& cell = mCities.GetCity(level.city).portrait != 0 ? kPortraitFrame : kLandscapeFrame;
    const CityTable::Button& button = ButtonOf(level);
    mLayer.Push(sheet, cell.srcX, cell.srcY, cell.width, cell.height, button.x + kFrameShiftX,
                button.y + kFrameShiftY, alpha, color);
}

void GMMap::DrawTexts() const
{
    TextPrint lines[TEXT_LINES];
    FillTexts(lines);
    for (const TextPrint& line : lines)
    {
        line.Draw(1.0f);
    }
}

void GMMap::FillTexts(TextPrint (&lines)[TEXT_LINES]) const
{
    char texts[TEXT_LINES][TextPrint::TEXT_SIZE] = {};
    if (mHovered.IsNone())
    {
        const IdleTexts& idle = Progress().AllDone() ? kAllDoneTexts : kPlayingTexts;
        // Game text goes through "%s" so that a percent sign in it is not read as a format, and
        // snprintf cuts it to the buffer.
        std::snprintf(texts[0], sizeof(texts[0]), "%s", GameText(idle.first));
        std::snprintf(texts[1], sizeof(texts[1]), "%s", GameText(idle.second));
    }
    else
    {
        // Levels count from 0 inside and from 1 on the screen: city 0, level 3 reads "Level 1 -
        // 4".
        std::snprintf(texts[0], sizeof(texts[0]), "Level %d - %d", mHovered.city + 1, mHovered.level + 1);
        DescribeHovered(texts[1], sizeof(texts[1]));
    }
    for (int i = 0; i < TEXT_LINES; i++)
    {
        lines[i].Set(TextPrint::FONT_SMALL, TextPrint::LAYOUT_PLAIN, kTextX, kTextY[i], texts[i]);
    }
}

// A done level shows its best score unless it is the one chosen.
void GMMap::DescribeHovered(char* text, size_t size) const
{
    const LevelProgressTable progress = Progress();
    const bool open = progress.IsUnlocked(mHovered.city, mHovered.level);
    const bool done = progress.IsDone(mHovered.city, mHovered.level);
    if (done && mHovered != mChosen)
    {
        std::snprintf(text, size, "%s%d", GameText(kBestText),
                      int(progress.GetBestScore(mHovered.city, mHovered.level)));
        return;
    }
    // What is left is a locked level, an open one not done, or a done one that is also chosen.
    // Being chosen makes no difference to a level not yet done, which keeps kOpenText.
    std::snprintf(text, size, "%s", GameText(!open ? kLockedText : (!done ? kOpenText : kChosenText)));
}

bool GMMap::Term()
{
    gInterface.Clear();
    mLayer.Destroy();
    // The effect lives in gParticles, not in mLayer, so destroying the layer does not end it.
    ForgetEffect();
    return true;
}

// The slot may have been emptied and started again by someone else.
void GMMap::ForgetEffect()
{
    if (mEffect != nullptr && mEffect->GetSerial() == mEffectSerial)
    {
        mEffect->Destroy();
    }
    // Cleared even when the slot now holds another start, so a second call does nothing.
    mEffect = nullptr;
}
