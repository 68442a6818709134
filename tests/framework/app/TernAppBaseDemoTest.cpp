// Demo recording and playback: the bits a record is written as, the replay
// of a recorded stream on a second application, the demo file's loader and
// a whole recorded run played back on the fake clock.

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "framework/app/DemoFile.h"
#include "framework/app/TernAppBase.h"
#include "framework/app/WidgetManager.h"
#include "platform/win32/Keyboard.h"
#include "platform/win32/Registry.h"
#include "tests/framework/app/LoggingWidget.h"
#include "tests/support/FakeClock.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"

namespace
{

// Records input, registry reads, file reads and synced values into one bit stream and plays that
// stream back on a second application. A record is tied to an update count and is read in the
// order it was written, so recorder and player must perform the same operations in the same
// sequence; a mismatch closes the demo. The tests go from single records, read bit by bit, through
// the demo file's header and its faults to a full run compared call by call. They share the
// fixture's private registry store, which this key lives in.
const char kAppKey[] = "Vantrel Games\\Kestrova Demo Test";

MSG Message(UINT message, WPARAM wParam = 0, LPARAM lParam = 0)
{
    MSG msg = {};
    msg.message = message;
    msg.wParam = wParam;
    msg.lParam = lParam;
    return msg;
}

// The coordinates travel as 16-bit halves of lParam, so -5 is packed as 65531 and has to be read
// back as a signed value.
MSG MouseAt(UINT message, int x, int y)
{
    return Message(message, 0, MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y)));
}

// Straight into the store, past any demo.
void StoreLevel(DWORD level)
{
    HKEY key = nullptr;
    // Opens the key if it is there already, so a second call replaces the level the first one
    // stored.
    ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, (std::string("SOFTWARE\\") + kAppKey).c_str(), 0, nullptr,
                              0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    // The value is laid out low byte first, as REG_DWORD expects: 7 becomes 07 00 00 00.
    const BYTE bytes[4] = {BYTE(level), BYTE(level >> 8), BYTE(level >> 16), BYTE(level >> 24)};
    ASSERT_EQ(RegSetValueExA(key, "Level", 0, REG_DWORD, bytes, 4), ERROR_SUCCESS);
    RegCloseKey(key);
}

// Returns a copy, which stays valid after the application is gone. A buffer without data gives an
// empty vector.
std::vector<uint8_t> StreamOf(const Tern::TernAppBase& app)
{
    const uint8_t* const data = app.mDemoBuffer.GetDataPtr();
    return data != nullptr ? std::vector<uint8_t>(data, data + app.mDemoBuffer.GetDataLen())
                           : std::vector<uint8_t>();
}

// A recorder, and a player that is handed the recorder's stream. The
// registry is a store of the test's own.
class DemoTest : public ::testing::Test
{
protected:
    // The environment variable is set before an application is created, so registry calls made by
    // the recorder and later by the player reach the temporary store.
    DemoTest() : mFolder(mStore.Str()), mStoreEnv("KESTROVA_REGISTRY", mFolder.c_str())
    {
        mRecorder.reset(new Tern::TernAppBase);
        mRecorder->mRegistryKey = kAppKey;
        mRecorder->mRecordingDemo = true;
        mRecorder->mDemoFileName = mFolder + "/recorded.dmo";
    }

    // Ends the recording and returns a player loaded with its stream. The bytes are copied out
    // before the recorder is destroyed, and its destruction also saves the demo file. Call it once
    // per test, after the last recorded operation, as mRecorder is null from then on; the player
    // stays owned by the fixture.
    Tern::TernAppBase& Play()
    {
        const std::vector<uint8_t> stream = StreamOf(*mRecorder);
        mRecorder.reset();
        mPlayer.reset(new Tern::TernAppBase);
        mPlayer->mRegistryKey = kAppKey;
        mPlayer->mPlayingDemo = true;
        mPlayer->mDemoBuffer.SetData(stream.data(), static_cast<int>(stream.size()));
        return *mPlayer;
    }

    // Declaration order matters: members are destroyed in reverse, so both applications are gone
    // before the environment is restored and the folder is removed.
    TempDir mStore;
    std::string mFolder;
    ScopedEnv mStoreEnv;
    std::unique_ptr<Tern::TernAppBase> mRecorder;
    std::unique_ptr<Tern::TernAppBase> mPlayer;
};

