/*
 * Checks how settings travel between the application and the registry, through LoadSettings and
 * SaveSettings as well as the calls for single values. The registry is a store in a temporary
 * folder named by an environment variable, which must be set before an application uses it.
 * Helpers built on the plain Win32 calls plant and inspect values, so one direction of the
 * application's code is not tested by means of the other. A run of the program is one application
 * object, and NextRun starts another on the same store to show what carries over.
 */
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "framework/app/TernAppBase.h"
#include "platform/win32/Registry.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"

namespace
{

// The application puts SOFTWARE in front of its key, while the helpers open theirs from
// HKEY_LOCAL_MACHINE and need the whole path. Both constants must name the same key, or the
// helpers would look in the wrong place.
const char kAppKey[] = "Vantrel Games\\Kestrova Test";
const char kFullKey[] = "SOFTWARE\\Vantrel Games\\Kestrova Test";

// The value as the store holds it, read past the application.
bool ReadStoredDword(const std::string& keyPath, const char* name, DWORD* value)
{
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, keyPath.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
    {
        return false;
    }
    BYTE bytes[4] = {0, 0, 0, 0};
    DWORD type = REG_NONE;
    DWORD size = sizeof(bytes);
    // A value of more than four bytes makes this call fail with ERROR_MORE_DATA, so it is turned
    // down along with missing ones.
    const LONG status = RegQueryValueExA(key, name, nullptr, &type, bytes, &size);
    // Closed before the result is judged, so that both returns below leave no open key.
    RegCloseKey(key);
    if (status != ERROR_SUCCESS || type != REG_DWORD || size != 4)
    {
        return false;
    }
    *value = DWORD(bytes[0]) | (DWORD(bytes[1]) << 8) | (DWORD(bytes[2]) << 16) | (DWORD(bytes[3]) << 24);
    return true;
}

// Takes any type and raw bytes, so tests can plant values of the wrong kind. The fatal assertions
// need a void function and end only this helper, not the test that called it.
void StoreValue(const std::string& keyPath, const char* name, DWORD type, const std::vector<BYTE>& data)
{
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, keyPath.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                              &key, nullptr),
              ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueExA(key, name, 0, type, data.data(), static_cast<DWORD>(data.size())),
              ERROR_SUCCESS);
    RegCloseKey(key);
}

void StoreDword(const char* name, int32_t value)
{
    // Shifting the unsigned form gives the low byte first for negative numbers too: -2 is stored
    // as FE FF FF FF.
    const uint32_t v = static_cast<uint32_t>(value);
    StoreValue(kFullKey, name, REG_DWORD,
               {BYTE(v & 0xFF), BYTE((v >> 8) & 0xFF), BYTE((v >> 16) & 0xFF), BYTE((v >> 24) & 0xFF)});
}

DWORD StoredDword(const char* name)
{
    // If the value is missing, the check below fails and this filler goes back to the caller,
    // where it matches none of the expected numbers.
    DWORD value = 0xDEADBEEF;
    EXPECT_TRUE(ReadStoredDword(kFullKey, name, &value)) << name;
    return value;
}

// Every test gets an empty store of its own.
class TernAppBaseRegistryTest : public ::testing::Test
{
protected:
    TernAppBaseRegistryTest()
        : mFolder(mStore.Str()), mStoreEnv("KESTROVA_REGISTRY", mFolder.c_str()), mApp(new Tern::TernAppBase)
    {
        mApp->mRegistryKey = kAppKey;
    }

    // The application's shutdown may still save settings, so it has to end while the folder and
    // the environment variable are in place.
    ~TernAppBaseRegistryTest() override { mApp.reset(); }

    // A second run of the program against the same store.
    // The previous run ends as a crash would: without saving its settings
    // (the destructor's shutdown saves them when they were read).
    std::unique_ptr<Tern::TernAppBase> NextRun()
    {
        // Only the fixture's own application is ended here. One returned by an earlier call
        // belongs to the test, which has to end it itself.
        if (mApp)
        {
            mApp->mSettingsRead = false;
        }
        mApp.reset();
        std::unique_ptr<Tern::TernAppBase> app(new Tern::TernAppBase);
        app->mRegistryKey = kAppKey;
        return app;
    }

