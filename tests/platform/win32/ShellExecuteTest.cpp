/*
 * Checks which requests ShellExecuteA passes to the URL opener, what it returns for the others,
 * and how real openers are started. The address rules run against a fake opener that records what
 * it was given, so no program is launched there. The fixture tests instead start a shell script
 * named xdg-open, found through a PATH that holds just a temporary folder, and learn what it
 * received from a report file. An environment variable picks the opener in those tests and in the
 * one that prints to stderr.
 */
#include "platform/win32/ShellExecute.h"

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include "tests/support/FakeUrlOpener.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"

namespace
{

// The result is a number carried in a handle type: above 32 means success, anything up to 32 is an
// error code. The cast lets tests compare it as an integer.
intptr_t Code(HINSTANCE result)
{
    return reinterpret_cast<intptr_t>(result);
}

// One request and its outcome. For a refused request handedOn is null and is not read, since the
// test then expects that nothing was opened.
struct AddressCase
{
    const char* label;
    const char* operation;
    const char* file;
    intptr_t expected; // 0: accepted (a result above 32)
    const char* handedOn;
};

TEST(ShellExecute, OnlyOpeningWebAddressesReachesTheOpener)
{
    const std::string longest = "http://example.com/" + std::string(kMaxUrlLength - 19, 'a');
    const std::string tooLong = longest + "a";
    const AddressCase cases[] = {
        {"http", "open", "http://example.com/", 0, "http://example.com/"},
        {"null operation means open", nullptr, "https://example.com/a?b=1&c=2#d", 0,
         "https://example.com/a?b=1&c=2#d"},
        {"scheme without case", "open", "HTTPS://Example.com/Path", 0, "https://Example.com/Path"},
        {"operation without case", "Open", "http://example.com", 0, "http://example.com"},
        {"longest", "open", longest.c_str(), 0, longest.c_str()},
        {"too long", "open", tooLong.c_str(), SE_ERR_ACCESSDENIED, nullptr},
        {"ftp", "open", "ftp://example.com/file", SE_ERR_ACCESSDENIED, nullptr},
        {"file", "open", "file:///etc/passwd", SE_ERR_ACCESSDENIED, nullptr},
        {"javascript", "open", "javascript:alert(1)", SE_ERR_ACCESSDENIED, nullptr},
        {"no scheme", "open", "example.com", SE_ERR_ACCESSDENIED, nullptr},
        {"scheme lookalike", "open", "httpx://example.com", SE_ERR_ACCESSDENIED, nullptr},
        {"no host", "open", "http://", SE_ERR_ACCESSDENIED, nullptr},
        {"empty host", "open", "https:///etc/passwd", SE_ERR_ACCESSDENIED, nullptr},
        {"space", "open", "http://example.com/a b", SE_ERR_ACCESSDENIED, nullptr},
        {"newline", "open", "http://example.com/\n--help", SE_ERR_ACCESSDENIED, nullptr},
        {"tab", "open", "http://example.com/\t", SE_ERR_ACCESSDENIED, nullptr},
        {"delete", "open", "http://example.com/\x7F", SE_ERR_ACCESSDENIED, nullptr},
        {"high byte", "open", "http://example.com/caf\xE9", SE_ERR_ACCESSDENIED, nullptr},
        {"empty", "open", "", SE_ERR_FNF, nullptr},
        {"null", "open", nullptr, SE_ERR_FNF, nullptr},
        {"edit", "edit", "http://example.com/", SE_ERR_NOASSOC, nullptr},
        {"print", "print", "http://example.com/", SE_ERR_NOASSOC, nullptr},
        {"open prefix", "openas", "http://example.com/", SE_ERR_NOASSOC, nullptr},
        {"empty operation", "", "http://example.com/", SE_ERR_NOASSOC, nullptr},
    };
    for (const AddressCase& c : cases)
    {
        SCOPED_TRACE(c.label);
        // A new fake for every case, so the recorded list holds nothing from earlier ones.
        Platform::FakeUrlOpener opener;
        const intptr_t result =
            Code(ShellExecuteA(nullptr, c.operation, c.file, nullptr, nullptr, SW_SHOWNORMAL));
        const std::vector<std::string> opened = opener.GetOpened();
        if (c.expected == 0)
        {
            EXPECT_GT(result, 32);
            // Has to be an ASSERT, because the next line reads opened[0].
            ASSERT_EQ(1u, opened.size());
            EXPECT_EQ(c.handedOn, opened[0]);
        }
        else
        {
            EXPECT_EQ(c.expected, result);
            EXPECT_TRUE(opened.empty());
        }
    }
}

TEST(ShellExecute, AnOpenerThatCannotStartIsAFailure)
{
    Platform::FakeUrlOpener opener;
    opener.SetFailing(true);
    EXPECT_EQ(ERROR_FILE_NOT_FOUND,
              Code(ShellExecuteA(nullptr, "open", "http://example.com/", nullptr, nullptr, SW_SHOWNORMAL)));
}

// Runs the real opener against a stand-in xdg-open placed first on PATH.
class XdgOpenerTest : public testing::Test
{
protected:
    void InstallOpener()
    {
        // Reports its argument count, its arguments and its pid; the report
        // appears whole, by rename.
        const std::string script = "#!/bin/sh\n"
                                   "printf '%s\\n' \"$#\" \"$1\" \"$$\" > \"" +
                                   mReport + ".tmp\"\n/bin/mv \"" + mReport + ".tmp\" \"" + mReport + "\"\n";
        // The unnamed stream is closed at the end of this statement, so the script is fully
        // written before it is made executable and started.
        std::ofstream(mFolder + "/xdg-open") << script;
        ASSERT_EQ(0, chmod((mFolder + "/xdg-open").c_str(), 0700));
    }

