/*
 * Shows one tip at a time in a small or a big box and decides when it opens and closes. The public
 * calls choose the box, wrap the text into it and open it. From then on the refresh runs the box's
 * fade and clicks; while no tip shows, it times the mouse resting on a board block instead. The
 * box must be chosen before the text is wrapped, since wrapping writes into the chosen one.
 * Closing is only a request: the tip counts as showing until the box has closed.
 */
#include "game/MngTutorial.h"

#include <cstring>

#include "engine/dev/znDev.h"
#include "engine/interface/znInterface.h"
#include "engine/resource/znResource.h"
#include "engine/sys/znTrace.h"
#include "game/Block.h"
#include "game/Game.h"
#include "game/MngBlocks.h"
#include "game/PlayScreen.h"
#include "platform/win32/Keyboard.h"

MngTutorial* gTutorial = nullptr;

namespace
{

struct TypeText
{
    int type;
    znResourceId text;
};

const TypeText kSpecialTexts[] = {
    {BLOCK_TYPE_KIND_CLEAR, znMakeId('S', 'P', 'T', '1')},
    {BLOCK_TYPE_WILDCARD, znMakeId('S', 'P', 'T', '2')},
    {BLOCK_TYPE_SCORE_BONUS, znMakeId('S', 'P', 'T', '3')},
    {BLOCK_TYPE_TIME_BONUS, znMakeId('S', 'P', 'T', '4')},
    {BLOCK_TYPE_FIXED, znMakeId('S', 'P', 'T', '5')},
};
const znResourceId kOtherSpecialText = znMakeId('S', 'P', 'T', '0');

struct TopicText
{
    int topic;
    znResourceId text;
};

const TopicText kTopicTexts[] = {
    {MngTutorial::TOPIC_FIRST_LEVEL, znMakeId('T', 'U', 'T', 'C')},
    {MngTutorial::TOPIC_CLOCK, znMakeId('T', 'U', 'T', 'T')},
};

const int kDemoOffsetX = 36;
const int kDemoOffsetYBig = -2;
const int kDemoOffsetYSmall = 36;

znResourceId SpecialText(int type)
{
    for (const TypeText& row : kSpecialTexts)
    {
        if (row.type == type)
        {
            return row.text;
        }
    }
    return kOtherSpecialText;
}

PlayScreen* CurrentPlayScreen()
{
    return gGame != nullptr ? gGame->GetPlayScreen() : nullptr;
}

} // namespace

MngTutorial::MngTutorial()
    : mShowing(false), mScreen(&mSmall), mTopic(TOPIC_NONE), mKind(0), mType(0), mLines(SMALL_LINES),
      mTextId(0), mTipClock(0.0f), mHovered(nullptr), mHoverClock(0.0f), mHoverDone(false)
{
    gTutorial = this;
}

MngTutorial::~MngTutorial()
{
    // Only the registered instance clears the pointer, so destroying an older one leaves a newer
    // one's registration alone.
    if (gTutorial == this)
    {
        gTutorial = nullptr;
    }
}

bool MngTutorial::Init()
{
    mShowing = false;
    mScreen = &mSmall;
    mTopic = TOPIC_NONE;
    mTextId = 0;
    mTipClock = 0.0f;
    mHovered = nullptr;
    mHoverClock = 0.0f;
    mHoverDone = false;
    mLayer.Create("MngTutorial", 10, 0);
    mSmall.Load("data\\itf\\tutorial.dlg", this, 0, 128, 128, 0);
    mBig.Load("data\\itf\\tutorial_big.dlg", this, 0, -1, -1, 0);
    return true;
}

bool MngTutorial::Term()
{
    mLayer.Destroy();
    return true;
}

bool MngTutorial::OnMessage(const char* code, int value)
{
    (void)value;
    if (std::strcmp(code, "closetut") == 0)
    {
        CloseTip();
    }
    return true;
}

bool MngTutorial::Refused() const
{
    PlayScreen* const screen = CurrentPlayScreen();
    return mShowing || (screen != nullptr && screen->GetPage() != PlayScreen::PAGE_PLAY);
}

void MngTutorial::ChooseScreen(bool big)
{
    mScreen = big ? &mBig : &mSmall;
    mLines = big ? BIG_LINES : SMALL_LINES;
}

// The screen's texts are the tip's alone.
void MngTutorial::Wrap(znResourceId textId)
{
    const char* const text = gResource.GetText(textId);
    mScreen->mTextCount = 0;
    mScreen->WrapText(text != nullptr ? text : "", LINE_HEIGHT, mLines);
}

void MngTutorial::Open()
{
    mShowing = true;
    znTrace::Line("tip shown topic %d %s", mTopic, mScreen == &mBig ? "big" : "small");
    mTipClock = 0.0f;
    mScreen->Show(false, true);
}

