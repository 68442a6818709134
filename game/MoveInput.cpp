/*
 * Turns a click into a selection, a move or a refusal sound. Click tests the board and the screen,
 * reads the selection through GetSelected and hands a suitable pair of blocks to TryMove. The play
 * screen holds the selection, while this class keeps the cell it was made in, to notice when it
 * has gone stale. The private helpers use the screen without a null test and rely on Click having
 * made it.
 */
#include "game/MoveInput.h"

#include <cstdlib>

#include "engine/audio/znSoundPool.h"
#include "engine/interface/znInterface.h"
#include "engine/resource/znResource.h"
#include "game/Block.h"
#include "game/MngBlocks.h"
#include "game/PlayScreen.h"

namespace
{

const znResourceId kRefusalSound = znMakeId('N', 'O', 'M', 'V');

} // namespace

void MoveInput::Click(Block* hovered)
{
    PlayScreen* const screen = Screen();
    if (screen == nullptr || hovered == nullptr || !mBoard.IsSettled() || screen->IsPaused())
    {
        return;
    }
    // Refused before the selection is looked at, so a block already selected stays selected.
    if (hovered->mType == BLOCK_TYPE_FIXED || hovered->mType == BLOCK_TYPE_BLOCKED)
    {
        PlayRefusal();
        return;
    }
    Block* const selected = GetSelected();
    if (selected == nullptr)
    {
        gInterface.PlayClickSound();
        Select(hovered);
    }
    else if (IsBelow(*selected, *hovered))
    {
        TryMove(*selected, *hovered);
    }
    else if (selected == hovered)
    {
        ClearSelection();
    }
    else
    {
        ClearSelection();
        gInterface.PlayClickSound();
        Select(hovered);
    }
}

Block* MoveInput::GetSelected()
{
    PlayScreen* const screen = Screen();
    Block* const selected = screen != nullptr ? screen->GetSelected() : nullptr;
    if (selected == nullptr)
    {
        return nullptr;
    }
    if (selected->mInUse == 0 || mBoard.BlockAt(mSelectedRow, mSelectedCol) != selected)
    {
        screen->ClearSelection();
        return nullptr;
    }
    return selected;
}

void MoveInput::Select(Block* block)
{
    mSelectedRow = block->mRow;
    mSelectedCol = block->mCol;
    Screen()->Select(block);
}

void MoveInput::ClearSelection()
{
    Screen()->ClearSelection();
}

void MoveInput::TryMove(Block& selected, Block& target)
{
    // IsBelow has limited the column difference to 1 or -1, so one test is enough: from column 3,
    // a target in column 4 gives DOWN_RIGHT and one in column 2 DOWN_LEFT.
    const int dir = target.mCol == selected.mCol + 1 ? Block::DOWN_RIGHT : Block::DOWN_LEFT;
    bool createsMatch = false;
    if (mBoard.SimulateMove(selected.mRow, selected.mCol, dir, &createsMatch) && createsMatch)
    {
        gInterface.PlayClickSound();
        target.Vanish(dir);
        Screen()->OnMoveMade();
    }
    else
    {
        PlayRefusal();
    }
    ClearSelection();
}

bool MoveInput::IsBelow(const Block& selected, const Block& target) const
{
    // Rows count upwards: the row below row 5 is row 4.
    return target.mRow == selected.mRow - 1 && std::abs(target.mCol - selected.mCol) == 1;
}

void MoveInput::PlayRefusal()
{
    if (!Screen()->GetOption(PlayScreen::OPTION_SOUND))
    {
        return;
    }
    znSoundPool* const pool = gResource.GetSoundPool(kRefusalSound);
    if (pool != nullptr)
    {
        pool->Play();
    }
}

PlayScreen* MoveInput::Screen() const
{
    return mBoard.GetLinks().screen;
}