// Bits fill each byte from its low end. The gap of 3 updates takes four bits, a 0 bit follows,
// then the command 3 in five bits and the key 0x41 in eight: 4 + 1 + 5 + 8 = 18. The six bits left
// in the third byte stay 0.
TEST_F(DemoTest, AKeyDownThreeUpdatesAfterTheLastRecordTakesEighteenBits)
{
    mRecorder->mUpdateCount = 3;
    mRecorder->RecordQueuedInput(Message(WM_KEYDOWN, 0x41));
    EXPECT_EQ(StreamOf(*mRecorder), (std::vector<uint8_t>{0x63, 0x04, 0x01}));
    // The gap of the next record is counted from here.
    EXPECT_EQ(mRecorder->mLastDemoUpdate, 3);
}

// The gap field has four bits and so holds at most 15. A longer wait is split: two fillers with
// command 31 carry 15 updates each, and the character's own record carries the remaining 10, as 15
// + 15 + 10 = 40.
TEST_F(DemoTest, FortyIdleUpdatesAreBridgedByTwoFillers)
{
    mRecorder->mUpdateCount = 40;
    mRecorder->RecordQueuedInput(Message(WM_CHAR, 'a'));
    Tern::Buffer& stream = mRecorder->mDemoBuffer;
    for (int filler = 0; filler < 2; ++filler)
    {
        EXPECT_EQ(stream.ReadBits(4, false), 15u);
        EXPECT_EQ(stream.ReadBits(1, false), 0u);
        EXPECT_EQ(stream.ReadBits(5, false), 31u);
    }
    EXPECT_EQ(stream.ReadBits(4, false), 10u);
    EXPECT_EQ(stream.ReadBits(1, false), 0u);
    EXPECT_EQ(stream.ReadBits(5, false), 5u);
    EXPECT_EQ(stream.ReadBits(8, false), uint32_t('a'));
}

