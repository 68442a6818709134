#pragma once
// Sends the current profile's best quick-game score to the hi-score server
// and shows the outcome in a box of its own: a wait message, then the
// server's answer. A list answer replaces the store's online table. Only
// one request runs at a time; destroying the submission cancels its own.

#include "engine/interface/znMessageBox.h"
#include "engine/interface/znMessageListener.h"
#include "engine/net/znNet.h"
#include "engine/net/znNetListener.h"
#include "engine/net/znNetReply.h"

class OnlineTableListener;
class ProfileStore;

class ScoreSubmission : public znNetListener, public znMessageListener
{
public:
    static constexpr int REPLY_CAPACITY = 1023;

    explicit ScoreSubmission(ProfileStore& store, znNet& net = gNet);
    ~ScoreSubmission() override;
    ScoreSubmission(const ScoreSubmission&) = delete;
    ScoreSubmission& operator=(const ScoreSubmission&) = delete;

    // Shows the box and starts the request to the text list's 'URLS'; a
    // busy net module shows 'CCTS'. False, nothing shown, when the current
    // profile has no name to send.
    bool Start();
    // Told after each filled online table; null = nobody.
    void SetTableListener(OnlineTableListener* listener) { mTableListener = listener; }
    znMessageBox& GetBox() { return mBox; }

    // Acts only while the box is open: a reply to a closed box is dropped.
    void OnReply(znNetReply* reply) override;
    // The box's one button closes it.
    bool OnMessage(const char* name, int value) override;

private:
    void ShowList(const char* reply);
    void ShowBox(const char* message);
    // The open box's message changes where it stands, without a new fade.
    void ChangeMessage(const char* message);
    bool IsBoxOpen() const;

    ProfileStore& mStore;
    znNet& mNet;
    OnlineTableListener* mTableListener = nullptr;
    char mReplyText[REPLY_CAPACITY + 1] = {};
    znNetReply mReply;
    znMessageBox mBox;
};
