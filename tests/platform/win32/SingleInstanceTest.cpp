/*
 * Checks named mutexes as a single-instance lock, the notices a later start sends to the holder,
 * and registered window messages. Some tests play both sides within one process; others start this
 * same program again as a child, which reads its role and the mutex name from the environment and
 * runs the Role test alone. A pipe tells the parent when the child holds the lock, and a second
 * pipe keeps the child waiting until it is killed or the parent closes its end. CreateMutexA
 * reports through GetLastError whether the lock was new, so the tests read that before making
 * another Win32 call.
 */
#include "platform/win32/SingleInstance.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "platform/win32/internal/InstanceNotice.h"

// POSIX has the program declare this variable itself.
extern char** environ;

namespace
{

// Both variables must be set for the Role test to do anything; in an ordinary run they are absent
// and it skips itself.
const char* const kChildModeVariable = "KRV_SINGLE_INSTANCE_CHILD";
const char* const kChildNameVariable = "KRV_SINGLE_INSTANCE_NAME";
// The holder child reports "holding" on this descriptor.
const int kReadyFd = 3;

// Names are unique per process and test, so parallel runs never meet.
std::string UniqueName(const char* label)
{
    // The pid separates processes and the counter separates calls: pid 4242 gives
    // "KrvTest4242-1-SameMutex" for the first label "Same". A child must be handed the finished
    // name, as building it again there would give a different one.
    static int counter = 0;
    return "KrvTest" + std::to_string(getpid()) + "-" + std::to_string(++counter) + "-" + label + "Mutex";
}

// A copy of this test program running one of the child roles below. Killed
// and reaped if the test ends early.
class ChildProcess
{
public:
    // Failure is not reported from here: if the pipes or the spawn fail, mPid stays or becomes -1.
    // Callers therefore check Started before they use the child.
    ChildProcess(const char* mode, const std::string& name)
    {
        int ready[2];
        int input[2];
        // Close-on-exec keeps the original pipe ends out of the child, which gets just the copies
        // made by dup2 below. If it inherited the write end of its own input pipe, it would never
        // see end of file there.
        if (pipe2(ready, O_CLOEXEC) != 0 || pipe2(input, O_CLOEXEC) != 0)
        {
            return;
        }
        // The parent reads from ready and keeps the write end of input open; closing that end is
        // what tells a holding child to stop.
        mReadyFd = ready[0];
        mInputFd = input[1];

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, input[0], 0);
        posix_spawn_file_actions_adddup2(&actions, ready[1], kReadyFd);

        std::vector<std::string> environment;
        for (char** entry = environ; *entry != nullptr; ++entry)
        {
            environment.push_back(*entry);
        }
        // The role variables are added to a copy of the environment, so this process never sees
        // them and its own Role test still skips.
        environment.push_back(std::string(kChildModeVariable) + "=" + mode);
        environment.push_back(std::string(kChildNameVariable) + "=" + name);
        std::vector<char*> envp;
        // Pointers are taken only once all the strings are in place, because a growing vector
        // moves its strings and would leave earlier pointers dangling. The strings must also
        // outlive the spawn call.
        for (std::string& entry : environment)
        {
            envp.push_back(entry.data());
        }
        envp.push_back(nullptr);

        char program[] = "/proc/self/exe";
        // Limits the child to the Role test. Without the filter it would run the whole suite and
        // start children of its own.
        char filter[] = "--gtest_filter=SingleInstanceChild.Role";
        char brief[] = "--gtest_brief=1";
        char* argv[] = {program, filter, brief, nullptr};
        // posix_spawn returns an error number instead of setting errno, and the pid is unspecified
        // after a failure, so it is put back to -1.
        if (posix_spawn(&mPid, program, &actions, nullptr, argv, envp.data()) != 0)
        {
            mPid = -1;
        }
        posix_spawn_file_actions_destroy(&actions);
        // The parent must drop the child's ends. With ready[1] still open here, WaitUntilHolding
        // would block for good if the child died without reporting, since the pipe would never
        // reach end of file.
        close(input[0]);
        close(ready[1]);
    }

    // The test for a positive pid is essential: Wait sets mPid to -1, and kill with -1 would
    // signal every process this user may signal.
    ~ChildProcess()
    {
        if (mPid > 0)
        {
            kill(mPid, SIGKILL);
            Wait();
        }
        if (mReadyFd >= 0)
        {
            close(mReadyFd);
        }
        if (mInputFd >= 0)
        {
            close(mInputFd);
        }
    }