    // Members are built in this order: the folder, its path, the variable that points to it, and
    // last the application that uses the store.
    TempDir mStore;
    std::string mFolder;
    ScopedEnv mStoreEnv;
    std::unique_ptr<Tern::TernAppBase> mApp;
};

TEST_F(TernAppBaseRegistryTest, VolumesAreStoredInRoundedHundredths)
{
    struct Case
    {
        double volume;
        DWORD stored;
    };
    // In floating point 0.29 x 100 comes out just below 29, as does 0.57 x 100 below 57, so
    // cutting off the fraction would store 28 and 56. Volumes outside 0 to 1 are stored as the
    // nearer end.
    const Case cases[] = {
        {0.85, 85}, {0.29, 29}, {0.57, 57}, {0.5, 50}, {0.0, 0}, {1.0, 100}, {1.7, 100}, {-0.2, 0},
    };
    for (const Case& c : cases)
    {
        mApp->mMusicVolume = c.volume;
        mApp->mSfxVolume = c.volume;
        mApp->SaveSettings();
        EXPECT_EQ(StoredDword("MusicVolume"), c.stored) << c.volume;
        EXPECT_EQ(StoredDword("SfxVolume"), c.stored) << c.volume;
    }
}

TEST_F(TernAppBaseRegistryTest, StoredVolumesReadAsFractionsWithinRange)
{
    struct Case
    {
        int32_t stored;
        double volume;
    };
    // The stored number is read as signed: taken as unsigned, -5 would be huge and end up as 1.0
    // instead of 0.0.
    const Case cases[] = {{50, 0.5}, {85, 0.85}, {0, 0.0}, {100, 1.0}, {250, 1.0}, {-5, 0.0}};
    for (const Case& c : cases)
    {
        StoreDword("MusicVolume", c.stored);
        StoreDword("SfxVolume", c.stored);
        mApp->LoadSettings();
        EXPECT_DOUBLE_EQ(mApp->mMusicVolume, c.volume) << c.stored;
        EXPECT_DOUBLE_EQ(mApp->mSfxVolume, c.volume) << c.stored;
    }
}

// A volume read and saved again on every run must not creep down.
TEST_F(TernAppBaseRegistryTest, EveryVolumeSurvivesLoadAndSaveUnchanged)
{
    for (int32_t stored = 0; stored <= 100; ++stored)
    {
        // Each value is planted first and loaded before the save, so what is saved comes from the
        // store and not from the previous round.
        StoreDword("MusicVolume", stored);
        mApp->LoadSettings();
        mApp->SaveSettings();
        ASSERT_EQ(StoredDword("MusicVolume"), DWORD(stored));
    }
}

TEST_F(TernAppBaseRegistryTest, InProgressTellsWhetherTheLastRunEndedCleanly)
{
    // A run that crashed never wrote its closing 0.
    mApp->LoadSettings();
    // With no InProgress value yet, as on a first run, the last shutdown counts as graceful.
    // Loading then sets the value to 1 for the run now under way.
    EXPECT_TRUE(mApp->mLastShutdownWasGraceful);
    EXPECT_EQ(StoredDword("InProgress"), 1u);

    // NextRun keeps the first run from saving, so its 1 is still there for the second run to find.
    // Saving the second run's settings puts it back to 0.
    std::unique_ptr<Tern::TernAppBase> second = NextRun();
    second->LoadSettings();
    EXPECT_FALSE(second->mLastShutdownWasGraceful);
    second->SaveSettings();
    EXPECT_EQ(StoredDword("InProgress"), 0u);

    std::unique_ptr<Tern::TernAppBase> third(new Tern::TernAppBase);
    // The second run has read its settings, so its shutdown saves them once more and InProgress
    // stays 0 for the third to read.
    second.reset();
    third->mRegistryKey = kAppKey;
    third->mIsScreenSaver = true;
    third->LoadSettings();
    EXPECT_TRUE(third->mLastShutdownWasGraceful);
    // A screen saver run does not mark a run as under way.
    EXPECT_EQ(StoredDword("InProgress"), 0u);
}

