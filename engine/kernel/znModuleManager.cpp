/*
 * Runs each frame through the modules, active modes, managers and current mode, switches between
 * modes, and reads and writes the save and version files. SetNextMode and Quit do not switch at
 * once: they store a request and mark the current mode done, and SwitchModeIfDone later ends that
 * mode and creates the next. TerminateMode empties the active list together with the current mode.
 * ReadSave and WriteSave do nothing until EnableSaving has supplied a block. A save of the wrong
 * size, or one read incompletely, sets mKeepUnreadSave, which makes WriteSave copy it aside before
 * replacing it.
 */
#include "engine/kernel/znModuleManager.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "engine/file/znFile.h"
#include "engine/kernel/znFadeControl.h"
#include "engine/kernel/znGameMode.h"
#include "engine/kernel/znManager.h"
#include "engine/kernel/znModule.h"
#include "engine/kernel/znParseInt.h"
#include "engine/sys/znSys.h"
#include "platform/win32/AtomicFile.h"
#include "platform/win32/DebugOutput.h"
#include "platform/win32/PathLookup.h"
#include "platform/win32/SystemTime.h"

// Set by the constructor and cleared by the destructor, so it is null outside the kernel's
// lifetime and callers such as PushActive test it.
znModuleManager* gModuleManager = nullptr;

namespace
{

const char* const kSaveName = "save.dat";
const char* const kSaveBackupName = "save.dat.bak";
const char* const kVersionName = "data\\version.txt";

// The save key is five bytes of the product text, taken when needed.
const char* const kProductText = "Kestrova";
// Start plus length must stay inside kProductText: here the indices run from 1 to 5 of eight
// characters. Saves already written can only be unscrambled with the same text, start and length.
constexpr int kSaveKeyLength = 5;
constexpr int kSaveKeyStart = 1;

// Works backwards from the end, so "12\r\n" loses both characters, while line ends inside the text
// stay.
void StripLineEnd(char* text)
{
    size_t length = strlen(text);
    while (length > 0 && (text[length - 1] == '\n' || text[length - 1] == '\r'))
    {
        text[--length] = '\0';
    }
}

} // namespace

znModuleManager::znModuleManager()
    : mModuleCount(0), mModules(), mActiveModeCount(0), mActiveModes(), mManagerCount(0), mManagers(),
      mCurrentMode(nullptr), mNextModeId(0), mPrevModeId(-1), mFadeSwitchPending(false), mPendingModeId(0),
      mQuitRequested(false), mSkipNextDraw(false), mFlag(0), mLoadingScreenId(0), mVersion(0), mVersionText(),
      mSavingEnabled(false), mSaveBlock(nullptr), mSaveSize(0), mFullLog(false), mPlayTime(0.0f),
      mCloseRequested(false), mPlayTimeSum(), mFade(nullptr), mKeepUnreadSave(false)
{
    snprintf(mVersionText, sizeof(mVersionText), "%s", "none");
    gModuleManager = this;
}

znModuleManager::~znModuleManager()
{
    // Shutdown terminates the current mode first; this only frees one left
    // behind by an early exit.
    delete mCurrentMode;
    mCurrentMode = nullptr;
    // Another kernel constructed later has taken over the pointer, and destroying this one must
    // not clear it.
    if (gModuleManager == this)
    {
        gModuleManager = nullptr;
    }
}

bool znModuleManager::SetFlag(uint8_t flag)
{
    const bool changed = flag != mFlag;
    mFlag = flag;
    return changed;
}

// Registration order matters: Init, Refresh and Draw follow it and Term reverses it, so a module
// has to be added after those it depends on.
bool znModuleManager::AddModule(znModule* module)
{
    if (module == nullptr || mModuleCount >= MAX_MODULES)
    {
        return false;
    }
    mModules[mModuleCount++] = module;
    return true;
}

bool znModuleManager::AddManager(znManager* manager)
{
    if (manager == nullptr || mManagerCount >= MAX_MANAGERS)
    {
        return false;
    }
    mManagers[mManagerCount++] = manager;
    return true;
}

// Stores the pointer only. Init is not called here, and TermActiveModes drops the entry without
// deleting the object.
bool znModuleManager::AddActiveMode(znGameObject* object)
{
    if (object == nullptr || mActiveModeCount >= MAX_ACTIVE_MODES)
    {
        return false;
    }
    mActiveModes[mActiveModeCount++] = object;
    return true;
}

