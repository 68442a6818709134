/*
 * Runs the award page as a game mode: Init loads the page's interface with this mode as the
 * listener, and Refresh and Draw hand the work to the game's AwardPage. Escape is turned into the
 * code "gomm", so key and button leave the same way through OnMessage.
 */
#include "game/GMAwards.h"

#include "engine/dev/znDev.h"
#include "engine/interface/znInterface.h"
#include "game/AwardPage.h"
#include "game/Game.h"
#include "game/GameText.h"
#include "game/MngTutorial.h"
#include "platform/win32/Keyboard.h"

namespace
{

const char* const kAwardsItf = "data\\itf\\awards.itf";
const znResourceId kNoneWonTitle = znMakeId('T', 'A', 'W', 'R');
const znResourceId kNoneWonText = znMakeId('M', 'A', 'W', 'R');

} // namespace

bool GMAwards::Init()
{
    znGameMode::Init();
    gInterface.Clear();
    gInterface.LoadItf(kAwardsItf, this);
    AwardPage& awards = gGame->GetAwards();
    awards.TraceCells();
    if (!awards.AnyWon())
    {
        mNoneWonBox.Show(GameText(kNoneWonTitle), GameText(kNoneWonText), znMessageBox::TYPE_NONE, this, 0,
                         -1, -1);
    }
    return true;
}

// The title screen's tip of the awards item is still open as the page comes:
// it would stand over the first awards for good.
bool GMAwards::Refresh(float)
{
    if (gTutorial != nullptr)
    {
        gTutorial->CloseTip();
    }
    if (gDev.GetKey(VK_ESCAPE).justPressed)
    {
        OnMessage("gomm", 0);
    }
    // Clock 0 with kind and grade -1 singles out no award; the play screen passes the one just won
    // instead.
    gGame->GetAwards().UpdateAwardPage(0.0f, -1, -1);
    return true;
}

bool GMAwards::Draw()
{
    gGame->GetAwards().DrawAwardPage();
    return true;
}

bool GMAwards::Term()
{
    gInterface.Clear();
    return true;
}

bool GMAwards::OnMessage(const char* code, int value)
{
    return gGame->OnMessage(code, value);
}