TEST_F(TernAppBaseRegistryTest, ScreenModeAndMutedAreReadAsTheirFlags)
{
    struct Case
    {
        int32_t stored;
        bool windowed;
        int32_t muteCount;
    };
    // The same number is judged in two ways: anything but 0 means full screen, while only a number
    // above 0 means muted. So -3 is full screen with the sound on, and 7 gives a mute count of 1,
    // not 7.
    const Case cases[] = {{0, true, 0}, {1, false, 1}, {7, false, 1}, {-3, false, 0}};
    for (const Case& c : cases)
    {
        StoreDword("ScreenMode", c.stored);
        StoreDword("Muted", c.stored);
        // Both fields start at something other than the expected result, so a load that left them
        // alone would fail.
        mApp->mWindowed = !c.windowed;
        mApp->mMuteCount = 5;
        mApp->LoadSettings();
        EXPECT_EQ(mApp->mWindowed, c.windowed) << c.stored;
        EXPECT_EQ(mApp->mMuteCount, c.muteCount) << c.stored;
    }
}

TEST_F(TernAppBaseRegistryTest, OnlyThePlayersOwnMuteIsSaved)
{
    struct Case
    {
        int32_t muteCount;
        int32_t autoMuteCount;
        DWORD stored;
    };
    // The player's mutes are what is left after the automatic ones are taken off, stored as a
    // flag: 2 with 1 automatic leaves 1, 1 with 1 leaves 0, and 3 with none is stored as 1.
    const Case cases[] = {{0, 0, 0}, {1, 0, 1}, {1, 1, 0}, {2, 1, 1}, {3, 0, 1}};
    for (const Case& c : cases)
    {
        mApp->mMuteCount = c.muteCount;
        mApp->mAutoMuteCount = c.autoMuteCount;
        mApp->SaveSettings();
        EXPECT_EQ(StoredDword("Muted"), c.stored) << c.muteCount << "/" << c.autoMuteCount;
    }
}

TEST_F(TernAppBaseRegistryTest, SettingsComeBackInTheNextRun)
{
    mApp->mMusicVolume = 0.4;
    mApp->mSfxVolume = 0.6;
    mApp->mWindowed = false;
    mApp->mPreferredX = 123;
    // A negative position has to keep its sign through the unsigned DWORD it is stored in.
    mApp->mPreferredY = -40;
    mApp->mCustomCursorsEnabled = true;
    mApp->mWaitForVSync = true;
    mApp->SaveSettings();

    std::unique_ptr<Tern::TernAppBase> next = NextRun();
    next->LoadSettings();
    EXPECT_DOUBLE_EQ(next->mMusicVolume, 0.4);
    EXPECT_DOUBLE_EQ(next->mSfxVolume, 0.6);
    EXPECT_FALSE(next->mWindowed);
    EXPECT_EQ(next->mPreferredX, 123);
    EXPECT_EQ(next->mPreferredY, -40);
    EXPECT_TRUE(next->mCustomCursorsEnabled);
    EXPECT_TRUE(next->mWaitForVSync);
    // Graceful although NextRun ends a run like a crash, because the explicit SaveSettings had
    // already written the closing 0.
    EXPECT_TRUE(next->mLastShutdownWasGraceful);
}

TEST_F(TernAppBaseRegistryTest, MissingOrMistypedValuesLeaveFieldsAlone)
{
    // These bytes would make a valid DWORD of 1, so only the type can rule the value out.
    StoreValue(kFullKey, "PreferredX", REG_BINARY, {1, 0, 0, 0});
    StoreValue(kFullKey, "PreferredY", REG_SZ, {'7'});
    mApp->mPreferredX = 11;
    mApp->mPreferredY = 22;
    mApp->mMusicVolume = 0.3;
    mApp->LoadSettings();
    EXPECT_EQ(mApp->mPreferredX, 11);
    EXPECT_EQ(mApp->mPreferredY, 22);
    EXPECT_DOUBLE_EQ(mApp->mMusicVolume, 0.3);
    // Settings count as read even when no usable value was found, and shutdown saves only settings
    // that were read.
    EXPECT_TRUE(mApp->mSettingsRead);
}