    // Polls briefly for the report of the stand-in; false if it never came.
    bool WaitForReport(std::string& report)
    {
        // 5000 rounds of 2 ms allow at least ten seconds. A file that cannot be opened just means
        // the script has not renamed its report yet.
        for (int i = 0; i < 5000; ++i)
        {
            std::ifstream in(mReport);
            if (in)
            {
                std::stringstream text;
                text << in.rdbuf();
                report = text.str();
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return false;
    }

    // The order of these three matters: members are initialised as declared, and each later one is
    // built from the one before.
    const TempDir mDir;
    const std::string mFolder = mDir.Str();
    const std::string mReport = mFolder + "/report";
};

TEST_F(XdgOpenerTest, TheAddressArrivesAsOneArgumentAndTheOpenerIsReaped)
{
    InstallOpener();
    const ScopedEnv choice("KESTROVA_URLOPENER", "xdg-open");
    // With just the temporary folder on PATH, no installed xdg-open can be picked up. That is also
    // why the script names /bin/mv by its full path.
    const ScopedEnv path("PATH", mFolder.c_str());
    // Shell syntax that would split or change the address if it went through a shell.
    const char* const url = "http://example.com/?a=1;touch${IFS}pwned&b='$(id)'|`x`";
    EXPECT_GT(Code(ShellExecuteA(nullptr, "open", url, nullptr, nullptr, SW_SHOWNORMAL)), 32);

    std::string report;
    ASSERT_TRUE(WaitForReport(report));
    // The script prints one value per line in the order count, first argument, pid. The address
    // contains no newline, so it fills exactly one line.
    std::istringstream lines(report);
    std::string count, argument, pid;
    std::getline(lines, count);
    std::getline(lines, argument);
    std::getline(lines, pid);
    EXPECT_EQ("1", count);
    EXPECT_EQ(url, argument);

    // The finished opener must not stay behind as a zombie.
    const std::string proc = "/proc/" + pid;
    // A zombie keeps its /proc entry until it is waited for, so the entry going away shows that
    // the opener was reaped and not merely finished.
    bool gone = false;
    for (int i = 0; i < 5000 && !gone; ++i)
    {
        gone = access(proc.c_str(), F_OK) != 0;
        if (!gone)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    EXPECT_TRUE(gone) << "opener " << pid << " was not reaped";
}

TEST_F(XdgOpenerTest, AMissingOpenerIsFileNotFound)
{
    // InstallOpener is not called here, so the PATH folder has no xdg-open and the start itself
    // must fail.
    const ScopedEnv choice("KESTROVA_URLOPENER", "xdg-open");
    const ScopedEnv path("PATH", mFolder.c_str());
    EXPECT_EQ(ERROR_FILE_NOT_FOUND,
              Code(ShellExecuteA(nullptr, "open", "https://example.com/", nullptr, nullptr, SW_SHOWNORMAL)));
}

TEST(ShellExecute, TheHeadlessOpenerPrintsTheAddress)
{
    const ScopedEnv choice("KESTROVA_URLOPENER", "stderr");
    testing::internal::CaptureStderr();
    EXPECT_GT(Code(ShellExecuteA(nullptr, nullptr, "https://example.com/x", nullptr, nullptr, SW_SHOW)), 32);
    // Searches for the address within the output, so other text around it does not matter.
    EXPECT_NE(std::string::npos, testing::internal::GetCapturedStderr().find("https://example.com/x"));
}

} // namespace
