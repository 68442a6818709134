/*
 * Runs the main menu: a scrolling ticker of the current player's statistics, tips for hovered
 * items, and the choosing, creating and deleting of players. OnMessage looks a button's code up in
 * CODES, then among the slot codes, and passes the rest to the game. Actions that change the
 * current profile update the store, refresh the ticker and the end sequence button, then save.
 * Where a box must ask first, the request is kept in a member until the box's answer arrives as
 * another code.
 */
#include "game/menu.h"

#include <cstdio>
#include <cstring>

#include "engine/dev/znDev.h"
#include "engine/interface/znInterface.h"
#include "engine/kernel/znModuleManager.h"
#include "engine/layer/zn2DPopC.h"
#include "engine/resource/znResource.h"
#include "engine/sys/znTrace.h"
#include "game/Game.h"
#include "game/MngTutorial.h"
#include "game/ProfileStore.h"

// 0 or 1, flipped by RefreshCheat. As a global it keeps its value when a menu object is destroyed
// and a new one made.
uint8_t gCheatCode = 0;

namespace
{

enum PlayKind
{
    KIND_ADVENTURE = 0,
    KIND_QUICK = 1,
    KIND_UNENDING = 2,
};

struct BoxLook
{
    znResourceId caption;
    znResourceId text;
    int type;
    // The buttons' names, in the box's order; null keeps the box's own.
    const char* buttons[2];
};

// ShowBox indexes this table with a Box value, so the rows must stay in that enum's order. The
// button names are codes that CODES must also list.
const BoxLook kBoxes[] = {
    {znMakeId('U', 'R', 'S', 'A'),
     znMakeId('U', 'R', 'S', 'T'),
     znMessageBox::TYPE_YES_NO,
     {"yesneverplayed", "noneverplayed"}},
    {znMakeId('M', 'I', 'V', 'N'), znMakeId('T', 'I', 'V', 'N'), znMessageBox::TYPE_OK, {nullptr, nullptr}},
    {znMakeId('M', 'D', 'P', 'C'),
     znMakeId('T', 'D', 'P', 'C'),
     znMessageBox::TYPE_YES_NO,
     {"yesdpc", "nodpc"}},
};

struct ItemTip
{
    const char* item;
    znResourceId text;
};

// Searched in order: the first visible, hovered item decides the tip.
const ItemTip kItemTips[] = {
    {"adventure", znMakeId('G', 'M', 'A', 'D')},
    {"quickgame", znMakeId('G', 'M', 'Q', 'G')},
    {"unending", znMakeId('G', 'M', 'U', 'E')},
    {"awrd", znMakeId('G', 'M', 'A', 'W')},
};

const znResourceId kSelectText = znMakeId('S', 'L', 'C', 'T');
const znResourceId kNewText = znMakeId('N', 'E', 'W', 'U');

const char* const kKindNames[] = {"Palm", "Sunglasses", "Plane", "Suitcase", "Letter", "Camera", "Sun"};

// The statistics on one line each: a format and the statistic it shows.
struct CountLine
{
    int line;
    const char* format;
    int statistic;
};

const CountLine kCountLines[] = {
    {2, "Levels Completed: %2d", ProfileStatistics::LEVELS_COMPLETED},
    {3, "3-Block Matches: %d", ProfileStatistics::MATCHES_OF_3},
    {4, "4-Block Matches: %d", ProfileStatistics::MATCHES_OF_4},
    {5, "5-Block Matches: %d", ProfileStatistics::MATCHES_OF_5},
    {6, "Total blocks matches: %d", ProfileStatistics::BLOCKS},
    {14, "Number of Combos: %d", ProfileStatistics::COMBOS},
    {15, "Max Combo: %d", ProfileStatistics::LONGEST_COMBO},
    {16, "Max Blocks in Combo: %d", ProfileStatistics::MOST_BLOCKS_IN_COMBO},
};
const int kFirstKindLine = 7;
const int kLastTickerLine = menu::TICKER_LINES - 1;

const int kTickerX = 230;
const int kTickerY = 500;
const int kTickerStep = 22;
const int kSlots = ProfileStore::PROFILES;
const int kFirstCityLevels = 10;
const int kSmallFont = 1;

// An absent text is empty.
const char* Text(znResourceId id)
{
    const char* const text = gResource.GetText(id);
    return text != nullptr ? text : "";
}

bool IsNamed(int slot)
{
    return gGame->GetStore().GetProfile(slot).IsUsed();
}

int FirstNamed()
{
    for (int slot = 0; slot < kSlots; slot++)
    {
        if (IsNamed(slot))
        {
            return slot;
        }
    }
    return -1;
}

// Delete moves this player into the freed slot, so that used slots stay together at the front. -1
// when no slot is used.
int LastNamed()
{
    for (int slot = kSlots - 1; slot >= 0; slot--)
    {
        if (IsNamed(slot))
        {
            return slot;
        }
    }
    return -1;
}

int FirstUnnamed()
{
    for (int slot = 0; slot < kSlots; slot++)
    {
        if (!IsNamed(slot))
        {
            return slot;
        }
    }
    return -1;
}

bool FirstCityDone(const LevelProgressTable& progress)
{
    for (int level = 0; level < kFirstCityLevels; level++)
    {
        if (!progress.IsDone(0, level))
        {
            return false;
        }
    }
    return true;
}

bool Held(int key)
{
    return gDev.GetKey(key).held;
}

} // namespace

