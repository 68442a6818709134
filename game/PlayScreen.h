#pragma once
// What the board and the play managers need of the screen a level is played
// on. The play mode implements it; tests and the level driver have their own.
// As a group listener it is the last to hear of each cascade step's groups.

#include "game/GroupListener.h"

class Block;
class MngBlocks;
class ProfileStore;
class znImage;
class LevelDef;

class PlayScreen : public GroupListener
{
public:
    static constexpr int PAGE_PLAY = 170;
    static constexpr int PAGE_HELP = 171;
    static constexpr int PAGE_AWARDS = 172;

    // The store's option flags.
    enum Option
    {
        OPTION_MUSIC,
        OPTION_SOUND,
        OPTION_HINTS,
        OPTION_FULL_SCREEN,
    };

    virtual int GetPage() = 0;
    // A dialog or a tip is open.
    virtual bool IsPaused() = 0;
    // The play page is shown and nothing is open over it.
    virtual bool IsIdle() = 0;
    virtual bool GetOption(Option option) = 0;
    virtual const LevelDef& GetLevel() = 0;
    virtual ProfileStore& GetStore() = 0;
    virtual bool IsCheatOn() = 0;

    // Null when nothing is selected.
    virtual Block* GetSelected() = 0;
    virtual void Select(Block* block) = 0;
    virtual void ClearSelection() = 0;
    virtual void OnMoveMade() = 0;
    virtual void RequestTip(int tip) = 0;

    // The interface image 'GAME': the spawn row's cover, the clock.
    virtual znImage* GetInterfaceImage() = 0;
    // The board the level is played on; null when there is none.
    virtual MngBlocks* GetBoard() { return nullptr; }
};
