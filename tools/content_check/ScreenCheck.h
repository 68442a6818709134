#pragma once
// The interface files and dialogs loaded as the game loads them, measured
// with the real fonts: every control the game looks for is there, lies on
// its screen apart from the others, sends a code its owners take, and its
// label fits it.

#include <string>
#include <vector>

#include "tools/content_check/GameTables.h"
#include "tools/content_check/ScreenLayout.h"

class DataText;
class FaultLog;
class znButton;
class znScreen;

class ScreenCheck
{
public:
    explicit ScreenCheck(FaultLog& faults) : mFaults(faults) {}

    // The skin must be given and the fonts loaded first.
    void Run();

    // A button's label, measured with the interface font, fits the button.
    void CheckLabel(const znButton& button, const DataText& file);
    // The codes of the controls reach a listener that takes them.
    void CheckCodes(const std::vector<Control>& controls, GameTables::Owner owner, GameTables::Owner passesTo,
                    const DataText& file);
    // Each control lies inside the area, apart from the others.
    void CheckPlaces(const std::vector<Control>& controls, const Rect& area, const DataText& file);
    // The control is in its file under its name, of its kind; an interface
    // button with its label.
    void CheckNamedControl(const GameTables::NamedControl& named);

private:
    void CheckDialog(const GameTables::ScreenFile& dialog);
    void CheckInterface(const GameTables::InterfaceFile& itf);
    void CheckTexts(const znScreen& screen, const DataText& file);
    void CheckNamedControls();

    FaultLog& mFaults;
};