bool MngTutorial::ShowTip(int topic, bool big)
{
    if (Refused())
    {
        return false;
    }
    ChooseScreen(big);
    // TOPIC_SPECIAL has no row here, so the text ShowSpecialTip has already wrapped stays. A row
    // added for it would overwrite that text.
    for (const TopicText& row : kTopicTexts)
    {
        if (row.topic == topic)
        {
            Wrap(row.text);
        }
    }
    mTopic = topic;
    Open();
    return true;
}

bool MngTutorial::ShowSpecialTip(int kind, int type, bool big)
{
    // Refusal is tested before anything changes, because mKind, mType and the box may belong to
    // the tip now on screen.
    if (type == BLOCK_TYPE_BLOCKED || Refused())
    {
        return false;
    }
    mKind = kind;
    mType = type;
    ChooseScreen(big);
    Wrap(SpecialText(type));
    return ShowTip(TOPIC_SPECIAL, big);
}

bool MngTutorial::ShowTextTip(znResourceId textId)
{
    // Unlike the other tips, a text tip skips Refused: it replaces whatever tip is showing and
    // ignores the play screen's page. Only the same text is turned away, so repeated calls do not
    // keep resetting its clock.
    if (mShowing && mTextId == textId)
    {
        return false;
    }
    mTextId = textId;
    mTopic = TOPIC_NONE;
    ChooseScreen(false);
    Wrap(textId);
    Open();
    return true;
}

void MngTutorial::CloseTip()
{
    if (mShowing && mScreen->mAlpha >= 255.0f && !mScreen->mClosing)
    {
        mScreen->StartClosing();
    }
}

bool MngTutorial::Refresh(float dt)
{
    if (mShowing)
    {
        RefreshShown(dt);
    }
    else
    {
        FollowHover(dt);
    }
    return true;
}

void MngTutorial::RefreshShown(float dt)
{
    if (mScreen->HasClosed())
    {
        znTrace::Line("tip closed");
        mShowing = false;
        // Cleared with the tip, so the same text can be shown again later.
        mTextId = 0;
        return;
    }
    int x = 0;
    int y = 0;
    gDev.GetMousePos(x, y);
    mScreen->Update(dt, x, y, gDev.GetKey(VK_LBUTTON).justPressed, 0);
    if (mScreen->mAlpha < 255.0f || mScreen->mClosing)
    {
        return;
    }
    // The clock runs only while the box is fully opaque, so the fade in takes nothing from the
    // reading time. Without a play screen the small tip stays until it is closed, as the big one
    // does.
    mTipClock += dt;
    if (mTipClock > SMALL_TIP_TIME && mScreen == &mSmall && CurrentPlayScreen() != nullptr)
    {
        CloseTip();
    }
}

void MngTutorial::FollowHover(float dt)
{
    PlayScreen* const screen = CurrentPlayScreen();
    MngBlocks* const board = screen != nullptr ? screen->GetBoard() : nullptr;
    if (board == nullptr || screen->GetPage() != PlayScreen::PAGE_PLAY)
    {
        return;
    }
    Block* const block = board->GetHovered();
    // The stored pointer is only compared, not followed. A new target restarts the clock in this
    // frame: with frames of 0.4 s the following sums are 0.4, 0.8 and 1.2, so the tip comes on the
    // third.
    if (block != mHovered)
    {
        mHovered = block;
        mHoverClock = 0.0f;
        mHoverDone = false;
        return;
    }
    mHoverClock += dt;
    if (block == nullptr || mHoverDone || mHoverClock <= HOVER_TIME || !block->IsSpecial() ||
        gInterface.IsScreenOpen())
    {
        return;
    }
    // Set before the call and whatever it returns, so a refused tip is not asked for again each
    // frame.
    mHoverDone = true;
    mHoverClock = 0.0f;
    ShowSpecialTip(block->mKind, block->mType, false);
}

bool MngTutorial::Draw()
{
    if (!mShowing)
    {
        return true;
    }
    mScreen->Draw();
    PlayScreen* const screen = CurrentPlayScreen();
    if (mTopic == TOPIC_SPECIAL && screen != nullptr)
    {
        DrawBlock(screen);
    }
    return true;
}

// A copy of the block the tip is about, in the middle of the box.
void MngTutorial::DrawBlock(PlayScreen* screen)
{
    MngBlocks* const board = screen->GetBoard();
    if (board == nullptr)
    {
        return;
    }
    Block demo;
    demo.Reset(board);
    demo.SetKind(mKind);
    demo.SetType(mType);
    // In a box at x 128 that is 300 wide, the copy stands at 128 + 150 - 36 = 242.
    demo.mX = float(mScreen->mX + mScreen->mWidth / 2 - kDemoOffsetX);
    demo.mY =
        float(mScreen->mY + mScreen->mHeight / 2 + (mScreen == &mBig ? kDemoOffsetYBig : kDemoOffsetYSmall));
    // The box counts opacity to 255 and the block to 1, so the copy fades along with the box.
    demo.mAlpha = mScreen->mAlpha / 255.0f;
    demo.Draw(mLayer);
}
