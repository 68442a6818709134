#pragma once
// The block sheet at 1:1 over a checker (so see-through parts show), every
// cell the game cuts from it outlined and labelled, and the parts the
// particle templates take from it.

#include "tools/contentview/PageView.h"

class ContactSheetView : public PageView
{
public:
    static constexpr int SHEET_X = 8;
    static constexpr int SHEET_Y = 44;
    static constexpr int SHEET_SIZE = 512;

    struct SheetCell
    {
        const char* label;
        int x, y, width, height;
    };

    void Draw(znLayer& layer) override;

    // Every named cell of the sheet.
    static int CellCount();
    static const SheetCell& CellAt(int index);

private:
    void DrawChecker(znLayer& layer);
    void DrawCells(znLayer& layer);
    void DrawParticleParts(znLayer& layer);
    void Mark(znLayer& layer, const SheetCell& cell, int index);
};
