/*
 * Builds a save in memory and puts it on disk. FillAllDone comes first, as Write stores whatever
 * mStore holds at that moment.
 */
#include "tools/savedump/SaveWriter.h"

#include <cerrno>
#include <cstring>

#include "engine/kernel/znModuleManager.h"
#include "platform/win32/AtomicFile.h"

void SaveWriter::FillAllDone(const char* name)
{
    PlayerProfile player = mStore.GetProfile(0);
    // The reset has to come before the name and the results, which are set on the emptied profile.
    player.Reset();
    player.SetName(name);
    LevelProgressTable progress = player.GetProgress();
    for (int city = 0; city < LevelProgressTable::CITIES; ++city)
    {
        for (int level = 0; level < LevelProgressTable::LEVELS; ++level)
        {
            progress.RecordResult(city, level, LEVEL_SCORE);
        }
    }
    mStore.SetCurrentProfileIndex(0);
}

bool SaveWriter::Write(const std::string& path, std::string& error)
{
    // Scrambling into a separate buffer leaves the store readable.
    uint8_t bytes[ProfileStore::SIZE];
    znModuleManager::ScrambleSave(mStore.GetBlock(), bytes, ProfileStore::SIZE);
    // Cleared so that a stale code from an earlier call is not reported as the cause.
    errno = 0;
    if (!Platform::WriteFileAtomically(path, bytes, sizeof(bytes)))
    {
        error = errno != 0 ? strerror(errno) : "could not be written";
        return false;
    }
    return true;
}