// Codes are compared whole, and an action's result is what OnMessage returns. Answering no to a
// deletion reopens the player list through "nodpc".
const menu::CodeRow menu::CODES[] = {
    {"adventure", &menu::Play, KIND_ADVENTURE},
    {"quickgame", &menu::AskToPlay, KIND_QUICK},
    {"unending", &menu::AskToPlay, KIND_UNENDING},
    {"yesneverplayed", &menu::PlayAnyway, 0},
    {"noneverplayed", &menu::Nothing, 0},
    {"trav", &menu::Nothing, 0},
    {"chus", &menu::OpenChooseUser, 0},
    {"changeuser", &menu::OpenChooseUser, 0},
    {"nodpc", &menu::OpenChooseUser, 0},
    {"endsequence", &menu::SwitchTo, Game::MODE_END},
    {"createprofileok", &menu::CreateProfile, 0},
    {"yesdpc", &menu::Delete, 0},
};

// Followed by the slot's digit, 1 to 3.
const menu::SlotRow menu::SLOT_CODES[] = {
    {"select", &menu::Select},
    {"delete", &menu::AskToDelete},
};

menu::menu()
    : mTicker(), mTickerFirst(TICKER_START), mTickerFraction(0.0f), mRequestedKind(0), mSlotToDelete(0),
      mCheatLatch(0)
{
    gGame->SetMenu(this);
}

menu::~menu()
{
    // Without this the game would keep a pointer to a destroyed menu. With no game left there is
    // nothing to clear.
    if (gGame != nullptr)
    {
        gGame->SetMenu(nullptr);
    }
}

ProfileStore& menu::Store()
{
    return gGame->GetStore();
}

bool menu::Init()
{
    znGameMode::Init();
    // Whatever the last mode left in the interface goes first. The main menu and both dialogs must
    // be loaded before the steps below, which show mProfile and look up a button.
    gInterface.Clear();
    gInterface.LoadItf("data\\itf\\mainmenu.itf", this);
    mChooseUser.Load("data\\itf\\chuser.dlg", this, 0, -1, -1, 0);
    mProfile.Load("data\\itf\\profile.dlg", this, 0, -1, -1, 0);
    // With no player at all, the menu asks for a name at once.
    if (FirstNamed() < 0)
    {
        OpenNewProfile();
    }
    RefreshPlayer();
    return true;
}

