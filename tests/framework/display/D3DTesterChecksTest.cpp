// The device checks of the 3D test and its stored verdict: these need no
// drawing.

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>

#include "tests/framework/display/D3DTesterTestSupport.h"

namespace
{

using TesterTest::ReadStored;
using TesterTest::StoreDword;
using TesterTest::StoreText;
using TesterTest::StoreVerdict;
using TesterTest::TesterFixture;

// Lets a test run one check of the tester alone, by setting the members that check reads, or
// prepare the adapter, driver file and card lists before a whole run through RunAgain.
class D3DTesterChecks : public TesterFixture
{
protected:
    // Opens the cache key as TestDevice does and names the default adapter.
    void OpenCacheKey()
    {
        // ReadCachedResults reads through mRegKey and compares the stored adapter and limits with
        // the members set below, so all of them must be in place before it is called.
        ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExA(HKEY_LOCAL_MACHINE, TesterTest::kCachePath, 0, nullptr, 0,
                                                 KEY_ALL_ACCESS, nullptr, &mTester->mRegKey, nullptr));
        mTester->mDisplayGUID = Platform::DDrawHardware::MakeDefaultDeviceIdentifier().guidDeviceIdentifier;
        mTester->mMinVidMemory = 6;
        mTester->mRecVidMemory = 14;
    }

    void WriteList(const char* name, const std::string& text) { WriteWholeFile(mWork.File(name), text); }

    // A driver file last written on the first of January of that year.
    std::string MakeDriver(const std::string& path, int year)
    {
        WriteWholeFile(path, "driver");
        using namespace std::chrono;
        // Noon UTC on the first of January falls in the same year in every time zone, so the year
        // read back does not depend on where the test runs.
        const sys_seconds noon = sys_days(std::chrono::year(year) / January / 1) + seconds(12 * 3600);
        std::filesystem::last_write_time(path, file_clock::from_sys(noon));
        return path;
    }

    void SetDriverAndDescription(const std::string& driver, const std::string& description)
    {
        // Only the two texts change. The adapter's GUID stays the default one, so a verdict stored
        // by an earlier run still counts as belonging to this adapter.
        DDDEVICEIDENTIFIER2 identifier = Platform::DDrawHardware::MakeDefaultDeviceIdentifier();
        snprintf(identifier.szDriver, sizeof(identifier.szDriver), "%s", driver.c_str());
        snprintf(identifier.szDescription, sizeof(identifier.szDescription), "%s", description.c_str());
        mHardware->SetDeviceIdentifier(identifier);
    }
};