TEST_F(TernAppBaseRegistryTest, BackslashInANameAddressesASubKey)
{
    EXPECT_TRUE(mApp->RegistryWriteInteger("a\\b", 42));
    DWORD value = 0;
    EXPECT_TRUE(ReadStoredDword(std::string(kFullKey) + "\\a", "b", &value));
    EXPECT_EQ(value, 42u);
    // The backslash is not part of the value's name, and nothing is written to the main key under
    // the short name either.
    EXPECT_FALSE(ReadStoredDword(kFullKey, "a\\b", &value));
    EXPECT_FALSE(ReadStoredDword(kFullKey, "b", &value));

    // A second b, in the main key, shows that the two are kept apart: each read finds its own
    // number, and erasing the one in the sub-key leaves this one.
    StoreDword("b", 7);
    int32_t read = 0;
    EXPECT_TRUE(mApp->RegistryReadInteger("a\\b", &read));
    EXPECT_EQ(read, 42);
    EXPECT_TRUE(mApp->RegistryReadInteger("b", &read));
    EXPECT_EQ(read, 7);

    EXPECT_TRUE(mApp->RegistryEraseValue("a\\b"));
    EXPECT_FALSE(mApp->RegistryReadInteger("a\\b", &read));
    EXPECT_TRUE(mApp->RegistryReadInteger("b", &read));
}

TEST_F(TernAppBaseRegistryTest, EmptyKeyTurnsTheRegistryOffButSettingsCountAsRead)
{
    StoreDword("ScreenMode", 1);
    mApp->mRegistryKey.clear();
    const uint8_t data[2] = {1, 2};
    uint8_t buffer[2] = {0, 0};
    DWORD length = sizeof(buffer);
    int32_t value = 0;
    bool flag = false;
    EXPECT_FALSE(mApp->RegistryWriteInteger("X", 1));
    EXPECT_FALSE(mApp->RegistryWriteString("X", "text"));
    EXPECT_FALSE(mApp->RegistryWriteBoolean("X", true));
    EXPECT_FALSE(mApp->RegistryWriteData("X", data, 2));
    EXPECT_FALSE(mApp->RegistryReadInteger("ScreenMode", &value));
    EXPECT_FALSE(mApp->RegistryReadBoolean("ScreenMode", &flag));
    EXPECT_FALSE(mApp->RegistryReadData("ScreenMode", buffer, &length));
    EXPECT_FALSE(mApp->RegistryEraseValue("ScreenMode"));

    mApp->LoadSettings();
    EXPECT_TRUE(mApp->mSettingsRead);
    // The stored 1 would have meant full screen, so a window still set shows that the value was
    // not read.
    EXPECT_TRUE(mApp->mWindowed);
    mApp->mWindowed = false;
    mApp->SaveSettings();
    EXPECT_EQ(StoredDword("ScreenMode"), 1u);
    // With a key set, loading writes InProgress as 1 and saving writes it as 0. Its absence shows
    // that neither call reached the store.
    DWORD ignored = 0;
    EXPECT_FALSE(ReadStoredDword(kFullKey, "InProgress", &ignored));
}

TEST_F(TernAppBaseRegistryTest, RegistryKeyPropertyOverridesTheKey)
{
    // Only this key holds a ScreenMode, so full screen after the load proves that the property was
    // applied before any value was read.
    StoreValue("SOFTWARE\\Other Key", "ScreenMode", REG_DWORD, {1, 0, 0, 0});
    mApp->SetString("RegistryKey", "Other Key");
    mApp->LoadSettings();
    EXPECT_EQ(mApp->mRegistryKey, "Other Key");
    EXPECT_FALSE(mApp->mWindowed);
}

