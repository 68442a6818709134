#pragma once
// The kernel: drives the registered engine modules and the game's modes and
// managers once per frame, switches modes (optionally behind a fade), reads
// the data version, writes the trace file under "-fulllog" and keeps the
// game's save file.
//
// It owns only the modes it created; modules, managers and the save block
// belong to others.

#include <cstdint>
#include <string>

#include "engine/math/znTimeSum.h"

class znFadeControl;
class znGameMode;
class znGameObject;
class znManager;
class znModule;

class znModuleManager
{
public:
    static constexpr int MAX_MODULES = 10;
    static constexpr int MAX_ACTIVE_MODES = 16;
    static constexpr int MAX_MANAGERS = 16;
    static constexpr int VERSION_TEXT_SIZE = 256;
    // Save blocks must be smaller than this to be written.
    static constexpr int SAVE_BUFFER_SIZE = 8192;
    static constexpr float FADE_SWITCH_TIME = 0.3f;

    znModuleManager();
    virtual ~znModuleManager();

    znModuleManager(const znModuleManager&) = delete;
    znModuleManager& operator=(const znModuleManager&) = delete;

    // True when the flag changed.
    virtual bool SetFlag(uint8_t flag);
    virtual bool IsActive() { return true; }
    virtual void Deactivate() {}
    virtual void Activate() {}
    virtual bool InitActiveModes();
    // Terminates them last first and empties the list; does not delete them.
    virtual bool TermActiveModes();
    // Modules, then managers; the first false stops with false.
    virtual bool Init();
    // Managers, then modules, last first; then FreeResources and the save.
    virtual bool Term();
    // Runs on the loading thread.
    virtual void LoadResources() { ReadVersion(); }
    virtual void FreeResources() {}
    // Modules, Step, active modes and managers, then the current mode.
    virtual bool Refresh(float dt);
    // Modules, DrawOverlay, active modes and managers, then the current mode.
    virtual bool Draw();
    // Play time and the faded mode switch.
    virtual bool Step(float dt);
    virtual bool DrawOverlay() { return true; }
    virtual void Start() { ReadSave(); }
    // May return null (unknown id, no memory): no mode is current then, and
    // the factory is asked again next frame.
    virtual znGameMode* CreateMode(int id) = 0;
    // Asks the main window to close. Asked again every frame while quitting,
    // so overrides must not mind repeats. The base only records it.
    virtual void RequestClose() { mCloseRequested = true; }

    // Registration, bounded by the capacities: false when full or null.
    bool AddModule(znModule* module);
    bool AddManager(znManager* manager);
    // Modes and managers alike run on the active list.
    bool AddActiveMode(znGameObject* object);

    void ReadVersion();
    // At start, under the single-instance lock: the only writer of the save
    // also clears away the temporary files a killed write left.
    void ReadSave();
    // Writes the block to "save.dat"; false when nothing was written.
    bool WriteSave();

    void SetNextMode(int id, bool withFade);
    void EndCurrentMode();
    void Quit();
    // Frame start: replaces a finished (or missing) current mode.
    void SwitchModeIfDone();
    // Terminates and deletes the current mode and empties the active list.
    void TerminateMode();

    // The draw layers' fade; null (none) makes a faded switch happen at the
    // next Step, as if the fade had finished at once. Stays the caller's.
    void SetFadeControl(znFadeControl* fade) { mFade = fade; }
    // Saving with the caller's block of size bytes; null or a size of 0 turns
    // saving off.
    void EnableSaving(void* block, int32_t size);

    int32_t GetModuleCount() const { return mModuleCount; }
    int32_t GetActiveModeCount() const { return mActiveModeCount; }
    int32_t GetManagerCount() const { return mManagerCount; }
    znGameObject* GetActiveMode(int index) const;
    znGameMode* GetCurrentMode() const { return mCurrentMode; }

    // Scrambles or unscrambles (the same operation) size bytes of a save.
    static void ScrambleSave(const uint8_t* in, uint8_t* out, int32_t size);

protected:
    void Trace(const char* name, const char* operation);

    int32_t mModuleCount;
    znModule* mModules[MAX_MODULES];
    int32_t mActiveModeCount;
    znGameObject* mActiveModes[MAX_ACTIVE_MODES];
    int32_t mManagerCount;
    znManager* mManagers[MAX_MANAGERS];
    znGameMode* mCurrentMode;

public:
    int32_t mNextModeId;
    int32_t mPrevModeId;
    bool mFadeSwitchPending;
    int32_t mPendingModeId;
    bool mQuitRequested;
    // Set by the game after handing a web address to the shell: one Draw is
    // skipped.
    bool mSkipNextDraw;
    uint8_t mFlag;
    int32_t mLoadingScreenId;
    int32_t mVersion;
    char mVersionText[VERSION_TEXT_SIZE];
    bool mSavingEnabled;
    void* mSaveBlock;
    int32_t mSaveSize;
    bool mFullLog;
    // Seconds since start, summed frame times; may be set from the save.
    float mPlayTime;
    bool mCloseRequested;

private:
    // Copies the unread save to "save.dat.bak"; false (and logged) when it
    // could not be kept, so it must not be written over.
    bool KeepUnreadSave(const std::string& path);
    void SweepSaveTempFiles();

    znTimeSum mPlayTimeSum;
    znFadeControl* mFade;
    // A save.dat was there but could not be read: it is copied to
    // "save.dat.bak" before the first write over it.
    bool mKeepUnreadSave;
};

// The one kernel, while it exists.
extern znModuleManager* gModuleManager;