znGameObject* znModuleManager::GetActiveMode(int index) const
{
    if (index < 0 || index >= mActiveModeCount)
    {
        return nullptr;
    }
    return mActiveModes[index];
}

// The block is not copied: WriteSave reads it again during Term, so it must stay valid until then.
// A null block or a size of zero or less turns saving off.
void znModuleManager::EnableSaving(void* block, int32_t size)
{
    mSaveBlock = block;
    mSaveSize = size;
    mSavingEnabled = block != nullptr && size > 0;
}

void znModuleManager::Trace(const char* name, const char* operation)
{
    // Tested before formatting, because this is called several times per object in each frame.
    if (!mFullLog)
    {
        return;
    }
    char line[100];
    snprintf(line, sizeof(line), "%s::%s\n", name != nullptr ? name : "", operation);
    gSys.FullLog(line);
}

// The count is read on each pass, so an object pushed by another's Init is initialised in the same
// loop. The first failure leaves the rest uninitialised.
bool znModuleManager::InitActiveModes()
{
    for (int i = 0; i < mActiveModeCount; i++)
    {
        Trace(mActiveModes[i]->GetName(), "Init");
        if (!mActiveModes[i]->Init())
        {
            return false;
        }
    }
    return true;
}

bool znModuleManager::TermActiveModes()
{
    for (int i = mActiveModeCount - 1; i >= 0; i--)
    {
        Trace(mActiveModes[i]->GetName(), "Term");
        mActiveModes[i]->Term();
    }
    // The next mode's constructor pushes into this list, so it has to start empty.
    mActiveModeCount = 0;
    return true;
}

// Modules come before managers, so a manager's Init can use the services. A failure returns at
// once and does not terminate those already initialised.
bool znModuleManager::Init()
{
    for (int i = 0; i < mModuleCount; i++)
    {
        Trace(mModules[i]->GetName(), "Init");
        if (!mModules[i]->Init())
        {
            return false;
        }
    }
    for (int i = 0; i < mManagerCount; i++)
    {
        Trace(mManagers[i]->GetName(), "Init");
        if (!mManagers[i]->Init())
        {
            return false;
        }
    }
    return true;
}

bool znModuleManager::Term()
{
    for (int i = mManagerCount - 1; i >= 0; i--)
    {
        Trace(mManagers[i]->GetName(), "Term");
        mManagers[i]->Term();
    }
    for (int i = mModuleCount - 1; i >= 0; i--)
    {
        Trace(mModules[i]->GetName(), "Term");
        mModules[i]->Term();
    }
    FreeResources();
    // Written last, so the file includes whatever the Term calls above changed in the save block.
    WriteSave();
    return true;
}

// The order is modules, Step, active modes, managers, current mode. A false result skips
// everything after it for this frame: from a module, that includes Step, so neither play time nor
// a pending switch advances.
bool znModuleManager::Refresh(float dt)
{
    for (int i = 0; i < mModuleCount; i++)
    {
        Trace(mModules[i]->GetName(), "Refresh");
        if (!mModules[i]->Refresh(dt))
        {
            return false;
        }
    }
    Step(dt);
    // Counts are read each time round: a mode may push another while it runs.
    for (int i = 0; i < mActiveModeCount; i++)
    {
        Trace(mActiveModes[i]->GetName(), "Refresh");
        if (!mActiveModes[i]->Refresh(dt))
        {
            return false;
        }
    }
    for (int i = 0; i < mManagerCount; i++)
    {
        Trace(mManagers[i]->GetName(), "Refresh");
        if (!mManagers[i]->Refresh(dt))
        {
            return false;
        }
    }
    if (mCurrentMode != nullptr)
    {
        Trace(mCurrentMode->GetName(), "Refresh");
        mCurrentMode->Refresh(dt);
    }
    return true;
}

