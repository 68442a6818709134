/*
 * Runs the options screen from string codes. Open copies the state of the display and the store
 * into the check boxes. OnMessage looks a code up in a table and calls the member function beside
 * it, which may open a message box whose buttons have codes in the same table. Apart from the
 * full-screen flag that Open corrects, the settings reach the store and the display only in Apply.
 * The version check runs beside this: StartCheck sends the query and opens the reply box, and
 * OnReply later changes that box's text.
 */
#include "game/OptionsDialog.h"

#include <cstring>
#include <string>

#include "engine/interface/znInterface.h"
#include "engine/sys/znTrace.h"
#include "game/Game.h"
#include "game/GameText.h"
#include "game/OptionsDisplay.h"
#include "game/UpdateQuery.h"
#include "game/UpdateReply.h"

namespace
{

const char* const SCREEN_FILE = "data\\itf\\options.dlg";
const char* const BOX_3D = "3d";
const char* const BOX_FULL_SCREEN = "fs";
constexpr znResourceId ADDRESS = znMakeId('U', 'R', 'L', 'V');
constexpr znResourceId UNREACHABLE = znMakeId('C', 'C', 'T', 'S');

} // namespace

// The boxes over the screen, with their titles, texts and button codes.
const OptionsDialog::BoxLook OptionsDialog::CONNECT = {
    &OptionsDialog::mConnectBox,
    znMessageBox::TYPE_OK_CANCEL,
    znMakeId('T', 'C', 'T', 'I'),
    znMakeId('M', 'C', 'T', 'I'),
    {{"ok", "okconnect", 0}, {"cancel", "cancelconnect", 0}, {}}};
// Either answer only sets the 3D check box; the display changes later, in Apply.
const OptionsDialog::BoxLook OptionsDialog::RESTART = {&OptionsDialog::mRestartBox,
                                                       znMessageBox::TYPE_YES_NO,
                                                       znMakeId('T', 'D', '3', 'A'),
                                                       znMakeId('M', 'D', '3', 'A'),
                                                       {{"yes", "yesra", 0}, {"no", "nora", 0}, {}}};
const OptionsDialog::BoxLook OptionsDialog::UNAVAILABLE = {&OptionsDialog::mUnavailableBox,
                                                           znMessageBox::TYPE_OK,
                                                           znMakeId('T', '3', 'A', 'U'),
                                                           znMakeId('M', '3', 'A', 'U'),
                                                           {{"ok", "okua", 0}, {}}};
// "ok" would reach the game and close nothing: the modal box would stay.
const OptionsDialog::BoxLook OptionsDialog::WAITING = {&OptionsDialog::mReplyBox,
                                                       znMessageBox::TYPE_OK,
                                                       znMakeId('C', 'F', 'U', 'P'),
                                                       znMakeId('C', 'P', 'L', 'W'),
                                                       {{"ok", "oknr", znMakeId('M', 'B', 'C', 'A')}, {}}};
const OptionsDialog::BoxLook OptionsDialog::UNREACHED = {&OptionsDialog::mReplyBox,
                                                         znMessageBox::TYPE_OK,
                                                         znMakeId('C', 'F', 'U', 'P'),
                                                         UNREACHABLE,
                                                         {{"ok", "oknr", 0}, {}}};

// The first row that matches acts; a code no row names is not handled.
const OptionsDialog::CodeRow OptionsDialog::CODES[] = {
    {"fs", &OptionsDialog::Nothing},
    {"3d", &OptionsDialog::Change3D},
    {"yesra", &OptionsDialog::Uncheck3D},
    {"nora", &OptionsDialog::Check3D},
    {"oknr", &OptionsDialog::Nothing},
    {"okua", &OptionsDialog::Nothing},
    {"music", &OptionsDialog::Nothing},
    {"sfx", &OptionsDialog::Nothing},
    {"okoptions", &OptionsDialog::Apply},
    {"canceloptions", &OptionsDialog::Nothing},
    {"optionscheck", &OptionsDialog::AskToConnect},
    {"cancelconnect", &OptionsDialog::Nothing},
    {"hint", &OptionsDialog::Nothing},
    {"okconnect", &OptionsDialog::StartCheck},
};