    bool Started() const { return mPid > 0; }

    // Blocks until the child says it holds its lock; false if it ended first.
    bool WaitUntilHolding()
    {
        // One byte means the child holds the lock; a result of 0 is end of file, which comes when
        // the child has ended without writing.
        char byte = 0;
        ssize_t got = 0;
        do
        {
            got = read(mReadyFd, &byte, 1);
        } while (got < 0 && errno == EINTR);
        return got == 1;
    }

    // Needs a child that started and has not been waited for, as mPid is passed on unchecked.
    void Kill() { kill(mPid, SIGKILL); }

    // The exit status as waitpid gives it.
    int Wait()
    {
        int status = 0;
        while (waitpid(mPid, &status, 0) < 0 && errno == EINTR)
        {
        }
        // Once reaped, the pid may be given to another process, so it is forgotten here and the
        // destructor will not kill it.
        mPid = -1;
        return status;
    }

private:
    pid_t mPid = -1;
    int mReadyFd = -1;
    int mInputFd = -1;
};

// Runs only inside a child started by the tests below.
TEST(SingleInstanceChild, Role)
{
    const char* const mode = getenv(kChildModeVariable);
    const char* const name = getenv(kChildNameVariable);
    if (mode == nullptr || name == nullptr)
    {
        GTEST_SKIP() << "runs only as a child of the single-instance tests";
    }
    if (strcmp(mode, "second") == 0)
    {
        // A second start: sees the lock and tells the running one.
        HANDLE const mutex = CreateMutexA(nullptr, TRUE, name);
        ASSERT_NE(nullptr, mutex);
        EXPECT_EQ(static_cast<DWORD>(ERROR_ALREADY_EXISTS), GetLastError());
        // This handle does not own the lock, so it has no notices to take, whatever the running
        // instance may have waiting.
        EXPECT_FALSE(Platform::TakeInstanceNotice(mutex));
        EXPECT_TRUE(Platform::SendInstanceNotice(name));
        EXPECT_TRUE(CloseHandle(mutex));
    }
    else if (strcmp(mode, "hold") == 0)
    {
        // Takes the lock and keeps it until killed or told to stop.
        HANDLE const mutex = CreateMutexA(nullptr, TRUE, name);
        ASSERT_NE(nullptr, mutex);
        // A failure here returns before the ready byte is written, so the parent's
        // WaitUntilHolding gives false instead of going on without a holder.
        ASSERT_EQ(static_cast<DWORD>(ERROR_SUCCESS), GetLastError());
        const char ready = 'R';
        ASSERT_EQ(1, write(kReadyFd, &ready, 1));
        for (;;)
        {
            char byte = 0;
            const ssize_t got = read(0, &byte, 1);
            // End of file comes when the parent closes its end or dies, so a holder does not
            // outlive the test run. Bytes that arrive are ignored, and an interrupted read is
            // tried again.
            if (got == 0 || (got < 0 && errno != EINTR))
            {
                break;
            }
        }
        CloseHandle(mutex);
    }
    else
    {
        FAIL() << "unknown child role " << mode;
    }
}

TEST(SingleInstance, ASecondCreateWhileHeldReportsAlreadyExistsUntilTheHolderCloses)
{
    const std::string name = UniqueName("Same");
    // A leftover value that a successful create must overwrite; if it left the last error alone,
    // the ERROR_SUCCESS check below would fail.
    SetLastError(12345);
    HANDLE const holder = CreateMutexA(nullptr, TRUE, name.c_str());
    ASSERT_NE(nullptr, holder);
    EXPECT_EQ(static_cast<DWORD>(ERROR_SUCCESS), GetLastError());

    // Also within one process: the lock belongs to the first handle only.
    HANDLE const second = CreateMutexA(nullptr, TRUE, name.c_str());
    ASSERT_NE(nullptr, second);
    EXPECT_NE(holder, second);
    EXPECT_EQ(static_cast<DWORD>(ERROR_ALREADY_EXISTS), GetLastError());
    // Closing a handle that does not hold the lock leaves it held.
    EXPECT_TRUE(CloseHandle(second));
    // Asking without initial ownership reports the existing lock in the same way.
    HANDLE const third = CreateMutexA(nullptr, FALSE, name.c_str());
    EXPECT_EQ(static_cast<DWORD>(ERROR_ALREADY_EXISTS), GetLastError());
    EXPECT_TRUE(CloseHandle(third));

    EXPECT_TRUE(CloseHandle(holder));
    HANDLE const again = CreateMutexA(nullptr, TRUE, name.c_str());
    ASSERT_NE(nullptr, again);
    EXPECT_EQ(static_cast<DWORD>(ERROR_SUCCESS), GetLastError());
    EXPECT_TRUE(CloseHandle(again));
}

