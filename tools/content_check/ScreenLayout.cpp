/*
 * Loads interface files and dialogs through the engine and reports the rectangles their controls
 * take up. The results depend on the global gInterface: ApplySkin puts the styles there, and
 * ControlsOf reads the check box size and the edit field height back from it, so the skin has to
 * be applied before controls are measured. LoadDialog changes button widths in the loaded screen,
 * so rectangles taken afterwards include the wider buttons.
 */
#include "tools/content_check/ScreenLayout.h"

#include <sstream>

#include "engine/interface/znInterface.h"
#include "engine/interface/znScreen.h"

bool Rect::IsInside(const Rect& outer) const
{
    // Edges are inclusive: a control flush with the border counts as inside, so x 700 with width
    // 100 fits an area from 0 to 800.
    return x >= outer.x && y >= outer.y && x + width <= outer.x + outer.width &&
           y + height <= outer.y + outer.height;
}

bool Rect::Overlaps(const Rect& o) const
{
    // Strict comparisons let neighbours touch: spans 0 to 10 and 10 to 20 do not overlap, because
    // 10 < 10 fails.
    return x < o.x + o.width && o.x < x + width && y < o.y + o.height && o.y < y + height;
}

std::string Rect::Describe() const
{
    std::ostringstream out;
    out << "(" << x << ", " << y << ", " << width << " x " << height << ")";
    return out.str();
}

void ScreenLayout::ApplySkin(znImage* blocks)
{
    // ContactSheetView.cpp lists the same cells as frame0 to frame2, bt, edit and chk, so a cell
    // moved here has to move there too.
    gInterface.AddFrameStyle(blocks, 320, 158, 188, 208, 100, 75, 55);
    gInterface.AddFrameStyle(blocks, 176, 190, 32, 40, 30, 10, -1);
    gInterface.AddFrameStyle(blocks, 424, 31, 88, 80, 40, 20, -1);
    gInterface.AddButtonStyle(blocks, 106, 454, 34, 38, 141, 454, 254, 454);
    gInterface.AddEditStyle(blocks, 176, 454, 30, 38, 211, 454, 10, 38);
    gInterface.AddCheckBoxStyle(blocks, 176, 454, 30, 38, 221, 454);
}

bool ScreenLayout::LoadDialog(znScreen& screen, const GameTables::ScreenFile& dialog)
{
    if (!screen.Load(GameTables::ScreenPath(dialog.name).c_str(), nullptr, 0, dialog.centreX, dialog.centreY,
                     0))
    {
        return false;
    }
    for (const GameTables::WidenedButton& widened : GameTables::WIDENED_BUTTONS)
    {
        znButton* const button =
            widened.file == std::string(dialog.name) ? screen.FindButton(widened.name) : nullptr;
        if (button != nullptr)
        {
            button->mWidth = widened.width;
        }
    }
    return true;
}

bool ScreenLayout::LoadInterface(const GameTables::InterfaceFile& itf)
{
    gInterface.Clear();
    return gInterface.LoadItf(GameTables::ScreenPath(itf.name).c_str(), nullptr);
}

std::vector<Control> ScreenLayout::ControlsOf(const znScreen& screen)
{
    std::vector<Control> controls;
    for (int i = 0; i < screen.mButtonCount; ++i)
    {
        const znButton& b = screen.mButtons[i];
        controls.push_back({b.mName, {b.mX, b.mY, b.mWidth, b.mHeight}});
    }
    const znControlStyle& box = gInterface.CheckBoxStyle();
    for (int i = 0; i < screen.mCheckBoxCount; ++i)
    {
        const znCheckBox& c = screen.mCheckBoxes[i];
        controls.push_back({c.mName, {c.mX, c.mY, box.mWidth, box.mHeight}});
    }
    const int editHeight = gInterface.EditStyle().mHeight;
    for (int i = 0; i < screen.mEditFieldCount; ++i)
    {
        const znEditField& e = screen.mEditFields[i];
        // mX is the middle of the field: with mX 400 and width 200 the left edge is 300.
        controls.push_back({e.mName, {e.mX - e.mWidth / 2, e.mY, e.mWidth, editHeight}});
    }
    return controls;
}

std::vector<Control> ScreenLayout::VisibleGlobalButtons()
{
    std::vector<Control> controls;
    for (const znButton& b : gInterface.mButtons)
    {
        if (!b.mHidden)
        {
            controls.push_back({b.mName, {b.mX, b.mY, b.mWidth, b.mHeight}});
        }
    }
    return controls;
}