bool znModuleManager::Draw()
{
    for (int i = 0; i < mModuleCount; i++)
    {
        Trace(mModules[i]->GetName(), "Draw");
        if (!mModules[i]->Draw())
        {
            return false;
        }
    }
    DrawOverlay();
    for (int i = 0; i < mActiveModeCount; i++)
    {
        Trace(mActiveModes[i]->GetName(), "Draw");
        if (!mActiveModes[i]->Draw())
        {
            return false;
        }
    }
    for (int i = 0; i < mManagerCount; i++)
    {
        Trace(mManagers[i]->GetName(), "Draw");
        if (!mManagers[i]->Draw())
        {
            return false;
        }
    }
    if (mCurrentMode != nullptr)
    {
        Trace(mCurrentMode->GetName(), "Draw");
        mCurrentMode->Draw();
    }
    return true;
}

bool znModuleManager::Step(float dt)
{
    mPlayTime = mPlayTimeSum.Add(mPlayTime, dt);
    // Without a fade object the switch happens at the first Step after the request; otherwise it
    // waits until the screen is fully covered.
    if (mFadeSwitchPending && (mFade == nullptr || mFade->GetFadeState() == znFadeControl::FADE_STATE_OUT))
    {
        SetNextMode(mPendingModeId, false);
        mFadeSwitchPending = false;
    }
    return true;
}

// With a fade, only the pending id is stored and Step calls back without one when the screen is
// covered; a second faded request before that replaces the id. Without a fade, the ids shift:
// starting from next 0 and previous -1, a request for 3 gives next 3 and previous 0.
void znModuleManager::SetNextMode(int id, bool withFade)
{
    if (withFade)
    {
        mFadeSwitchPending = true;
        mPendingModeId = id;
        if (mFade != nullptr)
        {
            mFade->StartFadeOut(FADE_SWITCH_TIME);
        }
        return;
    }
    EndCurrentMode();
    mPrevModeId = mNextModeId;
    mNextModeId = id;
}

void znModuleManager::EndCurrentMode()
{
    if (mCurrentMode != nullptr)
    {
        mCurrentMode->SetDone();
    }
}

// Marking the mode done is what lets SwitchModeIfDone get past its first test; it then terminates
// the mode and requests the close instead of creating another.
void znModuleManager::Quit()
{
    mQuitRequested = true;
    EndCurrentMode();
}

void znModuleManager::TerminateMode()
{
    if (mCurrentMode == nullptr)
    {
        return;
    }
    Trace(mCurrentMode->GetName(), "Term");
    mCurrentMode->Term();
    // The active modes end after the current mode's Term but before its deletion, so the mode
    // object still exists while they shut down.
    TermActiveModes();
    delete mCurrentMode;
    mCurrentMode = nullptr;
}

// Also continues when there is no current mode, as at the start or after CreateMode returned null,
// so creation is tried again on the next call.
void znModuleManager::SwitchModeIfDone()
{
    if (mCurrentMode != nullptr && !mCurrentMode->IsDone())
    {
        return;
    }
    TerminateMode();
    if (mQuitRequested)
    {
        RequestClose();
        return;
    }
    znGameMode* const mode = CreateMode(mNextModeId);
    if (mode == nullptr)
    {
        return;
    }
    // Assigned before any Init runs, so code called from there already finds the new mode as the
    // current one.
    mCurrentMode = mode;
    // Modes pushed by the new mode's constructor start before it.
    InitActiveModes();
    Trace(mode->GetName(), "Init");
    mode->Init();
}

void znModuleManager::ReadVersion()
{
    // Trace writes nothing until this has set mFullLog.
    mFullLog = gSys.HasOption("-fulllog");
    if (mFullLog)
    {
        SYSTEMTIME now = {};
        GetSystemTime(&now);
        char line[128];
        snprintf(line, sizeof(line), "=========================== %02d/%02d/%02d at %02d:%02d:%02d \n",
                 now.wDay, now.wMonth, now.wYear, now.wHour, now.wMinute, now.wSecond);
        gSys.FullLog(line);
    }

    znFileHandle file;
    if (!gFile.OpenRead(file, kVersionName))
    {
        mVersion = 0;
        return;
    }
    char line[VERSION_TEXT_SIZE] = {};
    gFile.ReadLine(line, VERSION_TEXT_SIZE - 1, file);
    mVersion = znParseInt(line);
    // Clears the number read first, so if the second read stores nothing the version text becomes
    // empty instead of repeating it.
    line[0] = '\0';
    gFile.ReadLine(line, VERSION_TEXT_SIZE - 1, file);
    StripLineEnd(line);
    snprintf(mVersionText, sizeof(mVersionText), "%s", line);
    gFile.Close(file);
}

