// A child writing the registry and the save in turn is killed at random
// moments; each next start must find the old or the new value of each, never
// a torn one or none, and no temporary file once it has swept.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <poll.h>
#include <random>
#include <signal.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"

extern char** environ;

namespace
{

constexpr unsigned kDefaultSeed = 20261213;
constexpr int kDefaultKills = 24;
constexpr int kMaxKillDelayMicroseconds = 20000;
constexpr int kReportTimeoutMilliseconds = 60000;

// What one start of the child found; see tests/kill/KillWriter.cpp.
struct StartReport
{
    long long registry = -1;
    long long save = -1;
    int leftovers = 0;
    int damaged = 0;
};

unsigned NumberFromEnvironment(const char* name, unsigned fallback)
{
    const char* const text = getenv(name);
    return text != nullptr && text[0] != '\0' ? unsigned(strtoul(text, nullptr, 10)) : fallback;
}

// One run of the child in the current folder; killed when it goes out of
// scope if it still runs.
class KillWriterRun
{
public:
    explicit KillWriterRun(bool checkOnly) : mPid(-1), mOutput(-1)
    {
        int pipeEnds[2];
        if (pipe(pipeEnds) != 0)
        {
            return;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
        char program[] = KRV_KILL_WRITER;
        char check[] = "check";
        char* argv[] = {program, checkOnly ? check : nullptr, nullptr};
        if (posix_spawn(&mPid, program, &actions, nullptr, argv, environ) != 0)
        {
            mPid = -1;
        }
        posix_spawn_file_actions_destroy(&actions);
        close(pipeEnds[1]);
        mOutput = pipeEnds[0];
    }

    ~KillWriterRun()
    {
        Kill();
        if (mOutput >= 0)
        {
            close(mOutput);
        }
    }

    KillWriterRun(const KillWriterRun&) = delete;
    KillWriterRun& operator=(const KillWriterRun&) = delete;

    // The child's report line, once it has read, swept and written once.
    bool ReadReport(StartReport& report)
    {
        std::string line;
        char c = 0;
        while (mPid > 0 && line.size() < 200 && WaitForOutput() && read(mOutput, &c, 1) == 1 && c != '\n')
        {
            line += c;
        }
        return sscanf(line.c_str(), "start %lld %lld %d %d", &report.registry, &report.save,
                      &report.leftovers, &report.damaged) == 4;
    }

    void Kill()
    {
        if (mPid > 0)
        {
            kill(mPid, SIGKILL);
            int status = 0;
            waitpid(mPid, &status, 0);
            mPid = -1;
        }
    }

private:
    bool WaitForOutput() const
    {
        pollfd ready = {mOutput, POLLIN, 0};
        return poll(&ready, 1, kReportTimeoutMilliseconds) == 1;
    }

    pid_t mPid;
    int mOutput;
};

// The registry is written before the save, each run continuing from what the
// last start found; so each value moved on, and the save is the registry's
// round or the one before.
::testing::AssertionResult IsSound(const StartReport& now, const StartReport& before, bool first)
{
    if (now.damaged != 0 || now.leftovers != 0)
    {
        return ::testing::AssertionFailure()
               << now.damaged << " damaged values, " << now.leftovers << " temporary files left";
    }
    if (first)
    {
        return now.registry == -1 && now.save == -1
                   ? ::testing::AssertionSuccess()
                   : ::testing::AssertionFailure() << "values before any write";
    }
    if (now.registry <= before.registry || now.save <= before.registry)
    {
        return ::testing::AssertionFailure() << "lost a write: registry " << now.registry << ", save "
                                             << now.save << " after " << before.registry;
    }
    if (now.registry - now.save != 0 && now.registry - now.save != 1)
    {
        return ::testing::AssertionFailure()
               << "registry " << now.registry << " and save " << now.save << " are not one write apart";
    }
    return ::testing::AssertionSuccess();
}

TEST(WriterKillTest, EachStartFindsTheOldOrTheNewValueAndNoTemporaryFile)
{
    const unsigned seed = NumberFromEnvironment("KESTROVA_KILL_SEED", kDefaultSeed);
    const int kills = int(NumberFromEnvironment("KESTROVA_KILLS", kDefaultKills));
    SCOPED_TRACE("seed " + std::to_string(seed) + " (KESTROVA_KILL_SEED repeats it)");
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> delay(0, kMaxKillDelayMicroseconds);

    const TempDir dir(TempDir::Enter::Yes);
    const ScopedEnv store("KESTROVA_REGISTRY", dir.Str().c_str());
    StartReport before;
    for (int killed = 0; killed <= kills; ++killed)
    {
        KillWriterRun run(killed == kills);
        StartReport now;
        ASSERT_TRUE(run.ReadReport(now)) << "start after " << killed << " kills";
        ASSERT_TRUE(IsSound(now, before, killed == 0)) << "start after " << killed << " kills";
        std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
        run.Kill();
        before = now;
    }
}

} // namespace