// The ticker, and the end sequence for a player who has done every level.
void menu::RefreshPlayer()
{
    char name[SaveBytes::NAME_SIZE + 1];
    Store().GetCurrentProfile().GetName(name);
    znTrace::Line("player %d %s", Store().GetCurrentProfileIndex(), name);
    FillTicker();
    znButton* const end = gInterface.FindButton("endsequence");
    if (end != nullptr)
    {
        end->mHidden = !Store().GetCurrentProfile().GetProgress().AllDone();
    }
}

void menu::FillTicker()
{
    PlayerProfile player = Store().GetCurrentProfile();
    const ProfileStatistics statistics = player.GetStatistics();
    const float t = statistics.GetPlayTime();
    // 7400 seconds give int(2.06) = 2 hours and int(123.3) - 120 = 3 minutes, shown as "2 hr 03
    // min".
    const int hours = int(t * 0.00027777778f);
    const int minutes = int(t * 0.016666668f) - 60 * hours;
    std::memset(mTicker, 0, sizeof(mTicker));
    std::snprintf(mTicker[0], TICKER_LINE_SIZE, "Total Score: %05d", int(player.GetProgress().TotalScore()));
    std::snprintf(mTicker[1], TICKER_LINE_SIZE, "Real Play Time: %d hr %02d min", hours, minutes);
    for (const CountLine& row : kCountLines)
    {
        std::snprintf(mTicker[row.line], TICKER_LINE_SIZE, row.format, int(statistics.Get(row.statistic)));
    }
    for (int kind = 0; kind < int(sizeof(kKindNames) / sizeof(kKindNames[0])); kind++)
    {
        std::snprintf(mTicker[kFirstKindLine + kind], TICKER_LINE_SIZE, "%s Matches: %d", kKindNames[kind],
                      int(statistics.Get(ProfileStatistics::MATCHES_BY_KIND + kind)));
    }
}

bool menu::Refresh(float dt)
{
    AdvanceTicker(dt);
    RefreshTip();
    RefreshCheat();
    return true;
}

// mTickerFraction is how far the rows have moved towards the next line, one line a second. The
// surplus is carried over, so the speed does not depend on the frame rate: 0.95 + 0.1 moves one
// line on and leaves 0.05.
void menu::AdvanceTicker(float dt)
{
    mTickerFraction += dt;
    if (mTickerFraction > 1.0f)
    {
        mTickerFraction -= 1.0f;
        mTickerFirst++;
        if (mTickerFirst > kLastTickerLine)
        {
            mTickerFirst = TICKER_START;
        }
    }
}

void menu::RefreshTip()
{
    if (gTutorial == nullptr)
    {
        return;
    }
    for (const ItemTip& row : kItemTips)
    {
        const znButton* const item = gInterface.FindButton(row.item);
        if (item != nullptr && !item->mHidden && item->mHovered)
        {
            gTutorial->ShowTextTip(row.text);
            return;
        }
    }
    // Reached when no listed item is hovered, so a tip goes as soon as the mouse leaves its item.
    gTutorial->CloseTip();
}

// Once per press of F and G together.
void menu::RefreshCheat()
{
    const bool pressed = Held('F') && Held('G');
    // The latch stays 1 while both keys are down, so holding them flips the code once, not on
    // every frame.
    if (pressed && mCheatLatch == 0)
    {
        gCheatCode = gCheatCode != 0 ? 0 : 1;
    }
    mCheatLatch = pressed ? 1 : 0;
}

bool menu::Draw()
{
    DrawTicker();
    char name[SaveBytes::NAME_SIZE + 1];
    Store().GetCurrentProfile().GetName(name);
    znFont& font = g2DPopC.mFonts[kSmallFont];
    font.Printf(614, 40, "Welcome %s!", name);
    // The latch doubles as the display flag: the notice shows only while the keys are held.
    if (mCheatLatch != 0)
    {
        font.Printf(10, 30, "%s", gCheatCode != 0 ? "Cheat Code Enabled!" : "Cheat Code Disabled!");
    }
    return true;
}