TEST_F(TernAppBaseRegistryTest, ReadsCheckTypeAndLength)
{
    StoreValue(kFullKey, "Binary4", REG_BINARY, {1, 0, 0, 0});
    StoreValue(kFullKey, "Binary2", REG_BINARY, {1, 0});
    StoreDword("Negative", -2);
    StoreValue(kFullKey, "Text", REG_SZ, {'h', 'i'});

    struct Case
    {
        const char* name;
        bool found;
        int32_t value;
    };
    const Case cases[] = {
        {"Binary4", false, 99}, {"Binary2", false, 99}, {"Negative", true, -2},
        {"Text", false, 99},    {"Missing", false, 99},
    };
    for (const Case& c : cases)
    {
        // A failed read must leave the caller's variable as it was, so 99 has to survive.
        int32_t value = 99;
        EXPECT_EQ(mApp->RegistryReadInteger(c.name, &value), c.found) << c.name;
        EXPECT_EQ(value, c.value) << c.name;
    }

    uint8_t buffer[8] = {};
    DWORD length = sizeof(buffer);
    EXPECT_TRUE(mApp->RegistryReadData("Binary4", buffer, &length));
    EXPECT_EQ(length, 4u);
    // The length goes in as the buffer's size and comes out as the bytes read, so it is set again
    // before every call.
    length = sizeof(buffer);
    EXPECT_FALSE(mApp->RegistryReadData("Negative", buffer, &length));

    ASSERT_TRUE(mApp->RegistryWriteString("Name", "Kestrova"));
    char text[16] = {};
    DWORD type = REG_NONE;
    length = sizeof(text);
    // Unlike the typed reads, this one accepts whatever is stored and reports its type.
    EXPECT_TRUE(mApp->RegistryRead("Name", &type, reinterpret_cast<uint8_t*>(text), &length));
    EXPECT_EQ(type, REG_SZ);
    EXPECT_STREQ(text, "Kestrova");
}

TEST_F(TernAppBaseRegistryTest, ReadLongerThanTheBufferFillsItAndReportsNotFound)
{
    StoreValue(kFullKey, "Config", REG_BINARY, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
    struct Case
    {
        DWORD capacity;
        bool found;
        DWORD length;
    };
    // A buffer of 4 gets the first 4 of the 12 bytes and a length of 4, not the 12 it would have
    // needed. Only the full 12 count as found.
    const Case cases[] = {{4, false, 4}, {11, false, 11}, {12, true, 12}, {0, false, 0}};
    for (const Case& c : cases)
    {
        // The bytes past the capacity stand for the caller's other data.
        std::vector<uint8_t> buffer(c.capacity + 4, 0xEE);
        DWORD length = c.capacity;
        EXPECT_EQ(mApp->RegistryReadData("Config", buffer.data(), &length), c.found) << c.capacity;
        EXPECT_EQ(length, c.length) << c.capacity;
        for (DWORD i = 0; i < c.capacity; ++i)
        {
            // Byte i of the stored value is i + 1, so even a cut-off read must deliver the start
            // of the data in order.
            EXPECT_EQ(buffer[i], i + 1) << c.capacity;
        }
        for (DWORD i = c.capacity; i < buffer.size(); ++i)
        {
            EXPECT_EQ(buffer[i], 0xEE) << "overrun at " << i << " with capacity " << c.capacity;
        }
    }
}

TEST_F(TernAppBaseRegistryTest, WriteTheStoreRefusesReportsFailure)
{
    // The key exists and opens; the value itself is refused (over 1 MiB).
    ASSERT_TRUE(mApp->RegistryWriteInteger("ScreenMode", 1));
    // One byte over the limit: 1048577.
    const std::vector<uint8_t> huge((1 << 20) + 1, 0x5A);
    EXPECT_FALSE(mApp->RegistryWriteData("Huge", huge.data(), static_cast<DWORD>(huge.size())));

    // No folder can be made for the store: the key cannot even be created.
    const std::string blocked = mFolder + "/blocked";
    // A plain file now sits where a folder would have to be, so no store can be created beneath
    // it.
    std::ofstream(blocked) << "x";
    // The application already exists by now, so the write has to look the location up afresh to
    // fail.
    ScopedEnv env("KESTROVA_REGISTRY", (blocked + "/store").c_str());
    EXPECT_FALSE(mApp->RegistryWriteInteger("ScreenMode", 0));
}

} // namespace
