#pragma once
// The title screen, mode 0: the three play kinds and the awards, the three
// player profiles (create, choose, delete), a greeting and the current
// player's statistics scrolling by, four lines at a time. Codes it does not
// know go on to the game.

#include <cstdint>

#include "engine/interface/znMessageBox.h"
#include "engine/interface/znMessageListener.h"
#include "engine/interface/znScreen.h"
#include "engine/kernel/znGameMode.h"

class ProfileStore;

class menu : public znGameMode, public znMessageListener
{
public:
    static constexpr int TICKER_LINES = 19;
    static constexpr int TICKER_LINE_SIZE = 128;
    static constexpr int TICKER_START = -4;
    static constexpr int TICKER_SHOWN = 4;

    menu();
    ~menu() override;

    bool Init() override;
    bool Refresh(float dt) override;
    bool Draw() override;
    const char* GetName() override { return "menu"; }
    bool OnMessage(const char* code, int value) override;

    // The current player's statistics as the ticker's lines.
    void FillTicker();
    // Names, and which slot buttons can be used.
    void FillChooseUser();

    znScreen mChooseUser;
    znScreen mProfile;
    znMessageBox mBox;
    char mTicker[TICKER_LINES][TICKER_LINE_SIZE];
    int mTickerFirst;
    float mTickerFraction;
    // The kind asked for while the box that warns of it is open.
    int mRequestedKind;
    int mSlotToDelete;
    // F and G were held last frame.
    uint8_t mCheatLatch;

private:
    typedef bool (menu::*CodeAction)(int slot);
    struct CodeRow
    {
        const char* code;
        CodeAction action;
        int argument;
    };
    static const CodeRow CODES[];
    struct SlotRow
    {
        const char* prefix;
        CodeAction action;
    };
    static const SlotRow SLOT_CODES[];

    enum Box
    {
        BOX_NOT_UNLOCKED,
        BOX_NO_NAME,
        BOX_DELETE,
    };

    bool Play(int kind);
    bool AskToPlay(int kind);
    bool PlayAnyway(int unused);
    bool Nothing(int unused);
    bool OpenChooseUser(int unused);
    bool SwitchTo(int mode);
    bool CreateProfile(int unused);
    bool Select(int slot);
    bool AskToDelete(int slot);
    bool Delete(int unused);
    // False when the code names no slot.
    bool RunSlotCode(const char* code);

    void ShowBox(Box box);
    void OpenNewProfile();
    void RefreshPlayer();
    void RefreshTip();
    void RefreshCheat();
    void AdvanceTicker(float dt);
    void DrawTicker();
    static ProfileStore& Store();
};

// Stops the adventure's level clock; flipped on the title screen.
extern uint8_t gCheatCode;
