// The same bytes read as a screen's .dlg and as an interface's .itf, with
// styles cut from a 64 x 64 skin registered as "BRIK" and "INTR". Whatever
// the lines hold: every count stays within its capacity, every name and text
// ends inside its bytes, the size is a multiple of 4, the selected background
// is one of the two, a second load gives the same screen, and the screen can
// be shown, driven and drawn with its alpha within 0-255.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/interface/znInterface.h"
#include "engine/interface/znScreen.h"
#include "engine/resource/znResource.h"
#include "framework/graphics/TgaEncoder.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzScratch.h"

namespace
{

// One file serves both readers: znScreen::Load and LoadItf are given the same path in the same
// run.
const char kFileName[] = "screen.dlg";
const int kSkinSize = 64;

// Loads one opaque white picture into image slots 0 and 1 under the two ids. ReadItf later
// compares the background's address with exactly these two slots, so the slots used here and there
// must match.
bool LoadSkin()
{
    const std::vector<uint32_t> pixels(size_t(kSkinSize) * kSkinSize, 0xFFFFFFFF);
    const std::vector<uint8_t> bytes = ImageLib::EncodeTGA(kSkinSize, kSkinSize, pixels.data(), 32, true);
    const FuzzScratch& scratch = FuzzScratch::Get();
    if (!scratch.WriteFile("skin.tga", bytes.data(), bytes.size()))
    {
        return false;
    }
    const char* const ids[] = {"BRIK", "INTR"};
    for (int i = 0; i < 2; ++i)
    {
        gResource.mImages[i].id = znIdFromText(ids[i]);
        if (!gResource.mImages[i].image.Load(scratch.PathOf("skin.tga").c_str(), 0))
        {
            return false;
        }
    }
    return true;
}

// Sets up the state every input shares. The skin has to be loaded first, because GetImage looks up
// "BRIK" among the images LoadSkin registers, and the four styles are all cut from that picture.
bool StartInterface()
{
    if (!LoadSkin())
    {
        return false;
    }
    znImage* const skin = gResource.GetImage(znMakeId('B', 'R', 'I', 'K'));
    gInterface.AddFrameStyle(skin, 0, 0, 30, 30, 20, 20, 40);
    gInterface.AddButtonStyle(skin, 0, 0, 34, 38, 34, 0, -1, -1);
    gInterface.AddEditStyle(skin, 0, 0, 30, 38, 30, 0, 10, 38);
    gInterface.AddCheckBoxStyle(skin, 0, 0, 30, 38, 30, 0);
    return gInterface.Init();
}

// Looks for the NUL within size bytes only, so an unterminated text is reported instead of being
// read past its array.
bool EndsWithin(const char* text, size_t size)
{
    return memchr(text, 0, size) != nullptr;
}

// Runs before CheckTexts, Shape and Drive: the first two use these counts as loop bounds over
// fixed arrays, so a count beyond its capacity has to stop the run here.
void CheckCounts(const znScreen& screen)
{
    FuzzCheck(screen.mButtonCount >= 0 && screen.mButtonCount <= znScreen::BUTTON_COUNT, "buttons fit");
    FuzzCheck(screen.mCheckBoxCount >= 0 && screen.mCheckBoxCount <= znScreen::CHECK_BOX_COUNT,
              "check boxes fit");
    FuzzCheck(screen.mEditFieldCount >= 0 && screen.mEditFieldCount <= znScreen::EDIT_FIELD_COUNT,
              "edit fields fit");
    FuzzCheck(screen.mListCount >= 0 && screen.mListCount <= znScreen::LIST_COUNT, "lists fit");
    FuzzCheck(screen.mMenuItemCount >= 0 && screen.mMenuItemCount <= znScreen::MENU_ITEM_COUNT,
              "menu items fit");
    FuzzCheck(screen.mTextCount >= 0 && screen.mTextCount <= znScreen::TEXT_COUNT, "texts fit");
    FuzzCheck(screen.mBackgroundCount >= 0 && screen.mBackgroundCount <= znScreen::BACKGROUND_COUNT,
              "backgrounds fit");
    // The index may also be -1, so it can't be used as a subscript without a test.
    FuzzCheck(screen.mBackgroundIndex >= -1 && screen.mBackgroundIndex < znScreen::BACKGROUND_COUNT,
              "the selected background is one of the two");
    // The sign is tested apart from the remainder because a negative multiple passes the latter:
    // -8 % 4 is 0 in C++.
    FuzzCheck(screen.mWidth >= 0 && screen.mWidth % 4 == 0 && screen.mHeight >= 0 && screen.mHeight % 4 == 0,
              "the size is a multiple of 4");
}

void CheckTexts(const znScreen& screen)
{
    for (int i = 0; i < screen.mButtonCount; ++i)
    {
        FuzzCheck(EndsWithin(screen.mButtons[i].mName, znControl::NAME_SIZE), "a button name ends");
        FuzzCheck(EndsWithin(screen.mButtons[i].mText, znButton::TEXT_SIZE), "a button text ends");
    }
    for (int i = 0; i < screen.mTextCount; ++i)
    {
        FuzzCheck(EndsWithin(screen.mTexts[i].mText, znTextLine::TEXT_SIZE), "a text line ends");
        // strpbrk reads up to the NUL, so this relies on the check just above having aborted on an
        // unterminated line.
        FuzzCheck(strpbrk(screen.mTexts[i].mText, "\r\n") == nullptr, "a text line holds no line end");
    }
    for (int i = 0; i < screen.mEditFieldCount; ++i)
    {
        const znEditField& field = screen.mEditFields[i];
        FuzzCheck(field.mMaxLength >= 1 && field.mMaxLength <= znEditField::TEXT_LENGTH,
                  "an edit field takes 1 to 64 characters");
    }
    for (int i = 0; i < screen.mListCount; ++i)
    {
        FuzzCheck(screen.mLists[i].mCapacity >= 0 && screen.mLists[i].mCapacity <= znListBox::MAX_CAPACITY,
                  "a list's capacity is bounded");
    }
}

// Flattens a screen into numbers so two loads compare with one ==. Eleven values come first, then
// three per button, so a screen with two buttons gives 17. Names and texts are not part of it; a
// difference only there goes unnoticed.
std::vector<int> Shape(const znScreen& screen)
{
    std::vector<int> shape = {screen.mX,
                              screen.mY,
                              screen.mWidth,
                              screen.mHeight,
                              screen.mTextCount,
                              screen.mButtonCount,
                              screen.mListCount,
                              screen.mEditFieldCount,
                              screen.mCheckBoxCount,
                              screen.mMenuItemCount,
                              screen.mBackgroundIndex};
    for (int i = 0; i < screen.mButtonCount; ++i)
    {
        shape.insert(shape.end(), {screen.mButtons[i].mX, screen.mButtons[i].mY, screen.mButtons[i].mWidth});
    }
    return shape;
}

// Shows the screen and feeds it five fixed steps of time, mouse and key, drawing after each. Every
// input gets the same steps, so a finding can be replayed from its bytes alone.
void Drive(znScreen& screen)
{
    // The clicked positions are offsets from the screen's own corner, so they move with wherever
    // the file places it: with mX at 100 the first click is at x 120. The time steps run from 0.05
    // to 3.0, to cover both small and large advances of the alpha.
    const struct
    {
        float dt;
        int x, y;
        bool clicked;
        char key;
    } steps[] = {
        {0.05f, screen.mX + 20, screen.mY + 20, true, 'a'},
        {0.5f, screen.mX + 80, screen.mY + 60, true, '\r'},
        {0.05f, 0, 0, false, '\t'},
        {1.0f, screen.mX + 200, screen.mY + 120, true, '\b'},
        {3.0f, 0, 0, false, 0},
    };
    screen.Show(true, false);
    for (const auto& step : steps)
    {
        screen.Update(step.dt, step.x, step.y, step.clicked, step.key);
        FuzzCheck(std::isfinite(screen.mAlpha) && screen.mAlpha >= 0.0f && screen.mAlpha <= 255.0f,
                  "the alpha stays within 0-255");
        screen.Draw();
        // gInterface outlives the screen, so mFront is emptied after each step to keep one step's
        // contents out of the next step and the next input.
        gInterface.mFront.Clear();
    }
}

// Starts with Clear because gInterface is shared by all inputs in the process, and what is checked
// here should come from this file alone.
void ReadItf(const std::string& path)
{
    gInterface.Clear();
    gInterface.LoadItf(path.c_str(), nullptr);
    for (const znButton& button : gInterface.mButtons)
    {
        FuzzCheck(EndsWithin(button.mName, znControl::NAME_SIZE), "a global button name ends");
        FuzzCheck(EndsWithin(button.mText, znButton::TEXT_SIZE), "a global button text ends");
    }
    // No background is accepted as well; otherwise the pointer must be one of the two slots
    // LoadSkin filled.
    FuzzCheck(gInterface.mBackground == nullptr || gInterface.mBackground == &gResource.mImages[0].image ||
                  gInterface.mBackground == &gResource.mImages[1].image,
              "the background is a registered image");
    gInterface.Draw();
    gInterface.mBack.Clear();
    gInterface.mFront.Clear();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // A function-local static is initialised once, so the skin and styles are registered on the
    // first input and not added again on later ones.
    static const bool ready = StartInterface();
    FuzzCheck(ready, "the skin loads");
    const FuzzScratch& scratch = FuzzScratch::Get();
    FuzzCheck(scratch.WriteFile(kFileName, data, size), "the file can be written");
    const std::string path = scratch.PathOf(kFileName);

    znScreen screen;
    screen.Load(path.c_str(), nullptr, 0, -1, -1, 0);
    CheckCounts(screen);
    CheckTexts(screen);
    const std::vector<int> first = Shape(screen);
    // The second load goes into the same object on purpose: anything the first load leaves behind,
    // such as a count that isn't reset, shows up as a different shape. Drive has to wait until
    // after this comparison, since its clicks and keys may change the screen.
    screen.Load(path.c_str(), nullptr, 0, -1, -1, 0);
    FuzzCheck(Shape(screen) == first, "a second load gives the same screen");
    Drive(screen);
    ReadItf(path);
    return 0;
}
