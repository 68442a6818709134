#pragma once
// The trace lines of what the player can click: a screen or box as it is
// shown and the global buttons once loaded, each visible button with its
// code and rectangle in screen coordinates.

class znButton;

class znInterfaceTrace
{
public:
    static constexpr int ID_SIZE = 5;

    // "<what> button <code> <x> <y> <width> <height> ..."; hidden buttons
    // are left out.
    static void Buttons(const char* what, const znButton* buttons, int count);
    // The id of a text of the resource table ("TTTT"), or "-".
    static void TextId(const char* text, char (&id)[ID_SIZE]);
};
