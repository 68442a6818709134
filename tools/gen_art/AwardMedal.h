#pragma once
// The award icons: one emblem per kind of award (three medals numbered by
// the size of match they honour, a cup for combos, a rosette for matched
// blocks, an hourglass for time played), struck in bronze, silver or gold by
// grade, on a plate that fills the icon's 120 x 90 cell.

#include <cstdint>
#include <string>

class PictureCanvas;
class TextPainter;

struct Metal
{
    uint32_t light;
    uint32_t mid;
    uint32_t dark;
};

class AwardMedal
{
public:
    static constexpr int kKinds = 6;
    static constexpr int kGrades = 3;
    static constexpr int kWidth = 120;
    static constexpr int kHeight = 90;
    static constexpr double kPlateRadius = 14.0;

    AwardMedal(int kind, int grade);
    void Paint(PictureCanvas& canvas, TextPainter& numerals, int x, int y) const;

private:
    void PaintPlate(PictureCanvas& canvas, double x, double y) const;
    void PaintRibbon(PictureCanvas& canvas, double cx, double top, double bottom) const;
    void PaintDisc(PictureCanvas& canvas, double cx, double cy, double radius) const;
    void PaintMedal(PictureCanvas& canvas, TextPainter& numerals, double cx, double cy) const;
    void PaintCup(PictureCanvas& canvas, double cx, double cy) const;
    void PaintRosette(PictureCanvas& canvas, double cx, double cy) const;
    void PaintHourglass(PictureCanvas& canvas, double cx, double cy) const;

    int kind;
    const Metal& metal;
};