// The boxes that show a flag of the store.
const OptionsDialog::OptionBox OptionsDialog::OPTION_BOXES[] = {
    {"fs", ProfileStore::FULL_SCREEN},
    {"sfx", ProfileStore::SOUND_EFFECTS},
    {"music", ProfileStore::MUSIC},
    {"hint", ProfileStore::HINTS},
};

OptionsDialog::OptionsDialog(Game& game, OptionsDisplay& display, znNet& net)
    : mGame(game), mDisplay(display), mNet(net)
{
}

OptionsDialog::~OptionsDialog()
{
    // The request has this object as its listener and a reply that points into mReplyText, so it
    // must not outlive them.
    mNet.Cancel(this);
}

bool OptionsDialog::Load()
{
    return mScreen.Load(SCREEN_FILE, this, 0, -1, -1, 0);
}

void OptionsDialog::Unload()
{
    mScreen.Unload();
    gInterface.Forget(&mScreen);
    gInterface.Forget(&mRestartBox);
    gInterface.Forget(&mUnavailableBox);
}

void OptionsDialog::Open()
{
    ProfileStore& store = mGame.GetStore();
    // Must come before the loop, which reads the flag back into its check box. It also gives Apply
    // the right value to compare with.
    store.SetOption(ProfileStore::FULL_SCREEN, !mDisplay.IsWindowed());
    SetChecked(BOX_3D, mDisplay.Is3DOn());
    for (const OptionBox& box : OPTION_BOXES)
    {
        SetChecked(box.name, store.IsOptionOn(box.option));
    }
    mScreen.Show(false, false);
    TraceBoxes();
}

bool OptionsDialog::OnMessage(const char* code, int value)
{
    (void)value;
    for (const CodeRow& row : CODES)
    {
        if (std::strcmp(row.code, code) == 0)
        {
            return (this->*row.action)();
        }
    }
    return false;
}

void OptionsDialog::OnReply(znNetReply* reply)
{
    // The player may have closed the box before the answer came; showing the text then would bring
    // it back unasked.
    if (!IsReplyOpen() || reply == nullptr)
    {
        return;
    }
    const char* const news = UpdateReply::NewsOf(reply->mText);
    ChangeReply(news != nullptr ? news : GameText(UNREACHABLE));
}

void OptionsDialog::ShowBox(const BoxLook& look, const char* text)
{
    CodedBox::Show(*this, look, text);
}

// Showing the box again would restart its fade, so its time and opacity are saved before and put
// back after. The WAITING look serves for the reply too, which keeps the button and its code
// unchanged.
void OptionsDialog::ChangeReply(const char* text)
{
    const float elapsed = mReplyBox.mElapsed;
    const float alpha = mReplyBox.mAlpha;
    ShowBox(WAITING, text);
    mReplyBox.mElapsed = elapsed;
    mReplyBox.mAlpha = alpha;
}

bool OptionsDialog::IsReplyOpen() const
{
    // A box that is closing may still be the modal one, hence the second test.
    return gInterface.GetModal() == &mReplyBox && !mReplyBox.mClosing;
}

void OptionsDialog::SetChecked(const char* name, bool checked)
{
    znCheckBox* const box = mScreen.FindCheckBox(name);
    if (box != nullptr)
    {
        box->SetChecked(checked);
    }
}

// "options check <name> <x> <y> <width> <height> <0|1> ..." as the screen
// opens: where the player clicks each box.
void OptionsDialog::TraceBoxes() const
{
    if (!znTrace::IsOn())
    {
        return;
    }
    const znControlStyle& style = gInterface.CheckBoxStyle();
    std::string line = "options";
    for (int i = 0; i < mScreen.mCheckBoxCount; ++i)
    {
        const znCheckBox& box = mScreen.mCheckBoxes[i];
        char field[64];
        snprintf(field, sizeof(field), " check %s %d %d %d %d %d", box.mName, box.mX, box.mY, style.mWidth,
                 style.mHeight, box.IsChecked() ? 1 : 0);
        line += field;
    }
    znTrace::Line("%s", line.c_str());
}

