/*
 * Runs one scene from Init to Term: Init loads the scene's screen and both dialogs, Refresh reads
 * mouse and keyboard, and Draw prints the texts over the picture. Button codes arrive in
 * OnMessage, which finds the matching row in CODES and calls its method on this object. The
 * dialogs and the box belong to the mode, while the interface they are shown through is global and
 * outlives it. Term therefore has to detach them before the mode goes away.
 */
#include "game/PlaceholderMode.h"

#include <cstdio>
#include <cstring>

#include "engine/audio/znSoundPool.h"
#include "engine/dev/znDev.h"
#include "engine/interface/znInterface.h"
#include "engine/kernel/znModuleManager.h"
#include "engine/layer/zn2DPopC.h"
#include "engine/particles/znParticles.h"
#include "engine/resource/znResource.h"
#include "engine/resource/znResourceId.h"
#include "platform/win32/Keyboard.h"

namespace
{

// A scene's screen and the line under it.
struct SceneLook
{
    const char* itf;
    const char* hint;
};

// Indexed by mScene, so the rows must stay in the order SCENE_MENU, SCENE_PLAY.
const SceneLook kScenes[] = {
    {"data\\itf\\mainmenu.itf", "Click anywhere for a firework, Space for the play screen"},
    {"data\\itf\\game.itf", "Space for the main menu"},
};

const znResourceId kBurstId = znMakeId('F', 'W', 'E', 'X');
const znResourceId kBoxTitleId = znMakeId('C', 'F', 'U', 'P');
const znResourceId kBoxTextId = znMakeId('C', 'C', 'T', 'S');
const char* const kDefaultName = "player";

// Indexes into the engine's font array, so the values must follow the order the fonts are loaded
// in.
enum Font
{
    FONT_NORMAL = 0,
    FONT_SMALL = 1,
    FONT_NUMBERS = 2,
    FONT_COMBOS = 3,
};

// An absent text is empty.
const char* Text(znResourceId id)
{
    const char* const text = gResource.GetText(id);
    return text != nullptr ? text : "";
}

void Announce(const char* text, int value)
{
    std::printf("%s %d\n", text, value);
    std::fflush(stdout);
}

// A control's name, centre and size, where a test can click it.
void ReportControl(const char* name, int left, int top, int width, int height)
{
    // Takes the top left corner and prints the centre, in whole pixels: left 100 with width 51
    // gives 125.
    std::printf("control %s %d %d %d %d\n", name, left + width / 2, top + height / 2, width, height);
}

void ReportButtons(const znButton* buttons, int count)
{
    for (int i = 0; i < count; i++)
    {
        const znButton& button = buttons[i];
        // A hidden button is left out, as OverButton also ignores it.
        if (!button.mHidden)
        {
            ReportControl(button.mName, button.mX, button.mY, button.mWidth, button.mHeight);
        }
    }
}

// Check boxes are placed by their top left corner, edit fields by the
// centre of their top.
void ReportScreen(const char* what, const znScreen& screen)
{
    std::printf("open %s %d %d %d %d\n", what, screen.mX, screen.mY, screen.mWidth, screen.mHeight);
    ReportButtons(screen.mButtons, screen.mButtonCount);
    const znControlStyle& box = gInterface.CheckBoxStyle();
    for (int i = 0; i < screen.mCheckBoxCount; i++)
    {
        const znCheckBox& check = screen.mCheckBoxes[i];
        ReportControl(check.mName, check.mX, check.mY, box.mWidth, box.mHeight);
    }
    for (int i = 0; i < screen.mEditFieldCount; i++)
    {
        const znEditField& field = screen.mEditFields[i];
        // The field's x is its centre, so half the width is taken off here and added back by
        // ReportControl: x 400 and width 200 pass left 300 and print 400.
        ReportControl(field.mName, field.mX - field.mWidth / 2, field.mY, field.mWidth,
                      gInterface.EditStyle().mHeight);
    }
    std::fflush(stdout);
}

} // namespace