// Each byte is combined by XOR with values that depend only on its index, so the same call
// scrambles and restores. The key index wraps after five bytes, and the position value wraps at
// 256: for i = 50, 5 * 52 = 260 becomes 4.
void znModuleManager::ScrambleSave(const uint8_t* in, uint8_t* out, int32_t size)
{
    for (int32_t i = 0; i < size; i++)
    {
        const uint8_t key = uint8_t(kProductText[kSaveKeyStart + i % kSaveKeyLength]);
        const uint8_t position = uint8_t((5u * (uint32_t(i) + 2u)) & 0xFFu);
        out[i] = uint8_t(in[i] ^ key ^ position ^ 0x58u);
    }
}

void znModuleManager::SweepSaveTempFiles()
{
    Platform::RemoveStaleTempFiles(Platform::ResolvePath(kSaveName));
    Platform::RemoveStaleTempFiles(Platform::ResolvePath(kSaveBackupName));
}

void znModuleManager::ReadSave()
{
    if (!mSavingEnabled || mSaveBlock == nullptr || mSaveSize <= 0)
    {
        return;
    }
    SweepSaveTempFiles();
    znFileHandle file;
    if (!gFile.OpenRead(file, kSaveName))
    {
        return;
    }
    // Whatever goes wrong, the block keeps the defaults the game set.
    const int32_t size = gFile.Size(file);
    // The file has no header, so its size is the only sign that it matches the block. On a
    // mismatch the flag makes WriteSave keep a copy of the file first.
    if (size != mSaveSize)
    {
        gFile.Close(file);
        mKeepUnreadSave = true;
        return;
    }
    if (mSaveSize > SAVE_BUFFER_SIZE)
    {
        gFile.Close(file);
        return;
    }
    // Read into a local buffer first, so an incomplete read cannot leave the block half
    // overwritten.
    uint8_t buffer[SAVE_BUFFER_SIZE];
    const int32_t complete = gFile.Read(buffer, mSaveSize, file);
    gFile.Close(file);
    if (complete != 1)
    {
        mKeepUnreadSave = true;
        return;
    }
    ScrambleSave(buffer, static_cast<uint8_t*>(mSaveBlock), mSaveSize);
}

bool znModuleManager::KeepUnreadSave(const std::string& path)
{
    // Copied, not moved: until the new save has replaced it, the old one
    // stays where the next start looks for it. Gone meanwhile, there is
    // nothing left to keep.
    std::error_code error;
    if (!std::filesystem::exists(path, error) ||
        Platform::CopyFileAtomically(path, Platform::ResolvePath(kSaveBackupName)))
    {
        // Cleared after the first success, so later writes in this run do not replace the backup
        // with a save made by this run.
        mKeepUnreadSave = false;
        return true;
    }
    char message[200];
    snprintf(message, sizeof(message),
             "znModuleManager: could not keep the unread save as %s (%s); %s is left as it is\n",
             kSaveBackupName, strerror(errno), kSaveName);
    OutputDebugStringA(message);
    return false;
}

bool znModuleManager::WriteSave()
{
    if (!mSavingEnabled || mSaveBlock == nullptr || mSaveSize <= 0 || mSaveSize >= SAVE_BUFFER_SIZE)
    {
        return false;
    }
    uint8_t buffer[SAVE_BUFFER_SIZE];
    // Scrambled into a separate buffer, because the game may still be using the plain block.
    ScrambleSave(static_cast<const uint8_t*>(mSaveBlock), buffer, mSaveSize);

    const std::string path = Platform::ResolvePath(kSaveName);
    // Has to come before the write, which replaces the file being kept. If the copy fails, nothing
    // is written and the flag stays set, so the next call tries again.
    if (mKeepUnreadSave && !KeepUnreadSave(path))
    {
        return false;
    }
    if (!Platform::WriteFileAtomically(path, buffer, size_t(mSaveSize)))
    {
        char message[160];
        snprintf(message, sizeof(message), "znModuleManager: could not write %s (%s)\n", kSaveName,
                 strerror(errno));
        OutputDebugStringA(message);
        return false;
    }
    return true;
}