TEST_F(DemoTest, MovesOf32PixelsOrMoreAreAbsoluteAndNearerOnesDeltas)
{
    struct Case
    {
        int x;
        int y;
        bool delta;
    };
    // Taken from (100, 10), each pair of rows straddles the limit in one direction: x 132 is 32
    // away and absolute, 131 is 31 away and a delta. The same holds for -32 and -31, and for y,
    // where -22 is 32 above 10.
    const Case cases[] = {
        {132, 10, false}, {131, 10, true}, {68, 10, false},   {69, 10, true},
        {100, 42, false}, {100, 41, true}, {100, -22, false}, {100, -21, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        mRecorder->mDemoBuffer.Clear();
        // Recording a move also updates the last position, so the starting point is set again for
        // each row.
        mRecorder->mDemoLastMouseX = 100;
        mRecorder->mDemoLastMouseY = 10;
        mRecorder->RecordQueuedInput(MouseAt(WM_MOUSEMOVE, c.x, c.y));
        Tern::Buffer& stream = mRecorder->mDemoBuffer;
        // Skips the update gap. The next bit tells the two forms apart: a delta move is followed
        // by a single 0 bit, an absolute one by the five-bit command 0.
        stream.ReadBits(4, false);
        EXPECT_EQ(stream.ReadBits(1, false) != 0, c.delta);
        EXPECT_EQ(stream.ReadBits(c.delta ? 1 : 5, false), 0u);
    }
}

TEST_F(DemoTest, AMoveLeftOfTheWindowPlaysBackWhereItWas)
{
    // From 100 to -5 is a step of 105, too far for a delta, so the negative position has to
    // survive in the absolute form. The button press then comes at that same spot.
    mRecorder->RecordQueuedInput(MouseAt(WM_MOUSEMOVE, 100, 10));
    mRecorder->RecordQueuedInput(MouseAt(WM_MOUSEMOVE, -5, 10));
    mRecorder->RecordQueuedInput(MouseAt(WM_LBUTTONDOWN, -5, 10));

    Tern::TernAppBase& player = Play();
    // The records were made at update 0, where the player stands too, so one call replays them and
    // reaches the end of the stream.
    player.ReplayDueDemoCommands();
    EXPECT_EQ(player.mDemoLastMouseX.load(), -5);
    EXPECT_EQ(player.mDemoLastMouseY.load(), 10);
    EXPECT_EQ(player.mWidgetManager->mLastMouseX, -5);
    EXPECT_EQ(player.mWidgetManager->mLastMouseY, 10);
    EXPECT_TRUE(player.mDemoClosed) << "the stream's end ends the playback";
}

TEST_F(DemoTest, AnOverlongRegistryValueConsumesItsWholeRecord)
{
    std::vector<uint8_t> value(40);
    for (size_t i = 0; i < value.size(); ++i)
    {
        value[i] = static_cast<uint8_t>(i + 1);
    }
    ASSERT_TRUE(mRecorder->RegistryWriteData("Blob", value.data(), 40));
    // Drops what the write recorded, so the stream begins with the read that the player will
    // repeat.
    mRecorder->mDemoBuffer.Clear();
    uint8_t recorded[64] = {};
    DWORD recordedLength = sizeof(recorded);
    ASSERT_TRUE(mRecorder->RegistryReadData("Blob", recorded, &recordedLength));
    mRecorder->mUpdateCount = 2;
    mRecorder->RecordQueuedInput(Message(WM_KEYDOWN, 'Q'));

    Tern::TernAppBase& player = Play();
    uint8_t small[16] = {};
    DWORD length = sizeof(small);
    // The recorded value has 40 bytes and the caller has room for 16. The read fails but fills the
    // 16, and still moves past the other 24; if it stopped short, those bytes would be taken for
    // the next commands.
    EXPECT_FALSE(player.RegistryReadData("Blob", small, &length));
    EXPECT_EQ(length, 16u);
    EXPECT_EQ(small[15], 16);
    EXPECT_FALSE(player.mDemoClosed);
    // At update 0 the key is not due yet. Once the count reaches 2 it is, and Q going down shows
    // that the stream was still aligned after the long value.
    player.ReplayDueDemoCommands();
    player.mUpdateCount = 2;
    player.ReplayDueDemoCommands();
    EXPECT_TRUE(player.mWidgetManager->mKeyDown['Q']);
}

// Each operation that reads its own record finds one of another kind.
TEST_F(DemoTest, ARecordOfAnotherKindEndsThePlaybackAndTheOperationRunsLive)
{
    ASSERT_TRUE(mRecorder->RegistryWriteInteger("Stored", 4));
    // The stored 4 stays in the registry while its record is dropped, which leaves a key press as
    // the first record that the operations below run into.
    mRecorder->mDemoBuffer.Clear();
    mRecorder->RecordQueuedInput(Message(WM_KEYDOWN, 'Q'));
    const std::vector<uint8_t> stream = StreamOf(*mRecorder);

    struct Case
    {
        const char* name;
        void (*operation)(Tern::TernAppBase& app);
    };
    const Case cases[] = {
        {"registry read",
         [](Tern::TernAppBase& app)
         {
             // The 4 can't come from the stream, which holds nothing but the key press; it is read
             // from the store.
             int32_t stored = 0;
             EXPECT_TRUE(app.RegistryReadInteger("Stored", &stored));
             EXPECT_EQ(stored, 4);
         }},
        {"registry write", [](Tern::TernAppBase& app) { EXPECT_TRUE(app.RegistryWriteInteger("Other", 1)); }},
        {"data sync",
         [](Tern::TernAppBase& app)
         {
             std::string text = "live";
             app.DemoSyncString(&text);
             EXPECT_EQ(text, "live");
         }},
        {"file read",
         [](Tern::TernAppBase& app)
         {
             Tern::Buffer buffer;
             // Run live, the read fails because there is no such file.
             EXPECT_FALSE(app.ReadBufferFromFile("no such file", &buffer, false));
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A new player per row, since each operation has to meet a demo that is still open.
        Tern::TernAppBase player;
        player.mRegistryKey = kAppKey;
        player.mPlayingDemo = true;
        player.mDemoBuffer.SetData(stream.data(), static_cast<int>(stream.size()));
        c.operation(player);
        EXPECT_TRUE(player.mDemoClosed);
        // After the demo has closed, the key record that caused the mismatch must not be replayed
        // as input.
        player.ReplayDueDemoCommands();
        EXPECT_FALSE(player.mWidgetManager->mKeyDown['Q']);
    }
}

TEST_F(DemoTest, SyncedDataFileReadsAndTheDisplayStateComeBackAsRecorded)
{
    TempDir folder;
    const std::string path = folder.Str() + "/data.bin";
    // The temporary stream closes at the end of the statement, so the content is on disk before it
    // is read.
    std::ofstream(path, std::ios::binary) << "recorded";
    std::string text = "first run";
    bool flag = true;
    Tern::Buffer file;
    mRecorder->DemoSyncString(&text);
    mRecorder->DemoSyncBool(&flag);
    ASSERT_TRUE(mRecorder->ReadBufferFromFile(path, &file, false));
    mRecorder->mWindowed = false;
    mRecorder->mRefreshRate = 300;
    mRecorder->RecordDisplayState();

    Tern::TernAppBase& player = Play();
    // The file, the string, the flag and the window mode are all given other values before
    // playback, so a recorded value that shows up again can only come from the stream. The reads
    // below follow the order of the recording.
    std::ofstream(path, std::ios::binary) << "changed since";
    text = "second run";
    flag = false;
    player.DemoSyncString(&text);
    player.DemoSyncBool(&flag);
    EXPECT_TRUE(player.ReadBufferFromFile(path, &file, false));
    player.mWindowed = true;
    player.ReadDemoDisplayState();
    EXPECT_EQ(text, "first run");
    EXPECT_TRUE(flag);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(file.GetDataPtr()), file.GetDataLen()), "recorded");
    EXPECT_FALSE(player.mWindowed);
    // The refresh rate is stored in eight bits, so 300 comes back as 44.
    EXPECT_EQ(player.mRefreshRate, 300 & 0xFF);
    EXPECT_FALSE(player.mDemoClosed);
}

// ---- The demo file ----

class DemoFileTest : public ::testing::Test
{
protected:
    // The product version equals the file's version text, which loading requires; a test for a
    // mismatch changes the text in the file.
    DemoFileTest()
    {
        mFile.mSeed = 1234;
        mFile.mVersionText = "1.0";
        mFile.mMarkers = {{"start", 100}, {"boss", 900}};
        mFile.mEndUpdate = 12100;
        mFile.mStream = {0x63, 0x04, 0x01};
        mApp.mProductVersion = "1.0";
        mApp.mDemoFileName = mFolder.Str() + "/run.dmo";
    }

    // Writes the bytes over the demo file and loads it. The temporary stream is closed before
    // LoadDemoFile opens the file.
    bool Load(const std::vector<uint8_t>& bytes, std::string* error)
    {
        std::ofstream(mApp.mDemoFileName, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return mApp.LoadDemoFile(error);
    }

    TempDir mFolder;
    Tern::DemoFile mFile;
    Tern::TernAppBase mApp;
};

TEST_F(DemoFileTest, AWrittenFileLoadsItsSeedMarkersLengthAndStream)
{
    std::string error;
    ASSERT_TRUE(Load(mFile.Write(), &error)) << error;
    EXPECT_EQ(mApp.mStartTick, 1234u);
    EXPECT_EQ(mApp.mDemoMarkers, mFile.mMarkers);
    EXPECT_EQ(mApp.mDemoEndUpdate, 12100);
    EXPECT_EQ(StreamOf(mApp), mFile.mStream);

    // The same application loads again, so the markers left by the first load must be cleared
    // although this file brings none.
    mFile.mVersion = 1;
    ASSERT_TRUE(Load(mFile.Write(), &error)) << "a version-1 file has no marker block";
    EXPECT_TRUE(mApp.mDemoMarkers.empty());
    EXPECT_EQ(StreamOf(mApp), mFile.mStream);
}

TEST_F(DemoFileTest, EachFaultHasItsText)
{
    const std::vector<uint8_t> good = mFile.Write();
    // magic 4, version 4, seed 4, text 2 + 3; marker block length at 17.
    const size_t blockAt = 17;
    const size_t markerCountAt = blockAt + 4;
    std::vector<uint8_t> badMagic = good;
    badMagic[0] ^= 1;
    std::vector<uint8_t> blockTooLong = good;
    // Makes the block claim the bytes up to the end of the file, which leaves nothing for the data
    // after it. Changing one byte is enough, as the sizes here are below 256.
    blockTooLong[blockAt] = static_cast<uint8_t>(good.size() - blockAt - 4);
    std::vector<uint8_t> countTooHigh = good;
    // The block was written with two markers, so reading a third would run past its end.
    countTooHigh[markerCountAt] = 3;
    // The stream is the last three bytes of the file, and an empty one is refused.
    const std::vector<uint8_t> noStream(good.begin(), good.end() - 3);
    // Six bytes end halfway through the version number.
    const std::vector<uint8_t> cutInHead(good.begin(), good.begin() + 6);
    Tern::DemoFile other = mFile;
    other.mVersionText = "2.5";

    struct Case
    {
        const char* name;
        std::vector<uint8_t> bytes;
        std::string error;
    };
    const std::string invalid = "Invalid demo file.";
    const Case cases[] = {
        {"magic", badMagic, invalid},
        {"version text", other.Write(), "This demo file appears to be for '2.5'"},
        {"marker block as long as the rest", blockTooLong, invalid},
        {"more markers than the block holds", countTooHigh, invalid},
        {"no stream", noStream, invalid},
        {"cut in the head", cutInHead, invalid},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_FALSE(Load(c.bytes, &error));
        EXPECT_EQ(error, c.error);
    }

    std::string error;
    mApp.mDemoFileName = mFolder.Str() + "/missing.dmo";
    EXPECT_FALSE(mApp.LoadDemoFile(&error));
    EXPECT_EQ(error, "Demo file not found: " + mApp.mDemoFileName);
}

TEST_F(DemoFileTest, AVersionTextOver255BytesIsReadAs255)
{
    // The 259 characters can't match the product version, so the load fails and its error text
    // shows how much was read: 255, without the tail.
    mFile.mVersionText = std::string(255, 'v') + "tail";
    std::string error;
    EXPECT_FALSE(Load(mFile.Write(), &error));
    EXPECT_EQ(error, "This demo file appears to be for '" + std::string(255, 'v') + "'");
}

TEST_F(DemoFileTest, TheRecorderSavesItsRunAndAFileThatCannotBeMadeIsSkipped)
{
    {
        // The recorder saves its file when it is destroyed at the end of this block. The count of
        // 50 set last becomes the demo's length, although the only input came at update 3.
        Tern::TernAppBase recorder;
        recorder.mRecordingDemo = true;
        recorder.mDemoFileName = mApp.mDemoFileName;
        recorder.mStartTick = 77;
        recorder.mProductVersion = "1.0";
        recorder.mUpdateCount = 3;
        recorder.RecordQueuedInput(Message(WM_KEYDOWN, 0x41));
        recorder.mUpdateCount = 50;
    }
    std::string error;
    ASSERT_TRUE(mApp.LoadDemoFile(&error)) << error;
    EXPECT_EQ(mApp.mStartTick, 77u);
    EXPECT_EQ(mApp.mDemoEndUpdate, 50);
    EXPECT_EQ(StreamOf(mApp), (std::vector<uint8_t>{0x63, 0x04, 0x01}));

    Tern::TernAppBase nowhere;
    nowhere.mRecordingDemo = true;
    nowhere.mDemoFileName = mFolder.Str() + "/no/such/folder/run.dmo";
    // The folder doesn't exist, so there is nothing to compare: the save has to return without a
    // file, and again when the application is destroyed.
    nowhere.SaveDemoFile();
}

// ---- A whole run ----

struct ScriptedInput
{
    // The update count at which the message is queued. A script lists its entries in rising order,
    // because Run walks through it once.
    int32_t update;
    MSG msg;
};

// A recorded run and its playback on the fake clock: the widget sees the
// same calls at the same update counts, loading is handed over at the same
// update although it finished earlier, and a registry value and a synced
// string come back as the recording had them.
class DemoRoundTripTest : public DemoTest
{
protected:
    // The loading thread finishes at update loadedAt; the log tells where
    // loading was handed over.
    std::vector<std::string> Run(Tern::TernAppBase& app, const std::vector<ScriptedInput>& script,
                                 int loadedAt)
    {
        std::vector<std::string> log;
        Tern::LoggingWidget widget("w", &log, 0, 0, 320, 240);
        widget.mWantsFocus = true;
        widget.mOnUpdate = [&]
        {
            // Logged before the completion flag is set, so with loadedAt 15 the update 15 still
            // reads as not loaded and 16 is the first that does.
            log.push_back("update " + std::to_string(app.mUpdateCount) + (app.mLoaded ? " loaded" : ""));
            app.mLoadingThreadCompleted = app.mUpdateCount >= loadedAt;
            // Recording and playback make these calls at the same update counts, 20 and 25, so
            // their records are met in the order they were written.
            if (app.mUpdateCount == 20)
            {
                int32_t level = 0;
                app.RegistryReadInteger("Level", &level);
                log.push_back("level " + std::to_string(level));
            }
            if (app.mUpdateCount == 25)
            {
                std::string name = app.mRecordingDemo ? "recorded" : "played";
                app.DemoSyncString(&name);
                log.push_back("name " + name);
            }
        };
        app.mWidgetManager->SetScreenSize(320, 240);
        app.mWidgetManager->AddWidget(&widget);
        app.mWidgetManager->SetFocus(&widget);
        // Drops the calls caused by adding and focusing the widget, so the log covers the updates
        // alone.
        log.clear();
        size_t next = 0;
        while (app.mUpdateCount < 60)
        {
            // Queues the entries for the current count before stepping. An entry whose count had
            // been passed would never match and would hold back those after it.
            for (; next < script.size() && script[next].update == app.mUpdateCount; ++next)
            {
                app.mInputQueue.push_back(script[next].msg);
            }
            app.StepUntilUpdated();
        }
        // The widget and the log are locals while the application lives on, so the widget has to
        // leave the manager first.
        app.mWidgetManager->RemoveWidget(&widget);
        std::vector<std::string> calls;
        for (const std::string& line : log)
        {
            // Draw calls are left out, so the comparison rests on updates and input.
            if (line.compare(0, 6, "w Draw") != 0)
            {
                calls.push_back(line);
            }
        }
        return calls;
    }

    Platform::ScopedFakeClock mClock;
};

TEST_F(DemoRoundTripTest, PlaybackRepeatsTheRecordedRun)
{
    const std::vector<ScriptedInput> script = {
        {3, MouseAt(WM_MOUSEMOVE, 50, 60)},
        {5, MouseAt(WM_LBUTTONDOWN, 52, 60)},
        {6, MouseAt(WM_LBUTTONUP, 52, 61)},
        {10, Message(WM_KEYDOWN, 'A')},
        {10, Message(WM_CHAR, 'a')},
        {11, Message(WM_KEYUP, 'A')},
        {30, Message(WM_MOUSEWHEEL, MAKEWPARAM(0, 240))},
        {48, MouseAt(WM_MOUSEMOVE, 200, 100)},
    };
    StoreLevel(7);
    // The playback differs from this run in three ways: the store holds 9 instead of 7, no input
    // is scripted, and loading finishes at update 5 instead of 15. Equal logs therefore mean that
    // the stream supplied all three.
    const std::vector<std::string> recorded = Run(*mRecorder, script, 15);

    StoreLevel(9);
    const std::vector<std::string> played = Run(Play(), {}, 5);

    EXPECT_EQ(played, recorded);
    // Two logs could also be equal because both lack something, so the key lines are looked up by
    // name; 97 is the code of 'a'.
    EXPECT_NE(std::find(recorded.begin(), recorded.end(), "update 16 loaded"), recorded.end());
    EXPECT_NE(std::find(recorded.begin(), recorded.end(), "level 7"), recorded.end());
    EXPECT_NE(std::find(recorded.begin(), recorded.end(), "name recorded"), recorded.end());
    EXPECT_NE(std::find(recorded.begin(), recorded.end(), "w KeyChar 97"), recorded.end());
}

} // namespace