// Searched from the top for an exact, case-sensitive match, so "ok" does not catch "okoptions".
// The called method's result becomes the result of OnMessage.
const PlaceholderMode::CodeRow PlaceholderMode::CODES[] = {
    {"chus", &PlaceholderMode::OpenProfile},
    {"name", &PlaceholderMode::ReportTyped},
    {"createprofileok", &PlaceholderMode::CloseProfile},
    {"options", &PlaceholderMode::OpenOptions},
    {"sfx", &PlaceholderMode::ToggleSounds},
    {"okoptions", &PlaceholderMode::CloseOptions},
    {"canceloptions", &PlaceholderMode::CloseOptions},
    {"optionscheck", &PlaceholderMode::OpenBox},
    {"ok", &PlaceholderMode::CloseBox},
    {"quit", &PlaceholderMode::Quit},
};

// Every value but SCENE_PLAY becomes the menu, which keeps mScene a valid index into kScenes.
PlaceholderMode::PlaceholderMode(int scene)
    : mScene(scene == SCENE_PLAY ? SCENE_PLAY : SCENE_MENU), mTime(0.0f), mShown(false), mBurstSound(nullptr)
{
}

PlaceholderMode::~PlaceholderMode() = default;

bool PlaceholderMode::Init()
{
    znGameMode::Init();
    // May be null when the sound is absent; HandleInput checks before playing.
    mBurstSound = gResource.GetSoundPool(kBurstId);
    gInterface.Clear();
    gInterface.LoadItf(kScenes[mScene].itf, this);
    mProfile.Load("data\\itf\\profile.dlg", this, FROM_PROFILE, -1, -1, 0);
    mOptions.Load("data\\itf\\options.dlg", this, FROM_OPTIONS, -1, -1, 0);
    Announce("scene", mScene);
    ReportButtons(gInterface.mButtons, znInterface::BUTTON_COUNT);
    std::fflush(stdout);
    return true;
}

bool PlaceholderMode::Term()
{
    // The interface has to let go of the three screens while they still exist. They are members of
    // this mode, so a pointer kept past its end would dangle.
    gInterface.Forget(&mBox);
    gInterface.Forget(&mOptions);
    gInterface.Forget(&mProfile);
    gInterface.Clear();
    mProfile.Unload();
    mOptions.Unload();
    gParticles.KillAll();
    return true;
}

bool PlaceholderMode::Refresh(float dt)
{
    // Time runs on while a dialog is open, so the counter and the combo text on the play screen
    // keep changing under it.
    mTime += dt;
    ReportShown();
    // With a screen open, neither clicks nor Space are read here: a click on a dialog sets off no
    // firework, and the scene cannot be switched from under it.
    if (!gInterface.IsScreenOpen())
    {
        HandleInput();
    }
    return true;
}

// Once, when the scene's fade-in has ended.
void PlaceholderMode::ReportShown()
{
    // mShown latches, so later frames that still find the fade ended print nothing. A test can
    // wait for this line before it acts.
    if (!mShown && g2DPopC.GetFadeState() == zn2DPopC::FADED_IN)
    {
        mShown = true;
        Announce("shown", mScene);
    }
}

bool PlaceholderMode::OnMessage(const char* name, int value)
{
    for (const CodeRow& row : CODES)
    {
        if (std::strcmp(row.code, name) == 0)
        {
            return (this->*row.action)(value);
        }
    }
    // A code without a row is only reported, and counts as handled.
    std::printf("button %s\n", name);
    std::fflush(stdout);
    return true;
}

void PlaceholderMode::Open(znScreen& screen, const char* what)
{
    // Shown before it is reported, so the printed position and size are those after opening.
    screen.Show(false, false);
    ReportScreen(what, screen);
}

bool PlaceholderMode::OpenProfile(int)
{
    Open(mProfile, "profile");
    return true;
}

bool PlaceholderMode::ReportTyped(int)
{
    // The lookup gives null if the dialog has no such field; the line is then printed with an
    // empty text.
    const znEditField* const field = mProfile.FindEditField("name");
    std::printf("typed %s\n", field != nullptr ? field->mText : "");
    std::fflush(stdout);
    return true;
}

// Only reports the closing. It returns true, unlike OpenBox, which returns false to keep its
// dialog open.
bool PlaceholderMode::CloseProfile(int)
{
    Announce("profile", 0);
    return true;
}