TEST(SingleInstance, NamesThatLookAlikeOrCarryPathCharactersGetTheirOwnLocks)
{
    const std::string base = UniqueName("Odd");
    // The names come in near pairs. " a b" and " a_b" would share a lock if odd characters were
    // simply replaced, and the two long ones if names were cut at a fixed length. The one with
    // "/../../x" must work as a plain name, not as a path.
    const std::vector<std::string> names = {
        base + " a b",
        base + " a_b",
        base + "/../../x",
        base + "\\x",
        base + "\xE9t\xE9",
        base + std::string(300, 'L'),
        base + std::string(300, 'L') + "2",
    };
    // All locks stay held together, so a name that shared a lock with an earlier one would report
    // ERROR_ALREADY_EXISTS in the first loop. The second loop then shows that each name leads back
    // to its own lock.
    std::vector<HANDLE> held;
    for (const std::string& name : names)
    {
        SCOPED_TRACE(name);
        HANDLE const mutex = CreateMutexA(nullptr, TRUE, name.c_str());
        ASSERT_NE(nullptr, mutex);
        EXPECT_EQ(static_cast<DWORD>(ERROR_SUCCESS), GetLastError());
        held.push_back(mutex);
    }
    for (const std::string& name : names)
    {
        SCOPED_TRACE(name);
        HANDLE const mutex = CreateMutexA(nullptr, TRUE, name.c_str());
        EXPECT_EQ(static_cast<DWORD>(ERROR_ALREADY_EXISTS), GetLastError());
        EXPECT_TRUE(CloseHandle(mutex));
    }
    for (HANDLE mutex : held)
    {
        EXPECT_TRUE(CloseHandle(mutex));
    }
}

TEST(SingleInstance, UnnamedMutexesAreIndependentAndForeignHandlesAreRefused)
{
    HANDLE const first = CreateMutexA(nullptr, TRUE, nullptr);
    EXPECT_EQ(static_cast<DWORD>(ERROR_SUCCESS), GetLastError());
    HANDLE const second = CreateMutexA(nullptr, TRUE, nullptr);
    EXPECT_EQ(static_cast<DWORD>(ERROR_SUCCESS), GetLastError());
    ASSERT_NE(nullptr, first);
    ASSERT_NE(nullptr, second);
    EXPECT_TRUE(CloseHandle(first));
    EXPECT_TRUE(CloseHandle(second));

    int notAHandle = 0;
    // The address of a local int was never given out as a handle, and first was closed above, so a
    // second close must fail too. Creating another mutex before this loop could bring the value of
    // first back into use.
    HANDLE const refused[] = {nullptr, INVALID_HANDLE_VALUE, &notAHandle, first};
    for (HANDLE handle : refused)
    {
        SetLastError(0);
        EXPECT_FALSE(CloseHandle(handle));
        EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_HANDLE), GetLastError());
        EXPECT_FALSE(Platform::TakeInstanceNotice(handle));
    }
}

TEST(SingleInstance, NoticesReachTheHolderOnlyAndAreTakenOnce)
{
    const std::string name = UniqueName("Notice");
    EXPECT_FALSE(Platform::SendInstanceNotice(name.c_str())) << "nobody holds it yet";
    EXPECT_FALSE(Platform::SendInstanceNotice(nullptr));
    EXPECT_FALSE(Platform::SendInstanceNotice(""));

    HANDLE const holder = CreateMutexA(nullptr, TRUE, name.c_str());
    ASSERT_NE(nullptr, holder);
    // Refers to the same mutex without holding its lock, to show that notices go by ownership and
    // not by name alone.
    HANDLE const other = CreateMutexA(nullptr, TRUE, name.c_str());
    EXPECT_FALSE(Platform::TakeInstanceNotice(holder));

    EXPECT_TRUE(Platform::SendInstanceNotice(name.c_str()));
    EXPECT_TRUE(Platform::SendInstanceNotice(name.c_str()));
    // Tried before the holder takes anything: the refusal must also leave the waiting notice in
    // place for the next check.
    EXPECT_FALSE(Platform::TakeInstanceNotice(other));
    // Several notices waiting are one "show yourself".
    EXPECT_TRUE(Platform::TakeInstanceNotice(holder));
    EXPECT_FALSE(Platform::TakeInstanceNotice(holder));
    // A notice for another mutex does not arrive here.
    HANDLE const unrelated = CreateMutexA(nullptr, TRUE, (name + "2").c_str());
    EXPECT_TRUE(Platform::SendInstanceNotice((name + "2").c_str()));
    EXPECT_FALSE(Platform::TakeInstanceNotice(holder));
    EXPECT_TRUE(Platform::TakeInstanceNotice(unrelated));

    EXPECT_TRUE(CloseHandle(unrelated));
    EXPECT_TRUE(CloseHandle(other));
    EXPECT_TRUE(CloseHandle(holder));
    EXPECT_FALSE(Platform::SendInstanceNotice(name.c_str())) << "the holder has gone";
}

