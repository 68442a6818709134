#pragma once
// The player's move: a click on the hovered block selects it, or, on a block
// diagonally below the selected one, moves the selection down onto it when
// the board's simulation shows a match there.

class Block;
class MngBlocks;
class PlayScreen;

class MoveInput
{
public:
    explicit MoveInput(MngBlocks& board) : mBoard(board) {}

    // One click this frame; hovered is the board's hovered block or null.
    void Click(Block* hovered);
    // Null unless the block selected is still in use and the resting block of
    // the cell it was selected in: an exploded block's slot may hold another
    // block by now.
    Block* GetSelected();

private:
    void Select(Block* block);
    void ClearSelection();
    void TryMove(Block& selected, Block& target);
    bool IsBelow(const Block& selected, const Block& target) const;
    void PlayRefusal();
    PlayScreen* Screen() const;

    MngBlocks& mBoard;
    int mSelectedRow = 0;
    int mSelectedCol = 0;
};
