/*
 * Loads each dialog and interface through ScreenLayout and checks the result: controls inside
 * their area and clear of each other, codes that some owner handles, and labels and texts that
 * fit. Dialogs load into a local znScreen, while interfaces go through the shared gInterface, so
 * each interface is checked before the next one loads. The controls the game looks up by name are
 * tried last, which loads their screens again. Labels and widths come from the resource table and
 * fonts, which must be loaded beforehand.
 */
#include "tools/content_check/ScreenCheck.h"

#include <cstring>

#include "engine/interface/znInterface.h"
#include "engine/interface/znScreen.h"
#include "engine/layer/zn2DPopC.h"
#include "engine/resource/znResource.h"
#include "engine/sys/znScreenSize.h"
#include "tools/content_check/DataText.h"
#include "tools/content_check/FaultLog.h"

namespace
{

// Where a control's name stands on its line, after the key.
constexpr size_t NAME_WORD = 1;

// Built at each call, so it follows the screen size in force at that moment.
Rect ScreenArea()
{
    return {0, 0, gScreenWidth, gScreenHeight};
}

} // namespace

void ScreenCheck::Run()
{
    for (const GameTables::ScreenFile& dialog : GameTables::DIALOGS)
    {
        CheckDialog(dialog);
    }
    for (const GameTables::InterfaceFile& itf : GameTables::INTERFACES)
    {
        CheckInterface(itf);
    }
    CheckNamedControls();
    // Drops the buttons of the last interface loaded, so later code does not find them.
    gInterface.Clear();
}

void ScreenCheck::CheckDialog(const GameTables::ScreenFile& dialog)
{
    const DataText file(GameTables::ScreenPath(dialog.name));
    znScreen screen;
    if (!mFaults.Expect(ScreenLayout::LoadDialog(screen, dialog), file.Name(), 0, "the dialog does not load"))
    {
        return;
    }
    // The dialog's rectangle on the screen, which is also the area its controls must stay within.
    const Rect area = {screen.mX, screen.mY, screen.mWidth, screen.mHeight};
    mFaults.Expect(area.IsInside(ScreenArea()), file.Name(), file.LineStarting("s "),
                   "the dialog at " + area.Describe() + " leaves the screen");
    const std::vector<Control> controls = ScreenLayout::ControlsOf(screen);
    CheckPlaces(controls, area, file);
    CheckCodes(controls, dialog.owner, dialog.passesTo, file);
    CheckTexts(screen, file);
    for (int i = 0; i < screen.mButtonCount; ++i)
    {
        CheckLabel(screen.mButtons[i], file);
    }
}

void ScreenCheck::CheckInterface(const GameTables::InterfaceFile& itf)
{
    const DataText file(GameTables::ScreenPath(itf.name));
    if (!mFaults.Expect(ScreenLayout::LoadInterface(itf), file.Name(), 0, "the interface does not load"))
    {
        return;
    }
    // The background must be named on the very first line, so a match further down is a fault too.
    mFaults.Expect(file.LineStarting(std::string("bg ") + itf.background) == 1, file.Name(), 1,
                   std::string("the screen shows ") + itf.background + " behind");
    const std::vector<Control> buttons = ScreenLayout::VisibleGlobalButtons();
    mFaults.Expect(!buttons.empty(), file.Name(), 0, "no buttons");
    CheckPlaces(buttons, ScreenArea(), file);
    CheckCodes(buttons, itf.owner, itf.passesTo, file);
    for (const Control& control : buttons)
    {
        // Dereferenced without a test: the name was just taken from gInterface's own buttons, and
        // nothing has been loaded since.
        const znButton& button = *gInterface.FindButton(control.name.c_str());
        mFaults.Expect(button.mText[0] != 0, file.Name(), file.LineWithWord(control.name, NAME_WORD),
                       control.name + " has no label");
        CheckLabel(button, file);
    }
}

void ScreenCheck::CheckPlaces(const std::vector<Control>& controls, const Rect& area, const DataText& file)
{
    for (size_t i = 0; i < controls.size(); ++i)
    {
        const Control& control = controls[i];
        const int line = file.LineWithWord(control.name, NAME_WORD);
        mFaults.Expect(control.place.IsInside(area), file.Name(), line,
                       control.name + " at " + control.place.Describe() + " leaves its screen " +
                           area.Describe());
        // Starting at i + 1 compares each pair once and no control with itself; four controls make
        // six comparisons. The fault is given at the line of the earlier control of the pair.
        for (size_t j = i + 1; j < controls.size(); ++j)
        {
            mFaults.Expect(!control.place.Overlaps(controls[j].place), file.Name(), line,
                           control.name + " lies on " + controls[j].name);
        }
    }
}