void OptionsDialog::TraceApplied()
{
    ProfileStore& store = mGame.GetStore();
    znTrace::Line("options applied 3d %d fs %d sfx %d music %d hint %d", mDisplay.Is3DOn() ? 1 : 0,
                  store.IsOptionOn(ProfileStore::FULL_SCREEN) ? 1 : 0,
                  store.IsOptionOn(ProfileStore::SOUND_EFFECTS) ? 1 : 0,
                  store.IsOptionOn(ProfileStore::MUSIC) ? 1 : 0,
                  store.IsOptionOn(ProfileStore::HINTS) ? 1 : 0);
}

bool OptionsDialog::Nothing()
{
    return true;
}

// The check box holds what the player wants and the display what is in force; when they agree
// there is nothing to do. Unchecking while 3D is on asks first, and "nora" checks the box again.
// Checking it while 3D is off is undone at once if 3D is unsupported, and otherwise just waits for
// Apply.
bool OptionsDialog::Change3D()
{
    const bool on = mDisplay.Is3DOn();
    if (mScreen.IsChecked(BOX_3D) == on)
    {
        return true;
    }
    if (on)
    {
        ShowBox(RESTART, nullptr);
    }
    else if (!mDisplay.Is3DSupported())
    {
        ShowBox(UNAVAILABLE, nullptr);
        SetChecked(BOX_3D, false);
    }
    return true;
}

bool OptionsDialog::Uncheck3D()
{
    SetChecked(BOX_3D, false);
    return true;
}

bool OptionsDialog::Check3D()
{
    SetChecked(BOX_3D, true);
    return true;
}

// A 3D change alone sets the display up again in the mode it is in.
bool OptionsDialog::Apply()
{
    const bool wanted3D = mScreen.IsChecked(BOX_3D);
    const bool changed3D = wanted3D != mDisplay.Is3DOn();
    // The 3D setting goes in before SetWindowed, which sets the display up and so puts it into
    // effect. For example, 3D newly checked in a window, with full screen left unchecked, takes
    // the second branch below and calls SetWindowed(true), the mode it already has.
    if (changed3D)
    {
        mDisplay.Set3D(wanted3D);
    }
    ProfileStore& store = mGame.GetStore();
    const bool fullScreen = mScreen.IsChecked(BOX_FULL_SCREEN);
    if (fullScreen != store.IsOptionOn(ProfileStore::FULL_SCREEN))
    {
        store.SetOption(ProfileStore::FULL_SCREEN, fullScreen);
        mDisplay.SetWindowed(!fullScreen);
    }
    else if (changed3D)
    {
        mDisplay.SetWindowed(mDisplay.IsWindowed());
    }
    store.SetOption(ProfileStore::SOUND_EFFECTS, mScreen.IsChecked("sfx"));
    store.SetOption(ProfileStore::MUSIC, mScreen.IsChecked("music"));
    // The music flag is stored before the music is chosen, so the choice can follow the new
    // setting.
    mGame.SelectMusicForMode(mGame.mKernel.mNextModeId);
    store.SetOption(ProfileStore::HINTS, mScreen.IsChecked("hint"));
    // Comes after the last SetOption, so that the save includes all the new flags.
    mGame.Save();
    TraceApplied();
    return true;
}

// Returns false although the box was shown, the same answer OnMessage gives for a code without a
// row.
bool OptionsDialog::AskToConnect()
{
    ShowBox(CONNECT, nullptr);
    return false;
}

bool OptionsDialog::StartCheck()
{
    char name[SaveBytes::NAME_SIZE + 1];
    mGame.GetStore().GetCurrentProfile().GetName(name);
    UpdateQueryFields fields;
    // Points into the local buffer, so the fields are good only within this function; the query
    // built from them is a string of its own.
    fields.name = name;
    fields.playSeconds = mGame.GetStore().GetPlayTime();
    fields.versionText = mGame.mKernel.mVersionText;
    fields.version = mGame.mKernel.mVersion;
    const std::string query = UpdateQuery::Build(GameText(ADDRESS), fields);
    // The buffer is a member because the reply can arrive after this function has returned. It has
    // REPLY_CAPACITY + 1 = 1024 bytes, one more than the capacity given, which leaves room for an
    // ending zero.
    mReply.mText = mReplyText;
    mReply.mCapacity = REPLY_CAPACITY;
    // When Get returns false there is no answer to wait for, so the box says at once that the
    // connection failed.
    ShowBox(mNet.Get(query.c_str(), &mReply, this) ? WAITING : UNREACHED, nullptr);
    return true;
}