// The first line fades out as it leaves, the fourth in as it comes.
void menu::DrawTicker()
{
    znFont& font = g2DPopC.mFonts[kSmallFont];
    const float alpha = font.mAlpha;
    for (int i = 0; i < TICKER_SHOWN; i++)
    {
        const int line = mTickerFirst + i;
        // Rows before the first line or after the last are left blank, so the ticker can scroll in
        // from nothing and out again.
        if (line < 0 || line > kLastTickerLine)
        {
            continue;
        }
        // At a fraction of 0.25 the first row has alpha 0.75 and the last 0.25, and the first row
        // is drawn at int(500 - 5.5) = 494.
        font.mAlpha = i == 0 ? 1.0f - mTickerFraction : (i == TICKER_SHOWN - 1 ? mTickerFraction : 1.0f);
        font.Printf(kTickerX, int(kTickerY + kTickerStep * i - kTickerStep * mTickerFraction), "%s",
                    mTicker[line]);
    }
    // Draw prints the welcome line with this same font next, so the faded alpha must not stay.
    font.mAlpha = alpha;
}

bool menu::OnMessage(const char* code, int value)
{
    for (const CodeRow& row : CODES)
    {
        if (std::strcmp(row.code, code) == 0)
        {
            return (this->*row.action)(row.argument);
        }
    }
    if (RunSlotCode(code))
    {
        return true;
    }
    return gGame->OnMenuMessage(code, value);
}

// "select2" gives digit '2' and calls Select(1). "select4" and "select12" match no slot and go on
// to the game.
bool menu::RunSlotCode(const char* code)
{
    for (const SlotRow& row : SLOT_CODES)
    {
        const size_t length = std::strlen(row.prefix);
        if (std::strncmp(row.prefix, code, length) != 0)
        {
            continue;
        }
        const char digit = code[length];
        // The digit is checked before the character after it, so a code that ends right after its
        // prefix is read no further than its terminating zero.
        if (digit >= '1' && digit <= '0' + kSlots && code[length + 1] == 0)
        {
            (this->*row.action)(digit - '1');
            return true;
        }
    }
    return false;
}

bool menu::Play(int kind)
{
    gGame->SetPlayKind(kind);
    // Adventure goes to the map first; the other kinds start playing directly.
    gModuleManager->SetNextMode(kind == KIND_ADVENTURE ? Game::MODE_MAP : Game::MODE_PLAY, true);
    return true;
}

// Before the first city is done, a box asks first.
bool menu::AskToPlay(int kind)
{
    if (FirstCityDone(Store().GetCurrentProfile().GetProgress()))
    {
        return Play(kind);
    }
    // Kept for PlayAnyway, since the box's answer carries only a code and not the kind asked for.
    mRequestedKind = kind;
    ShowBox(BOX_NOT_UNLOCKED);
    return false;
}

bool menu::PlayAnyway(int)
{
    gGame->SetPlayKind(mRequestedKind);
    // No map case is needed here: CODES sends only the quick and unending kinds through AskToPlay.
    gModuleManager->SetNextMode(Game::MODE_PLAY, true);
    return true;
}

bool menu::Nothing(int)
{
    // Claims the code, so that OnMessage does not pass it on to the game.
    return true;
}

bool menu::SwitchTo(int mode)
{
    gModuleManager->SetNextMode(mode, true);
    return true;
}

bool menu::OpenChooseUser(int)
{
    FillChooseUser();
    mChooseUser.Show(false, false);
    return true;
}

void menu::FillChooseUser()
{
    // -1 when all slots are used; it then equals no slot below.
    const int firstFree = FirstUnnamed();
    for (int slot = 0; slot < kSlots; slot++)
    {
        char name[SaveBytes::NAME_SIZE + 1];
        Store().GetProfile(slot).GetName(name);
        // The dialog file decides how many texts there are, so a slot without one is skipped.
        if (slot < mChooseUser.mTextCount)
        {
            std::snprintf(mChooseUser.mTexts[slot].mText, sizeof(mChooseUser.mTexts[slot].mText), "%s", name);
        }
        char code[16];
        std::snprintf(code, sizeof(code), "select%d", slot + 1);
        znButton* const select = mChooseUser.FindButton(code);
        if (select != nullptr)
        {
            select->SetText(Text(IsNamed(slot) ? kSelectText : kNewText));
            // Of the free slots only the first can be chosen, because CreateProfile fills that
            // one. With only slot 0 used, "select2" offers a new player and "select3" is disabled.
            select->mDisabled = !IsNamed(slot) && slot != firstFree;
        }
        std::snprintf(code, sizeof(code), "delete%d", slot + 1);
        znButton* const remove = mChooseUser.FindButton(code);
        if (remove != nullptr)
        {
            remove->mDisabled = !IsNamed(slot);
        }
    }
}