TEST(D3DTesterCardList, LinesAreTrimmedAndFoundIgnoringCase)
{
    struct Case
    {
        const char* name;
        std::string list;
        bool matches;
    };
    // A line matches when its trimmed text occurs anywhere in the description. A line that trims
    // to nothing must be skipped, since an empty text would be found in every description.
    const Case cases[] = {
        {"trimmed line, other case", "  Radeon 9\n", true},
        {"CR LF line end", "radeon 9600\r\n", true},
        {"blanks only", "   \n\t\n", false},
        {"empty lines", "\n\n", false},
        {"not in the description", "GeForce\n", false},
        {"later line", "GeForce\nseries\n", true},
        {"last line without its end", "GeForce\nATI", true},
        {"no file contents", "", false},
        // A line of 4000 characters or more is read in pieces, each tested.
        {"long line", std::string(3999, 'x') + "RADEON\n", true},
        {"long line of blanks", std::string(5000, ' ') + "\n", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string path = dir.File("list");
        WriteWholeFile(path, c.list);
        FILE* const file = fopen(path.c_str(), "r");
        ASSERT_NE(nullptr, file);
        EXPECT_EQ(c.matches, Tern::D3DTester::CardListMatches(file, "ATI RADEON 9600 SERIES"));
        fclose(file);
    }
}

TEST_F(D3DTesterChecks, TheCardListsOverruleTheDriverDateAndNames)
{
    struct Case
    {
        const char* name;
        const char* refused; // null = no file
        const char* allowed;
        int driverYear;
        const char* description;
        bool supported;
    };
    // The refused list is decisive when it matches. Otherwise an existing allowed list decides
    // alone, so a 2005 driver and known names do not help a card missing from it. Without that
    // list a driver from 2002 on is enough, and an older or undated one needs a known name in the
    // description.
    const Case cases[] = {
        {"new driver, any card", nullptr, nullptr, 2002, "Acme Pixel Pusher", true},
        {"old driver, unknown card", nullptr, nullptr, 2001, "Acme Pixel Pusher", false},
        {"old driver, known maker", nullptr, nullptr, 2001, "NVIDIA GeForce2", true},
        {"old driver, ati and a blank", nullptr, nullptr, 2001, "ATI RAGE 128", true},
        {"old driver, ati without the blank", nullptr, nullptr, 2001, "Matisse", false},
        {"unknown driver date", nullptr, nullptr, 0, "Acme Pixel Pusher", false},
        {"refused", "pixel\n", nullptr, 2005, "Acme Pixel Pusher", false},
        {"listed in both", "pixel\n", "acme\n", 2005, "Acme Pixel Pusher", false},
        {"allowed", nullptr, "acme\n", 2001, "Acme Pixel Pusher", true},
        {"allowed list without it", nullptr, "geforce\n", 2005, "NVIDIA GeForce2 radeon", true},
        {"allowed list rules alone", nullptr, "voodoo\n", 2005, "NVIDIA radeon ati ", false},
        {"refused list without it", "voodoo\n", nullptr, 2001, "Radeon", true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The lists stay in the folder from one case to the next, and their mere presence changes
        // the rules. Removing a file that does not exist is no error.
        std::filesystem::remove(mWork.File("vhwb.dat"));
        std::filesystem::remove(mWork.File("vhw.dat"));
        if (c.refused != nullptr)
        {
            WriteList("vhwb.dat", c.refused);
        }
        if (c.allowed != nullptr)
        {
            WriteList("vhw.dat", c.allowed);
        }
        mTester->mDriverYear = c.driverYear;
        EXPECT_EQ(c.supported, mTester->IsSupportedCard(c.description));
    }
}

// Video memory counts the desktop's own pixels: 1024 x 768 x 4 bytes is
// 3 MiB, so 3 MiB more reach the minimum of 6 and 11 MiB the recommended 14.
TEST_F(D3DTesterChecks, VideoMemoryLimitsAreReachedInWholeMegabytes)
{
    const DWORD MiB = 1024 * 1024;
    struct Case
    {
        DWORD videoMemory;
        bool enough;
        const char* warning;
    };
    // One byte below a limit loses the whole megabyte: 3 MiB - 1 with the desktop's 3 MiB counts
    // as 5, and 11 MiB - 1 as 13. Falling below the minimum is a failure and not a warning, so the
    // first case expects no warning text.
    const Case cases[] = {
        {3 * MiB - 1, false, ""},
        {3 * MiB, true, "Low video memory."},
        {11 * MiB - 1, true, "Low video memory."},
        {11 * MiB, true, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.videoMemory);
        mHardware->SetVideoMemory(c.videoMemory);
        // Nothing valid stored from the case before.
        StoreDword("Version", 0);
        Tern::D3DTester& tester = RunAgain();
        // Only this one reason is ruled out; a run that fails for another reason still passes the
        // comparison.
        EXPECT_EQ(c.enough, tester.mFailureReason != "Not enough video memory.") << tester.mFailureReason;
        EXPECT_EQ(c.warning, tester.mWarning);
    }
}

TEST_F(D3DTesterChecks, AFailedVideoMemoryQueryOnlyWarns)
{
    mHardware->QueueFailure(Platform::DDrawCall::GetAvailableVidMem, DDERR_INVALIDCAPS);
    // With no memory left a successful query would fail the run, so the missing failure shows that
    // the limits are not applied when the query fails.
    mHardware->SetVideoMemory(0);
    Tern::D3DTester& tester = RunAgain();
    EXPECT_NE("Not enough video memory.", tester.mFailureReason);
    EXPECT_EQ("GetAvailableVidMem failed: DDERR_INVALIDCAPS", tester.mWarning);
}

TEST_F(D3DTesterChecks, TheDriverIsDatedByItsPathOrInTheSystemFolder)
{
    TempDir system;
    Platform::SetSystemDirectory(system.Str());
    MakeDriver(system.File("acme.drv"), 2001);
    // Both folders hold a driver of the same name, and the differing years tell which of the two
    // was dated.
    MakeDriver(mWork.File("acme.drv"), 2004);
    struct Case
    {
        std::string driver;
        int year;
    };
    // A bare name is looked up in the system folder, in either case, even though the working
    // folder has such a file too. A name with a folder in it is used as a path, also with a
    // backslash. A missing file and a folder both give the year 0.
    const Case cases[] = {
        {"acme.drv", 2001},    {"ACME.DRV", 2001}, {mWork.File("acme.drv"), 2004},
        {".\\acme.drv", 2004}, {"missing.drv", 0}, {mWork.Str(), 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.driver);
        SetDriverAndDescription(c.driver, "Acme Pixel Pusher");
        // The year is only looked at when nothing valid is stored.
        Tern::D3DTester& tester = RunAgain();
        EXPECT_EQ(c.year, tester.mDriverYear);
        // The description names no known maker and there are no card lists, so the year alone
        // decides about the warning.
        EXPECT_EQ(c.year >= 2002 ? "" : "Unsupported video card: Acme Pixel Pusher", tester.mWarning);
        // The run just made has stored its own verdict for this same adapter. Spoiling its version
        // makes the next case look at its driver instead of taking that verdict over.
        StoreDword("Version", 0);
    }
}

TEST_F(D3DTesterChecks, AStoredVerdictHoldsOnlyForThisAdapterAndTheseLimits)
{
    const GUID adapter = Platform::DDrawHardware::MakeDefaultDeviceIdentifier().guidDeviceIdentifier;
    GUID otherAdapter = adapter;
    // A change of one bit is enough to make it another adapter.
    otherAdapter.Data1 ^= 1;
    struct Case
    {
        const char* name;
        // A plain function pointer cannot carry captures, so the other adapter's id is handed to
        // each case as an argument.
        void (*spoil)(const GUID& other);
        bool valid;
    };
    // Each case starts from a valid verdict and spoils a single value, so a rejection can only
    // come from that value. The limits are compared for equality with the tester's 6 and 14, and a
    // failure text of 4096 characters rejects the whole verdict instead of being cut short.
    const Case cases[] = {
        {"valid", [](const GUID&) {}, true},
        {"other version", [](const GUID&) { StoreDword("Version", 1); }, false},
        {"other minimum", [](const GUID&) { StoreDword("MinVidMemory", 8); }, false},
        {"other recommendation", [](const GUID&) { StoreDword("RecVidMemory", 16); }, false},
        {"other adapter",
         [](const GUID& other) { TesterTest::Store("DisplayGUID", REG_BINARY, &other, sizeof(other)); },
         false},
        {"short adapter id",
         [](const GUID& other) { TesterTest::Store("DisplayGUID", REG_BINARY, &other, sizeof(other) - 1); },
         false},
        {"failure text too long", [](const GUID&) { StoreText("FailureReason", std::string(4096, 'x')); },
         false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A new tester for each case keeps texts and flags read in the case before from passing
        // for results of this one.
        mTester = std::make_unique<Tern::D3DTester>();
        OpenCacheKey();
        StoreVerdict("Stored failure", "Stored warning");
        c.spoil(otherAdapter);
        EXPECT_EQ(c.valid, mTester->ReadCachedResults());
        EXPECT_EQ(!c.valid, mTester->mFirstRun);
        if (c.valid)
        {
            EXPECT_EQ("Stored failure", mTester->mFailureReason);
            EXPECT_EQ("Stored warning", mTester->mWarning);
        }
    }

    // No key: never valid.
    mTester = std::make_unique<Tern::D3DTester>();
    // OpenCacheKey is not called for this tester, so the verdict still in the store from the last
    // case is out of its reach.
    EXPECT_FALSE(mTester->ReadCachedResults());
    EXPECT_TRUE(mTester->mFirstRun);
}

// Stored texts are read up to their first zero and never past what was
// read, whatever wrote them.
TEST_F(D3DTesterChecks, StoredTextsEndAtTheirFirstZeroOrTheirLength)
{
    struct Case
    {
        const char* name;
        std::string bytes;
        DWORD type;
        std::string read;
    };
    // The lengths are given explicitly because a string made from a plain literal would end at the
    // first zero. The bytes "abc" have no zero, so only the stored length of 3 ends that text. The
    // registry type makes no difference to the reading.
    const Case cases[] = {
        {"text", std::string("Warned\0", 7), REG_SZ, "Warned"},
        {"lone zero", std::string("\0", 1), REG_SZ, ""},
        {"bytes without a zero", "abc", REG_BINARY, "abc"},
        {"a zero inside", std::string("ab\0cd", 5), REG_BINARY, "ab"},
        {"nothing", "", REG_BINARY, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        mTester = std::make_unique<Tern::D3DTester>();
        OpenCacheKey();
        StoreVerdict("", "");
        TesterTest::Store("Warning", c.type, c.bytes.data(), DWORD(c.bytes.size()));
        // An oddly stored warning does not spoil the verdict; the text is read as far as it goes
        // and the rest still holds.
        ASSERT_TRUE(mTester->ReadCachedResults());
        EXPECT_EQ(c.read, mTester->mWarning);
    }
}

TEST_F(D3DTesterChecks, AStoredVerdictIsTakenOverAndWrittenBackUnchanged)
{
    StoreVerdict("Stored failure", "");
    // A list that would refuse the card: not read for a stored verdict.
    WriteList("vhw.dat", "nothing like it\n");
    // The counts below must cover this run alone. That no device and no surface is created shows
    // that the drawing tests are skipped.
    mHardware->ClearCallLog();
    Tern::D3DTester& tester = RunAgain();
    EXPECT_EQ("Stored failure", tester.mFailureReason);
    EXPECT_EQ("", tester.mWarning);
    EXPECT_FALSE(tester.mFirstRun);
    EXPECT_FALSE(tester.mStoredChoiceStale);
    EXPECT_EQ(0, mHardware->CountCalls(Platform::DDrawCall::CreateDevice));
    EXPECT_EQ(0, mHardware->CountCalls(Platform::DDrawCall::CreateSurface));
    EXPECT_EQ(2u, ReadStored("Version").Dword());
    // The text is written with its closing zero: 14 characters and the zero make 15 bytes.
    EXPECT_EQ(std::string("Stored failure\0", 15), ReadStored("FailureReason").Text());
    EXPECT_EQ(std::string("\0", 1), ReadStored("Warning").Text());
    EXPECT_EQ(REG_SZ, ReadStored("Warning").type);
}

// Too little video memory is never hidden by a stored verdict; a first run
// is one that finds no stored failure text at all.
TEST_F(D3DTesterChecks, TooLittleVideoMemoryOverrulesAStoredVerdict)
{
    // With nothing free only the desktop's own 3 MiB count, which is below the minimum of 6.
    mHardware->SetVideoMemory(0);
    Tern::D3DTester& fresh = RunAgain();
    EXPECT_EQ("Not enough video memory.", fresh.mFailureReason);
    EXPECT_TRUE(fresh.mFirstRun);
    EXPECT_TRUE(fresh.mStoredChoiceStale);
    // The failure is stored together with the limits and the adapter it was found for, which a
    // later run compares before it takes the verdict over.
    EXPECT_EQ(std::string("Not enough video memory.\0", 25), ReadStored("FailureReason").Text());
    EXPECT_EQ(14u, ReadStored("RecVidMemory").Dword());
    EXPECT_EQ(16u, ReadStored("DisplayGUID").bytes.size());

    // This verdict records no failure, yet the memory check still sets one. Finding it is enough
    // to make the run no longer the first.
    StoreVerdict("", "");
    Tern::D3DTester& again = RunAgain();
    EXPECT_EQ("Not enough video memory.", again.mFailureReason);
    EXPECT_FALSE(again.mFirstRun);
}

TEST_F(D3DTesterChecks, WithoutAKeyNothingIsStoredAndEveryRunIsFirst)
{
    // No folder can be made for the store.
    WriteWholeFile(mWork.File("blocked"), "x");
    // "blocked" is a file, so the folder "blocked/store" cannot be created below it and opening
    // the key fails. This must be set before the first run.
    const ScopedEnv blocked("KESTROVA_REGISTRY", mWork.File("blocked/store").c_str());
    mHardware->SetVideoMemory(0);
    // The second run would find the first one's verdict if anything had been stored. The memory
    // check gives its reason without a key as well.
    for (int run = 0; run < 2; ++run)
    {
        Tern::D3DTester& tester = RunAgain();
        EXPECT_EQ("Not enough video memory.", tester.mFailureReason);
        EXPECT_TRUE(tester.mFirstRun);
        EXPECT_EQ(nullptr, tester.mRegKey);
    }
    // A value that does not exist reads back with the type REG_NONE.
    EXPECT_EQ(REG_NONE, ReadStored("FailureReason").type);
}

} // namespace
