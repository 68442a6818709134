// The crash handler in a child process: the report it leaves in crash.txt
// and the demo recording it closes.

#include "framework/app/CrashReport.h"

#include <chrono>
#include <csignal>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <thread>

#include "framework/app/DemoCommand.h"
#include "framework/app/TernAppBase.h"
#include "platform/win32/Keyboard.h"
#include "tests/support/TempDir.h"

namespace
{

const char kNoReporter[] = "/nonexistent/crash_reporter";

__attribute__((no_sanitize("address", "undefined"))) void WriteThroughNull()
{
    volatile int* volatile target = nullptr;
    *target = 1;
}

void CrashWithoutApp()
{
    Tern::CrashReport::Install(kNoReporter);
    WriteThroughNull();
}

void CrashWhileRecording(const std::string& demoPath, const char* reporter = kNoReporter)
{
    Tern::TernAppBase app;
    app.mProductName = "CrashTest";
    app.mRecordingDemo = true;
    app.mDemoFileName = demoPath;
    MSG key = {};
    key.message = WM_KEYDOWN;
    key.wParam = 'A';
    app.mUpdateCount = 2;
    app.RecordQueuedInput(key);
    app.mUpdateCount = 5;
    Tern::CrashReport::Install(reporter);
    WriteThroughNull();
}

class CrashReportTest : public ::testing::Test
{
protected:
    TempDir mFolder{TempDir::Enter::Yes};
};

TEST_F(CrashReportTest, ANullWriteEndsBySigsegvAfterWritingTheReport)
{
    EXPECT_EXIT(CrashWithoutApp(), ::testing::KilledBySignal(SIGSEGV), "");
    const std::string report = ReadWholeFile("crash.txt");
    const std::string first = "Exception: Access Violation (code 0xc0000005) at address ";
    EXPECT_EQ(report.substr(0, first.size()), first);
    EXPECT_NE(report.find("\r\nModule: "), std::string::npos);
    EXPECT_NE(report.find("\r\nRIP:"), std::string::npos);
    EXPECT_NE(report.find("\r\nOS Ver: "), std::string::npos);
    EXPECT_EQ(report.find("Product: "), std::string::npos);
}

TEST_F(CrashReportTest, ACrashWhileRecordingEndsTheDemoInCommand31)
{
    const std::string demo = mFolder.File("crash.dmo");
    EXPECT_EXIT(CrashWhileRecording(demo), ::testing::KilledBySignal(SIGSEGV), "");
    const std::string report = ReadWholeFile("crash.txt");
    EXPECT_NE(report.find("\r\n\r\nProduct: CrashTest\r\nVersion: "), std::string::npos) << report;
    EXPECT_NE(report.find("\r\nPrimary ThreadId: "), std::string::npos);

    Tern::TernAppBase player;
    player.mDemoFileName = demo;
    std::string error;
    ASSERT_TRUE(player.LoadDemoFile(&error)) << error;
    player.mUpdateCount = 2;
    ASSERT_TRUE(player.ReadDemoRecordHead());
    EXPECT_EQ(player.mDemoCommand, Tern::DEMO_KEY_DOWN);
    EXPECT_EQ(player.mDemoBuffer.ReadBits(8, false), static_cast<uint32_t>('A'));
    player.mDemoNeedHead = true;
    player.mUpdateCount = 5;
    ASSERT_TRUE(player.ReadDemoRecordHead());
    EXPECT_FALSE(player.mDemoShortCommand);
    EXPECT_EQ(player.mDemoCommand, Tern::DEMO_FILLER);
    EXPECT_LT(player.mDemoBuffer.GetBitsLeft(), Tern::kDemoShortestRecordBits);
}

// Takes its time over the report's fields, long enough for a reporter that
// ends at once to be gone before the report is sent to it.
class SlowFieldsApp : public Tern::TernAppBase
{
public:
    void AddCrashReportFields(std::map<std::string, std::string>& fields) override
    {
        (void)fields;
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }
};

void CrashBeforeASlowReport()
{
    SlowFieldsApp app;
    Tern::CrashReport::Install("/bin/true");
    WriteThroughNull();
}

// The report then goes down a pipe with no reader: that must not end the
// process by another signal than the crash's own.
TEST_F(CrashReportTest, AReporterThatEndsAtOnceLeavesTheCrashItsSignal)
{
    EXPECT_EXIT(CrashBeforeASlowReport(), ::testing::KilledBySignal(SIGSEGV), "");
}

} // namespace
