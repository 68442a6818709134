/*
 * Runs one page from entry to exit as an engine game mode. Init looks the page up in PageTable,
 * hooks itself into the interface, loads the page's .itf if it has one, then makes and starts the
 * view; Term takes all of this down again. In between, Refresh reads the keys before updating the
 * view, Draw puts the problem lines after the view's drawing, and OnDraw paints the ground colour
 * and the scrolling backdrop.
 */
#include "tools/contentview/ContentPage.h"

#include <cmath>

#include "engine/dev/znDev.h"
#include "engine/interface/znInterface.h"
#include "engine/kernel/znModuleManager.h"
#include "engine/layer/zn2DPopC.h"
#include "engine/particles/znParticles.h"
#include "engine/sys/znSys.h"
#include "platform/win32/Keyboard.h"
#include "tools/contentview/ContentViewApp.h"
#include "tools/contentview/PageDrawing.h"
#include "tools/contentview/PageTable.h"
#include "tools/contentview/PageViews.h"

namespace
{

const uint32_t kProblemColor = 0xC0400000;

// Keys that step through the pages, and the step.
struct PageKey
{
    int key;
    int (*step)(int page);
};

const PageKey kPageKeys[] = {
    {VK_RIGHT, &PageTable::Next},
    {VK_NEXT, &PageTable::Next},
    {VK_LEFT, &PageTable::Previous},
    {VK_PRIOR, &PageTable::Previous},
};

} // namespace

ContentPage::ContentPage(ContentViewApp* app, int page) : mApp(app), mPage(page) {}

bool ContentPage::Init()
{
    znGameMode::Init();
    const PageInfo& info = PageTable::At(mPage);
    mApp->ShowTitle(mPage);
    mLayer.Create("ContentPage", LAYER_CAPACITY, LAYER_DEPTH);
    gInterface.Clear();
    gInterface.SetDrawHook(this);
    if (info.itf != nullptr)
    {
        gInterface.LoadItf(info.itf, this);
    }
    // The view is started after the .itf is loaded, because a dialog view loads and shows its own
    // screen over that one.
    mView = PageViews::Make(info, this);
    mView->Start();
    return true;
}

bool ContentPage::Term()
{
    // The view stops first, while the interface still holds its screens: a dialog view has to make
    // the interface forget its dialog here.
    mView->Stop();
    mView.reset();
    gInterface.SetDrawHook(nullptr);
    gInterface.SetScreen(nullptr);
    gInterface.SetModal(nullptr);
    gInterface.Clear();
    // Particles live in the global gParticles, not in the view, so a page's leftovers are killed
    // here.
    gParticles.KillAll();
    mLayer.Destroy();
    return true;
}

bool ContentPage::Refresh(float dt)
{
    HandleKeys();
    mView->Refresh(dt);
    return true;
}

void ContentPage::HandleKeys()
{
    if (gModuleManager == nullptr)
    {
        return;
    }
    for (const PageKey& pageKey : kPageKeys)
    {
        if (gDev.GetKey(pageKey.key).justPressed)
        {
            // Page indices double as mode ids. Returning at once lets one key count per frame, the
            // first in table order, and skips Escape.
            gModuleManager->SetNextMode(pageKey.step(mPage), false);
            return;
        }
    }
    if (gDev.GetKey(VK_ESCAPE).justPressed)
    {
        gModuleManager->Quit();
    }
}

bool ContentPage::Draw()
{
    mView->Draw(mLayer);
    DrawProblems();
    return true;
}

// In the small font, or the normal one when the small one is missing.
void ContentPage::DrawProblems()
{
    znFont& font = g2DPopC.mFonts[1].mGlyphs.mCount > 0 ? g2DPopC.mFonts[1] : g2DPopC.mFonts[0];
    const int lineHeight = font.mFile.mGlyphHeight + 2;
    // The lines stack up from the bottom edge: at a glyph height of 14, three problems start at
    // 600 - 3 * 16 = 552.
    int y = 600 - lineHeight * int(mApp->mProblems.size());
    for (const std::string& problem : mApp->mProblems)
    {
        PageDrawing::Fill(mLayer, 0, y, 800, lineHeight, kProblemColor);
        font.Printf(4, y + 1, "%s", problem.c_str());
        y += lineHeight;
    }
}

bool ContentPage::OnMessage(const char* name, int value)
{
    (void)name;
    (void)value;
    return false;
}

// The play screen's backdrop: a 256 x 256 part of its picture wrapped by a
// moving offset into the top-left corner.
void ContentPage::OnDraw(znLayer& layer)
{
    const PageInfo& info = PageTable::At(mPage);
    if (info.ground != 0)
    {
        PageDrawing::Fill(layer, 0, 0, 800, 600, info.ground);
    }
    if (!info.backdrop)
    {
        return;
    }
    znImage* const game = PageDrawing::Image("GAME");
    const float t = gSys.GetTime();
    const int b = int(30.0f * t) % 256;
    // Adding 256 before the remainder keeps d from going negative: at t = 6 the sine is -1 and d
    // is 240. At t = 2, b is 60 and d is 16, so the four cells measure 196 x 240, 196 x 16, 60 x
    // 240 and 60 x 16 and together fill the 256 x 256 square.
    const int d = int(16.0f * std::sin(t * 0.7853982f) + 256.0f) % 256;
    PageDrawing::Cell(layer, game, 400 + b, 200 + d, 256 - b, 256 - d, 0, 0);
    PageDrawing::Cell(layer, game, 400 + b, 200, 256 - b, d, 0, 256 - d);
    PageDrawing::Cell(layer, game, 400, 200 + d, b, 256 - d, 256 - b, 0);
    PageDrawing::Cell(layer, game, 400, 200, b, d, 256 - b, 256 - d);
}