void menu::OpenNewProfile()
{
    mProfile.Show(true, false);
}

bool menu::CreateProfile(int)
{
    const znEditField* const field = mProfile.FindEditField("name");
    if (field == nullptr || field->mText[0] == 0)
    {
        ShowBox(BOX_NO_NAME);
        return false;
    }
    const int slot = FirstUnnamed();
    // All slots are taken: nothing is created or saved.
    if (slot < 0)
    {
        return true;
    }
    Store().SetCurrentProfileIndex(slot);
    PlayerProfile player = Store().GetProfile(slot);
    // Delete clears only the name of a slot it frees, so the old scores and progress must be reset
    // before the new name goes in.
    player.Reset();
    player.SetName(field->mText);
    RefreshPlayer();
    gGame->Save();
    return true;
}

bool menu::Select(int slot)
{
    // The slot number is not passed on: CreateProfile takes the first free slot, the only free one
    // the list leaves enabled.
    if (!IsNamed(slot))
    {
        OpenNewProfile();
        return true;
    }
    Store().SetCurrentProfileIndex(slot);
    RefreshPlayer();
    gGame->Save();
    return true;
}

bool menu::AskToDelete(int slot)
{
    // Kept until "yesdpc" calls Delete, whose argument is always 0.
    mSlotToDelete = slot;
    ShowBox(BOX_DELETE);
    return true;
}

// The last player moves into the freed slot; the current player stays
// current wherever that puts them.
bool menu::Delete(int)
{
    const int last = LastNamed();
    int current = Store().GetCurrentProfileIndex();
    const bool currentDeleted = current == mSlotToDelete;
    if (last >= 0)
    {
        // With players in slots 0, 1 and 2, deleting slot 0 copies slot 2 into it and clears the
        // name in slot 2. When the deleted slot is itself the last, it is copied onto itself and
        // then cleared. The copy must come before the clearing, or the moved player would lose the
        // name.
        Store().GetProfile(mSlotToDelete).CopyFrom(Store().GetProfile(last));
        Store().GetProfile(last).SetName("");
    }
    // The current player was the one moved, so the index follows. This also matches when the
    // deleted player was both current and last; the slot is then unnamed and the check below picks
    // another.
    if (current == last)
    {
        current = mSlotToDelete;
    }
    else if (currentDeleted)
    {
        // The slot now holds a different player, so the choice is made afresh below.
        current = -1;
    }
    if (current < 0 || !IsNamed(current))
    {
        // The first remaining player takes over. With none left the index is 0, since the store
        // still needs a valid one.
        current = FirstNamed() < 0 ? 0 : FirstNamed();
    }
    Store().SetCurrentProfileIndex(current);
    RefreshPlayer();
    gGame->Save();
    // Refills the list, so the moved names and the disabled buttons match the new slots.
    return OpenChooseUser(0);
}

void menu::ShowBox(Box box)
{
    const BoxLook& look = kBoxes[box];
    mBox.Show(Text(look.caption), Text(look.text), look.type, this, 0, -1, -1);
    // Renamed after Show, which sets the buttons up for the box's type; a press then reaches
    // OnMessage under the code from kBoxes. The limit of 2 is the size of the buttons array.
    for (int i = 0; i < 2 && i < mBox.mButtonCount; i++)
    {
        if (look.buttons[i] != nullptr)
        {
            mBox.mButtons[i].SetName(look.buttons[i]);
        }
    }
}
