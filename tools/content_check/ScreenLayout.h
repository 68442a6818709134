#pragma once
// The game's screens as it opens them: the skin cut from the block sheet,
// dialogs loaded and widened, and where each control lies.

#include <string>
#include <vector>

#include "tools/content_check/GameTables.h"

class znImage;
class znScreen;

struct Rect
{
    int x;
    int y;
    int width;
    int height;

    bool IsInside(const Rect& outer) const;
    bool Overlaps(const Rect& other) const;
    std::string Describe() const;
};

struct Control
{
    std::string name;
    Rect place;
};

class ScreenLayout
{
public:
    // The frame, button, edit and check box styles the game gives the
    // interface; the sizes hold without the picture.
    static void ApplySkin(znImage* blocks);

    // Loaded as the game loads it, its buttons widened as the game widens them.
    static bool LoadDialog(znScreen& screen, const GameTables::ScreenFile& dialog);
    // Into the interface, after clearing what it held.
    static bool LoadInterface(const GameTables::InterfaceFile& itf);

    // The screen's buttons, check boxes and edit fields where the player sees them.
    static std::vector<Control> ControlsOf(const znScreen& screen);
    // The interface's buttons that are shown.
    static std::vector<Control> VisibleGlobalButtons();
};
