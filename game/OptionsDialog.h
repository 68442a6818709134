#pragma once
// The options screen: full screen, 3D drawing, sound effects, music and
// hints, and the online check for a newer version. Its check boxes keep
// their own bytes while it is open; the store and the display change only
// on "okoptions", 3D first, then the display mode, the sound and music,
// the hints. Opened by the game's "options" code from any mode.

#include "engine/interface/znMessageBox.h"
#include "engine/interface/znMessageListener.h"
#include "engine/interface/znScreen.h"
#include "engine/net/znNet.h"
#include "engine/net/znNetListener.h"
#include "engine/net/znNetReply.h"
#include "game/CodedBox.h"

class Game;
class OptionsDisplay;

class OptionsDialog : public znMessageListener, public znNetListener
{
public:
    static constexpr int REPLY_CAPACITY = 1023;

    // Keeps the references only: the game is still being built.
    OptionsDialog(Game& game, OptionsDisplay& display, znNet& net = gNet);
    // A running check is cancelled.
    ~OptionsDialog() override;
    OptionsDialog(const OptionsDialog&) = delete;
    OptionsDialog& operator=(const OptionsDialog&) = delete;

    // False when the screen's file cannot be opened.
    bool Load();
    void Unload();
    // The boxes from the display and the store, whose full-screen flag is
    // first made the display's: Alt+Enter and the start-up settings change
    // the mode behind its back.
    void Open();

    bool OnMessage(const char* code, int value) override;
    // Acts only while the reply box is open.
    void OnReply(znNetReply* reply) override;

    znScreen& GetScreen() { return mScreen; }
    znMessageBox& GetReplyBox() { return mReplyBox; }

private:
    typedef CodedBoxLook<OptionsDialog> BoxLook;
    static const BoxLook CONNECT;
    static const BoxLook RESTART;
    static const BoxLook UNAVAILABLE;
    static const BoxLook WAITING;
    static const BoxLook UNREACHED;

    typedef bool (OptionsDialog::*CodeAction)();
    struct CodeRow
    {
        const char* code;
        CodeAction action;
    };
    static const CodeRow CODES[];

    struct OptionBox
    {
        const char* name;
        int option;
    };
    static const OptionBox OPTION_BOXES[];

    // A null text is the look's own.
    void ShowBox(const BoxLook& look, const char* text);
    // The open reply box's text changes where it stands, without a new fade.
    void ChangeReply(const char* text);
    bool IsReplyOpen() const;
    void SetChecked(const char* name, bool checked);
    void TraceBoxes() const;
    void TraceApplied();

    bool Nothing();
    bool Change3D();
    bool Uncheck3D();
    bool Check3D();
    bool Apply();
    bool AskToConnect();
    bool StartCheck();

    Game& mGame;
    OptionsDisplay& mDisplay;
    znNet& mNet;
    znScreen mScreen;
    znMessageBox mConnectBox;
    znMessageBox mRestartBox;
    znMessageBox mUnavailableBox;
    znMessageBox mReplyBox;
    char mReplyText[REPLY_CAPACITY + 1] = {};
    znNetReply mReply;
};
