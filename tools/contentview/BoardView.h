#pragma once
// The play screen with a full board: every kind (with the grey stone), every
// special type, the sparkle frames, a hint, a hover glow, the move arrows, a
// small block, the cursor, the clock with its warning and the spawn cover;
// the left panel with the kinds to collect, the score and the level.

#include "tools/contentview/BlockPainter.h"
#include "tools/contentview/PageView.h"

class BoardView : public PageView
{
public:
    static constexpr int ROWS = 13;
    static constexpr int COLUMNS = 13;

    void Refresh(float dt) override { mTime += dt; }
    void Draw(znLayer& layer) override;

    // What stands on the cell (row 0 at the bottom).
    static BlockLook LookAt(int row, int column);
    static int CellX(int column) { return 286 + 36 * column; }
    static int CellY(int row) { return 518 - 36 * row; }
    // The requirement icon of the kind on the play page, and its counter.
    static void IconPos(int kind, int& x, int& y);
    static void PrintCounter(int kind, int x, int y, int value);

private:
    void DrawBlocks(znLayer& layer, bool over);
    void DrawClock(znLayer& layer);
    void DrawPanel(znLayer& layer);

    float mTime = 0.0f;
};