TEST(SingleInstance, ASecondProcessSeesTheLockAndItsNoticeReachesTheFirst)
{
    const std::string name = UniqueName("Second");
    HANDLE const holder = CreateMutexA(nullptr, TRUE, name.c_str());
    ASSERT_NE(nullptr, holder);
    ASSERT_EQ(static_cast<DWORD>(ERROR_SUCCESS), GetLastError());

    ChildProcess second("second", name);
    ASSERT_TRUE(second.Started());
    const int status = second.Wait();
    // The exit code has meaning only after a normal exit. Failed checks in the child make its test
    // program return nonzero, which is how they surface here.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(0, WEXITSTATUS(status)) << "the second process failed its checks";

    // The sender has already exited, so the notice must outlast the process that sent it.
    EXPECT_TRUE(Platform::TakeInstanceNotice(holder));
    EXPECT_FALSE(Platform::TakeInstanceNotice(holder));
    EXPECT_TRUE(CloseHandle(holder));
}

TEST(SingleInstance, TheLockIsFreedWhenItsHolderDies)
{
    const std::string name = UniqueName("Dies");
    ChildProcess holder("hold", name);
    ASSERT_TRUE(holder.Started());
    // Without this wait the create below could win the lock before the child does, and both sides
    // would then fail their checks.
    ASSERT_TRUE(holder.WaitUntilHolding());

    HANDLE const seen = CreateMutexA(nullptr, TRUE, name.c_str());
    EXPECT_EQ(static_cast<DWORD>(ERROR_ALREADY_EXISTS), GetLastError());
    EXPECT_TRUE(CloseHandle(seen));
    // Left unread on purpose: the child never takes notices, so this one is still waiting when it
    // is killed.
    EXPECT_TRUE(Platform::SendInstanceNotice(name.c_str()));

    holder.Kill();
    // Waiting until the child is really gone keeps the next create from racing with a process that
    // is still dying. WIFSIGNALED then confirms that the kill ended it, not an exit of its own.
    const int status = holder.Wait();
    EXPECT_TRUE(WIFSIGNALED(status));

    HANDLE const mine = CreateMutexA(nullptr, TRUE, name.c_str());
    ASSERT_NE(nullptr, mine);
    EXPECT_EQ(static_cast<DWORD>(ERROR_SUCCESS), GetLastError());
    // The dead holder's notice died with it.
    EXPECT_FALSE(Platform::TakeInstanceNotice(mine));
    // The new holder must be reachable under the same name, so a fresh notice arrives even though
    // the old one was lost.
    EXPECT_TRUE(Platform::SendInstanceNotice(name.c_str()));
    EXPECT_TRUE(Platform::TakeInstanceNotice(mine));
    EXPECT_TRUE(CloseHandle(mine));
}

TEST(SingleInstance, RegisteredMessagesAreSharedByNameWithoutCase)
{
    // Registered messages get numbers from 0xC000 to 0xFFFF, apart from the fixed system and
    // private ones, and 0 stands for failure, as the null and empty names below show.
    const UINT notify = RegisterWindowMessageA("NotifyKestrovaTest");
    EXPECT_GE(notify, 0xC000u);
    EXPECT_LE(notify, 0xFFFFu);
    EXPECT_EQ(notify, RegisterWindowMessageA("notifykestrovatest"));
    EXPECT_EQ(notify, RegisterWindowMessageA("NOTIFYKESTROVATEST"));
    const UINT other = RegisterWindowMessageA("NotifyKestrovaTest2");
    EXPECT_GE(other, 0xC000u);
    EXPECT_NE(notify, other);
    EXPECT_EQ(0u, RegisterWindowMessageA(nullptr));
    EXPECT_EQ(0u, RegisterWindowMessageA(""));
}

} // namespace
