#pragma once
// A city's panel of ten level buttons on the map, in five rows of two. A
// portrait panel is 104 x 139 with 53 x 28 buttons, a landscape one 139 x 104
// with 70 x 21 buttons. The map shows every panel unfinished; the finished
// panels, drawn the same way with their buttons done, lie below the screen,
// where the game copies a finished button from over the unfinished one.

#include <string>

class PictureCanvas;
class TextPainter;

struct ButtonRect
{
    int x;
    int y;
    int width;
    int height;
};

class LevelPanel
{
public:
    static constexpr int kLevels = 10;

    LevelPanel(int x, int y, bool portrait);
    ButtonRect Button(int level) const;
    int Width() const;
    int Height() const;

    // The frame round the panel, on the map only.
    void PaintFrame(PictureCanvas& canvas) const;
    // The buttons on their backing; both the map's copy and the finished one
    // are painted by this alone, so the game's copies line up to the pixel.
    void PaintButtons(PictureCanvas& canvas, TextPainter& digits, bool finished) const;

private:
    void PaintButton(PictureCanvas& canvas, TextPainter& digits, int level, bool finished) const;

    int x;
    int y;
    bool portrait;
};