void ScreenCheck::CheckCodes(const std::vector<Control>& controls, GameTables::Owner owner,
                             GameTables::Owner passesTo, const DataText& file)
{
    for (const Control& control : controls)
    {
        const int line = file.LineWithWord(control.name, NAME_WORD);
        // An edit field takes typing and sends no code to handle. The space after the name keeps a
        // longer name with the same beginning from matching, and line > 0 keeps two lookups that
        // both found nothing from counting as equal.
        const bool isEdit = file.LineStarting("e " + control.name + " ") == line && line > 0;
        // Either owner is enough: the screen's own, or the one it passes unhandled codes to.
        mFaults.Expect(isEdit || GameTables::Handles(owner, control.name) ||
                           GameTables::Handles(passesTo, control.name),
                       file.Name(), line, "nobody handles the code " + control.name);
    }
}

void ScreenCheck::CheckLabel(const znButton& button, const DataText& file)
{
    // A label exactly as wide as its button still fits.
    mFaults.Expect(button.mTextWidth <= button.mWidth, file.Name(),
                   file.LineWithWord(button.mName, NAME_WORD),
                   std::string("the label '") + button.mText + "' is " + std::to_string(button.mTextWidth) +
                       " wide, its button " + std::to_string(button.mWidth));
}

void ScreenCheck::CheckTexts(const znScreen& screen, const DataText& file)
{
    for (int i = 0; i < screen.mTextCount; ++i)
    {
        const znTextLine& line = screen.mTexts[i];
        // Font 0 is the bold one and font 1 the plain one.
        const int width = g2DPopC.mFonts[line.mBold ? 0 : 1].TextWidth(line.mText);
        // Indexed by mAlignment, which must be 0 to 2: left, centred, right. A text 100 wide at x
        // 200 starts at 200, 150 or 100.
        const int lefts[] = {line.mX, line.mX - width / 2, line.mX - width};
        const int left = lefts[line.mAlignment];
        // Text positions count from the dialog's own corner, so the limits are 0 and its size, not
        // its place on the screen. Across, the whole width must fit and may touch the edges; down,
        // mY itself must lie strictly between them.
        mFaults.Expect(left >= 0 && left + width <= screen.mWidth && line.mY > 0 && line.mY < screen.mHeight,
                       file.Name(), line.mText[0] != 0 ? file.LineHolding(line.mText) : 0,
                       std::string("the text '") + line.mText + "' leaves its dialog");
    }
}

void ScreenCheck::CheckNamedControls()
{
    for (const GameTables::NamedControl& named : GameTables::NAMED_CONTROLS)
    {
        CheckNamedControl(named);
    }
}

void ScreenCheck::CheckNamedControl(const GameTables::NamedControl& named)
{
    const std::string path = GameTables::ScreenPath(named.file);
    const GameTables::InterfaceFile* const itf = GameTables::InterfaceNamed(named.file);
    // The name is tried as an interface first; only a file that is not one is looked up among the
    // dialogs.
    if (itf != nullptr)
    {
        ScreenLayout::LoadInterface(*itf);
        const znButton* const button = gInterface.FindButton(named.name);
        const char* const label = gResource.GetText(znIdFromText(named.label));
        // The button must exist and show exactly the text its label id stands for, so a right name
        // with another label is a fault.
        mFaults.Expect(button != nullptr && label != nullptr && strcmp(button->mText, label) == 0, path, 0,
                       std::string("no button ") + named.name + " labelled " + named.label);
        return;
    }
    const GameTables::ScreenFile* const dialog = GameTables::DialogNamed(named.file);
    znScreen screen;
    // The test for null comes first because LoadDialog is handed the dereferenced dialog.
    if (!mFaults.Expect(dialog != nullptr && ScreenLayout::LoadDialog(screen, *dialog), path, 0,
                        std::string("no dialog to find ") + named.name + " in"))
    {
        return;
    }
    // The order must follow the values of named.kind, which picks the entry: 0 a button, 1 a check
    // box, 2 an edit field. A control of the right name but another kind is therefore reported as
    // not found.
    const znControl* const found[] = {screen.FindButton(named.name), screen.FindCheckBox(named.name),
                                      screen.FindEditField(named.name)};
    mFaults.Expect(found[named.kind] != nullptr, path, 0, std::string("no control named ") + named.name);
}