bool PlaceholderMode::OpenOptions(int)
{
    znCheckBox* const sounds = mOptions.FindCheckBox("sfx");
    if (sounds != nullptr)
    {
        // The box takes the current setting before the dialog opens, because ToggleSounds later
        // copies the other way, from box to setting.
        sounds->SetChecked(gInterface.mSoundsOn);
    }
    Open(mOptions, "options");
    return true;
}

bool PlaceholderMode::ToggleSounds(int)
{
    // Read from the box instead of flipping the flag, so the two cannot drift apart.
    gInterface.mSoundsOn = mOptions.IsChecked("sfx");
    Announce("sounds", gInterface.mSoundsOn ? 1 : 0);
    return true;
}

// Serves both the OK and the cancel code. The sound switch was applied when its box was clicked,
// so neither code has anything to store or take back.
bool PlaceholderMode::CloseOptions(int)
{
    Announce("options", 0);
    return true;
}

// The options dialog stays open under the box.
bool PlaceholderMode::OpenBox(int)
{
    // FROM_BOX comes back as the value of the box's message, which lets CloseBox recognise it.
    mBox.Show(Text(kBoxTitleId), Text(kBoxTextId), znMessageBox::TYPE_OK, this, FROM_BOX, -1, -1);
    ReportScreen("box", mBox);
    return false;
}

bool PlaceholderMode::CloseBox(int value)
{
    // The code "ok" is not unique to the box: value 2 prints "box 0", another value prints "ok 0".
    Announce(value == FROM_BOX ? "box" : "ok", 0);
    return true;
}

bool PlaceholderMode::Quit(int)
{
    Announce("quit", mScene);
    if (gModuleManager != nullptr)
    {
        gModuleManager->Quit();
    }
    return true;
}

bool PlaceholderMode::OverButton(int x, int y)
{
    // Hidden buttons count as empty screen, so a click where one lies still makes a firework.
    for (const znButton& button : gInterface.mButtons)
    {
        if (!button.mHidden && button.Contains(x, y))
        {
            return true;
        }
    }
    return false;
}

// Clicks on the interface's buttons are theirs.
void PlaceholderMode::HandleInput()
{
    int x = 0;
    int y = 0;
    gDev.GetMousePos(x, y);
    if (gDev.GetKey(VK_LBUTTON).justPressed && !OverButton(x, y))
    {
        // Prints 1 only if the pool exists and gave a sound to play. The burst follows either way.
        Announce("click", mBurstSound != nullptr && mBurstSound->Play() != nullptr ? 1 : 0);
        Burst(x, y);
    }
    // The target is the scene that is not running, so the same key leads back and forth.
    if (gDev.GetKey(VK_SPACE).justPressed && gModuleManager != nullptr)
    {
        gModuleManager->SetNextMode(mScene == SCENE_MENU ? SCENE_PLAY : SCENE_MENU, true);
    }
}

// Sparks of random colours.
void PlaceholderMode::Burst(int x, int y)
{
    znParticlesFX* const burst = gParticles.Spawn(kBurstId, float(x), float(y));
    // Spawn can give null or an effect that is not in use; the click then has no burst and no
    // "burst" line.
    if (burst != nullptr && burst->IsInUse())
    {
        burst->SetRandomColors(true);
        burst->RandomizeColors();
        Announce("burst", burst->CountAlive());
    }
}

bool PlaceholderMode::Draw()
{
    znFont* const fonts = g2DPopC.mFonts;
    if (mScene == SCENE_MENU)
    {
        const znEditField* const field = mProfile.FindEditField("name");
        // The field is tested for null before its text is read. An empty or missing name greets
        // "player".
        const bool named = field != nullptr && field->mText[0] != 0;
        fonts[FONT_SMALL].Printf(614, 40, "Welcome %s!", named ? field->mText : kDefaultName);
    }
    else
    {
        // Whole seconds padded to four digits: 7.9 seconds prints 0007.
        fonts[FONT_NUMBERS].Printf(40, 30, "%04d", int(mTime));
        // Cycles through 2 to 5, one step a second: at 5.2 seconds 5 % 4 is 1, which prints x3.
        fonts[FONT_COMBOS].PrintfCentered(400, 260, "Combo x%d", 2 + int(mTime) % 4);
    }
    fonts[FONT_SMALL].PrintfCentered(400, 575, "%s", kScenes[mScene].hint);
    return true;
}
