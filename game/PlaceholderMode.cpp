#include "game/PlaceholderMode.h"

#include <cstdio>
#include <string>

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

const znResourceId kSpritesId = znMakeId('S', 'P', 'R', 'T');
const znResourceId kClickId = znMakeId('C', 'L', 'I', 'K');
const znResourceId kTitleId = znMakeId('T', 'I', 'T', 'L');
const znResourceId kHintId = znMakeId('H', 'I', 'N', 'T');
const znResourceId kBoxTitleId = znMakeId('B', 'O', 'X', 'T');
const znResourceId kBoxTextId = znMakeId('B', 'O', 'X', 'X');
const znResourceId kBurstId = znMakeId('B', 'R', 'S', 'T');
const znResourceId kGlowId = znMakeId('G', 'L', 'O', 'W');
// The glow rises beside the banner.
const float kGlowX = 720.0f;
const float kGlowY = 400.0f;
const uint32_t kWhite = 0xFFFFFFFF;
const int kLayerCapacity = 16;
const int kLayerDepth = 100;

// What tells the two scenes apart.
struct SceneLook
{
    uint32_t background;
    uint32_t tint;
    float tintAlpha;
    int shiftX;
};

const SceneLook kScenes[] = {
    {0xFF182848, 0xFFFFC0C0, 0.6f, 0},
    {0xFF184828, 0xFF80C0FF, 0.75f, 40},
};

// The sheet's parts: four 64 x 64 cells (gem, ball, ring, cross), then a
// 128 x 64 banner below.
const int kCell = 64;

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

} // namespace

PlaceholderMode::PlaceholderMode(int scene)
    : mScene(scene == SCENE_SECOND ? SCENE_SECOND : SCENE_SPRITES), mTime(0.0f), mSprites(nullptr),
      mClick(nullptr)
{
}

PlaceholderMode::~PlaceholderMode()
{
    mLayer.Destroy();
}

bool PlaceholderMode::Init()
{
    znGameMode::Init();
    mLayer.Create("Placeholder", kLayerCapacity, kLayerDepth);
    mSprites = gResource.GetImage(kSpritesId);
    mClick = gResource.GetSoundPool(kClickId);
    znParticlesFX* const glow = gParticles.Spawn(kGlowId, kGlowX, kGlowY);
    if (glow != nullptr && glow->IsInUse())
    {
        glow->SetColors(0xFFFFE070, 0xFFFF6020);
    }
    gInterface.Clear();
    gInterface.LoadItf("data\\placeholder.itf", this);
    gInterface.SetDrawHook(this);
    mDialog.Load("data\\dialog.dlg", this, FROM_DIALOG, -1, -1, 0);
    znCheckBox* const sounds = mDialog.FindCheckBox("sound");
    if (sounds != nullptr)
    {
        sounds->SetChecked(gInterface.mSoundsOn);
    }
    Announce("scene", mScene);
    return true;
}

bool PlaceholderMode::Term()
{
    gInterface.Forget(&mBox);
    gInterface.Forget(&mDialog);
    gInterface.SetDrawHook(nullptr);
    gInterface.Clear();
    mDialog.Unload();
    gParticles.KillAll();
    mLayer.Destroy();
    return true;
}

bool PlaceholderMode::Refresh(float dt)
{
    mTime += dt;
    if (!gInterface.IsScreenOpen())
    {
        HandleInput();
    }
    return true;
}

bool PlaceholderMode::OnMessage(const char* name, int value)
{
    const std::string code = name;
    if (code == "dialog")
    {
        mDialog.Show(false, false);
        Announce("dialog", 1);
    }
    else if (code == "name")
    {
        const znEditField* const field = mDialog.FindEditField("name");
        std::printf("typed %s\n", field != nullptr ? field->mText : "");
        std::fflush(stdout);
    }
    else if (code == "sound")
    {
        gInterface.mSoundsOn = mDialog.IsChecked("sound");
        Announce("sounds", gInterface.mSoundsOn ? 1 : 0);
    }
    else if (code == "box")
    {
        mBox.Show(Text(kBoxTitleId), Text(kBoxTextId), znMessageBox::TYPE_OK, this, FROM_BOX, -1, -1);
        Announce("box", 1);
        return false;
    }
    else if (code == "ok")
    {
        Announce(value == FROM_BOX ? "box" : "dialog", 0);
    }
    return true;
}

void PlaceholderMode::OnDraw(znLayer& layer)
{
    layer.Push(nullptr, 0, 0, 800, 600, 0, 0, 1.0f, kScenes[mScene].background);
}

// Clicks on the interface's buttons are theirs.
void PlaceholderMode::HandleInput()
{
    int x = 0;
    int y = 0;
    gDev.GetMousePos(x, y);
    const znButton* const dialog = gInterface.FindButton("dialog");
    const bool overButton = dialog != nullptr && !dialog->mHidden && dialog->Contains(x, y);
    if (gDev.GetKey(VK_LBUTTON).justPressed && !overButton)
    {
        Announce("click", mClick != nullptr && mClick->Play() != nullptr ? 1 : 0);
        Burst();
    }
    if (gDev.GetKey(VK_SPACE).justPressed && gModuleManager != nullptr)
    {
        gModuleManager->SetNextMode(mScene == SCENE_SPRITES ? SCENE_SECOND : SCENE_SPRITES, true);
    }
    if (gDev.GetKey(VK_ESCAPE).justPressed && gModuleManager != nullptr)
    {
        Announce("quit", mScene);
        gModuleManager->Quit();
    }
}

bool PlaceholderMode::Draw()
{
    if (mSprites != nullptr)
    {
        PushScene();
    }
    g2DPopC.mFonts[0].PrintfCentered(400, 24, "%s", Text(kTitleId));
    g2DPopC.mFonts[1].PrintfCentered(400, 500, "%s", Text(kHintId));
    return true;
}

// Sparks of random colours where the mouse is.
void PlaceholderMode::Burst()
{
    int x = 0;
    int y = 0;
    gDev.GetMousePos(x, y);
    znParticlesFX* const burst = gParticles.Spawn(kBurstId, float(x), float(y));
    if (burst != nullptr && burst->IsInUse())
    {
        burst->SetRandomColors(true);
        burst->RandomizeColors();
        Announce("burst", burst->CountAlive());
    }
}

void PlaceholderMode::PushScene()
{
    const SceneLook& look = kScenes[mScene];
    const int x = 80 + look.shiftX;
    mLayer.Push(mSprites, 2 * kCell, 0, kCell, kCell, x, 80, 1.0f, kWhite);
    mLayer.Push(mSprites, kCell, 0, kCell, kCell, x + 120, 80, look.tintAlpha, look.tint);
    mLayer.PushRotated(mSprites, 0, 0, kCell, kCell, x + 272, 112, 1.0f, kWhite, 1.0f, mTime);
    mLayer.PushScaled(mSprites, 3 * kCell, 0, kCell, kCell, x + 360, 80, 1.0f, kWhite, 1.5f, 0.75f);
    mLayer.PushStretched(mSprites, 0, kCell, 2 * kCell, kCell, x, 240, 560, 180, 1.0f, kWhite);
    mLayer.Push(nullptr, 0, 0, 560, 24, x, 460, 0.5f, 0xFFFFD040);
}
