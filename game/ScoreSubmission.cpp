/*
 * Sends the current profile's best quick score and reports the outcome in a message box. Start
 * builds the query, shows the waiting text and hands the net module a reply buffer held in this
 * object. The answer comes back through OnReply, which either fills the online table and tells the
 * listener or only changes the box's text.
 */
#include "game/ScoreSubmission.h"

#include <string>

#include "engine/interface/znInterface.h"
#include "engine/kernel/znModuleManager.h"
#include "game/GameText.h"
#include "game/OnlineTableListener.h"
#include "game/ProfileStore.h"
#include "game/ScoreQuery.h"
#include "game/ScoreReply.h"

namespace
{

constexpr znResourceId ADDRESS = znMakeId('U', 'R', 'L', 'S');
constexpr znResourceId TITLE = znMakeId('H', 'I', 'S', 'C');
constexpr znResourceId WAITING = znMakeId('C', 'P', 'L', 'W');
constexpr znResourceId CANCEL = znMakeId('M', 'B', 'C', 'A');
constexpr znResourceId BUSY = znMakeId('C', 'C', 'T', 'S');
constexpr znResourceId SENT = znMakeId('C', 'S', 'S', 'U');
constexpr znResourceId UNUSABLE = znMakeId('C', 'U', 'S', 'E');
const char* const BOX_BUTTON = "ok";

} // namespace

ScoreSubmission::ScoreSubmission(ProfileStore& store, znNet& net) : mStore(store), mNet(net) {}

ScoreSubmission::~ScoreSubmission()
{
    // The request points at this object and its reply buffer, so it must not outlive them.
    mNet.Cancel(this);
}

bool ScoreSubmission::Start()
{
    PlayerProfile profile = mStore.GetCurrentProfile();
    char name[SaveBytes::NAME_SIZE + 1];
    profile.GetName(name);
    ScoreQueryFields fields;
    fields.name = name;
    fields.score = profile.GetBestQuickScore();
    fields.playSeconds = mStore.GetPlayTime();
    fields.versionText = gModuleManager != nullptr ? gModuleManager->mVersionText : "";
    fields.version = gModuleManager != nullptr ? gModuleManager->mVersion : 0;
    std::string query;
    // Built before any box is shown, so a profile without a name leaves the screen as it was.
    if (!ScoreQuery::Build(GameText(ADDRESS), fields, query))
    {
        return false;
    }
    // The buffer must be in place before Get is called. The array has one byte more than this
    // capacity, for the terminating zero.
    mReply.mText = mReplyText;
    mReply.mCapacity = REPLY_CAPACITY;
    ShowBox(GameText(WAITING));
    if (!mNet.Get(query.c_str(), &mReply, this))
    {
        ChangeMessage(GameText(BUSY));
    }
    return true;
}

void ScoreSubmission::OnReply(znNetReply* reply)
{
    // Once the player has closed the box, a late answer must neither reopen it nor touch the
    // online table.
    if (!IsBoxOpen() || reply == nullptr || reply->mText == nullptr)
    {
        return;
    }
    switch (ScoreReply::KindOf(reply->mText))
    {
    case ScoreReply::KIND_LIST:
        ShowList(reply->mText);
        break;
    case ScoreReply::KIND_MESSAGE:
        ChangeMessage(ScoreReply::MessageOf(reply->mText));
        break;
    case ScoreReply::KIND_UNUSABLE:
        ChangeMessage(GameText(UNUSABLE));
        break;
    }
}

bool ScoreSubmission::OnMessage(const char* name, int value)
{
    (void)name;
    (void)value;
    return true;
}

void ScoreSubmission::ShowList(const char* reply)
{
    // The table is filled before the listener is told, so the listener finds the new rows.
    ScoreReply::ReadList(reply, mStore.GetOnlineScores());
    ChangeMessage(GameText(SENT));
    if (mTableListener != nullptr)
    {
        mTableListener->OnOnlineTableFilled();
    }
}

void ScoreSubmission::ShowBox(const char* message)
{
    mBox.Show(GameText(TITLE), message, znMessageBox::TYPE_OK, this, 0, -1, -1);
    // Show sets up the box anew, so the button's text is set again after each call.
    znButton* const button = mBox.FindButton(BOX_BUTTON);
    if (button != nullptr)
    {
        button->SetText(GameText(CANCEL));
    }
}

void ScoreSubmission::ChangeMessage(const char* message)
{
    // Both values are taken before ShowBox and put back after it, so the new text does not fade in
    // again.
    const float elapsed = mBox.mElapsed;
    const float alpha = mBox.mAlpha;
    ShowBox(message);
    mBox.mElapsed = elapsed;
    mBox.mAlpha = alpha;
}

bool ScoreSubmission::IsBoxOpen() const
{
    return gInterface.GetModal() == &mBox && !mBox.mClosing;
}
