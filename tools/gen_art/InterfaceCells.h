#pragma once
// The interface skin cut from the block sheet: the mouse pointer, the three
// window frames, the button in its three states, the edit field (which is
// also the empty check box), its caret and the ticked check box.

class PictureCanvas;

class InterfaceCells
{
public:
    // 37 x 49, its tip at the top left pixel.
    static void PaintCursor(PictureCanvas& cell);
    // Frame style 0 (every dialog), 1 and 2; each is cut into thirds, its
    // middle parts stretched.
    static void PaintFrame0(PictureCanvas& cell);
    static void PaintFrame1(PictureCanvas& cell);
    static void PaintFrame2(PictureCanvas& cell);
    // 34 x 38 buttons: the game keeps the halves and stretches the middle
    // column in between.
    static void PaintButton(PictureCanvas& cell);
    static void PaintButtonHovered(PictureCanvas& cell);
    static void PaintButtonPressed(PictureCanvas& cell);
    // 30 x 38: the edit field and empty check box, and the ticked box.
    static void PaintField(PictureCanvas& cell);
    static void PaintChecked(PictureCanvas& cell);
    // 10 x 38: the bar shown after the typed text.
    static void PaintCaret(PictureCanvas& cell);
};
