/*
 * Exercises the crash reporter from its folder check to real fatal signals. The fixture gives each
 * of its tests a fresh temporary folder, and CheckAndWait turns the asynchronous check into a
 * blocking call. Tests that start a reporter also stop it, because only one can be started in a
 * process at a time. The death tests crash a child process instead, and the parent then reads the
 * report that the child left in the shared folder.
 */
#include "platform/crash/CrashReporter.h"

#include "platform/crash/SignalSafeText.h"

#include <gtest/gtest.h>

#include <ostream>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <future>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace ws {
namespace {

namespace fs = std::filesystem;

// Sorted, because a directory iterator promises no order and the callers compare whole lists. A
// missing folder throws, so call it only where the folder is known to exist.
std::vector<std::string> FileNamesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// A file that cannot be opened gives an empty string, so the callers' searches in the text fail
// and show it.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream content;
    content << in.rdbuf();
    return content.str();
}

// The temporary stream closes at the end of the statement, so the content is flushed before the
// caller goes on.
void WriteFile(const fs::path& path, const std::string& content) {
    std::ofstream(path) << content;
}

// Blocks until the completion has delivered the status. The wait has no time limit, so no other
// check of this reporter may be running at the call. The status comes from the completion alone,
// so the stored result is still there for TryTakeResult.
CrashReportingStatus CheckAndWait(CrashReporter& reporter) {
    // The promise is shared with the completion, which may still be running
    // when the status has arrived here.
    auto done = std::make_shared<std::promise<CrashReportingStatus>>();
    std::future<CrashReportingStatus> status = done->get_future();
    EXPECT_TRUE(
        reporter.CheckAndFixDependenciesAsync([done](CrashReportingStatus s) { done->set_value(s); }));
    return status.get();
}

class CrashReporterTest : public testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::path(testing::TempDir()) / "ws-crash-XXXXXX").string();
        // mkdtemp replaces the X characters in the string itself, so the pattern has to be
        // writable and root is set only afterwards.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root = pattern;
    }
    void TearDown() override {
        std::error_code error;
        // Gives the owner full rights on root itself, not on what lies below. An empty read-only
        // folder inside can still be removed, since removal needs write access to its parent. The
        // error code keeps a failed cleanup from throwing.
        fs::permissions(root, fs::perms::owner_all, fs::perm_options::add, error);
        fs::remove_all(root, error);
    }

    fs::path root;
};

// The folder is made by the first report; the check and the start make
// nothing where nothing has crashed.
TEST_F(CrashReporterTest, MissingFolderIsAvailableAndLeftToTheFirstReport) {
    // Three levels are missing, so a check that made even the topmost one would show as root /
    // "cache".
    const fs::path folder = root / "cache" / "wordstudy" / "crashes";
    CrashReporter reporter(folder);
    EXPECT_EQ(CheckAndWait(reporter), CrashReportingStatus::Available);
    EXPECT_EQ(reporter.Start(), CrashReportingStatus::Available);
    reporter.Stop();
    EXPECT_FALSE(fs::exists(root / "cache"));

    // Now the folder exists and the check can try a real write in it, which must leave no file.
    fs::create_directories(folder);
    CrashReporter again(folder);
    EXPECT_EQ(CheckAndWait(again), CrashReportingStatus::Available);
    EXPECT_TRUE(FileNamesIn(folder).empty()) << "the write probe is left behind";
}

TEST_F(CrashReporterTest, CheckReportsAFolderThatCannotBeMade) {
    WriteFile(root / "plain-file", "not a folder");
    fs::create_directory(root / "real");
    fs::create_directory_symlink(root / "real", root / "link");
    // One name as long as the whole buffer. The buffer keeps a place for its terminator and holds
    // at most Capacity - 1 characters, so the path cannot fit whatever root is.
    const std::string tooLong(SignalSafeText::Capacity, 'd');
    struct Case {
        const char* what;
        fs::path folder;
    };
    const Case cases[] = {
        {"under a regular file", root / "plain-file" / "crashes"},
        {"a regular file itself", root / "plain-file"},
        {"no folder at all", fs::path()},
        {"a path too long for the signal handler", root / tooLong},
        // Reports go into a folder of this user's own, not through a link.
        {"a symbolic link to a folder", root / "link"},
    };
    // The failures are expected, so their messages are kept off standard error. Only non-fatal
    // expectations follow in the loop, so the line that switches it on again is reached.
    Log::SetStandardErrorEnabled(false);
    for (const Case& c : cases) {
        CrashReporter reporter(c.folder);
        EXPECT_EQ(CheckAndWait(reporter), CrashReportingStatus::ReportFolderUnavailable) << c.what;
        // Any status but Available will do here; the exact reason is tested through the check
        // above.
        EXPECT_NE(reporter.Start(), CrashReportingStatus::Available) << c.what;
        EXPECT_FALSE(reporter.IsStarted()) << c.what;
    }
    Log::SetStandardErrorEnabled(true);
}

TEST_F(CrashReporterTest, CheckReportsAFolderThatTakesNoFile) {
    if (geteuid() == 0)
        GTEST_SKIP() << "file permissions do not bind the superuser";
    const fs::path folder = root / "read-only";
    fs::create_directory(folder);
    // Read and execute without write: the folder can be listed and entered, but no file can be
    // made in it.
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
    CrashReporter reporter(folder);
    EXPECT_EQ(CheckAndWait(reporter), CrashReportingStatus::ReportFolderNotWritable);
    // Nor can the first report make its folders below it.
    CrashReporter below(folder / "wordstudy" / "crashes");
    // Neither folder of this path below the read-only one exists, so the nearest existing folder
    // decides. In the missing-folder test that one is writable and the status is Available.
    EXPECT_EQ(CheckAndWait(below), CrashReportingStatus::ReportFolderNotWritable);
}

TEST_F(CrashReporterTest, CheckRunsOnAnotherThreadAndReturnsBeforeItCompletes) {
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::promise<std::thread::id> callbackThread;
    std::future<std::thread::id> callbackThreadId = callbackThread.get_future();
    std::promise<bool> completion;
    std::future<bool> completed = completion.get_future();
    // Declared last so that its thread is joined before the promises go.
    CrashReporter reporter(root / "crashes");

    // The completion waits until the call has returned; a check that ran on
    // the calling thread would time out here instead of hanging the test.
    ASSERT_TRUE(reporter.CheckAndFixDependenciesAsync([&](CrashReportingStatus status) {
        // Set before the wait, so the test thread learns that the completion has begun while it is
        // still held back.
        callbackThread.set_value(std::this_thread::get_id());
        const bool wasReleased = released.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
        // Both conditions travel in one value: the call returned before the time ran out, and the
        // check found the folder usable.
        completion.set_value(wasReleased && status == CrashReportingStatus::Available);
    }));
    // get() blocks until the completion is running. From here until the release the check is
    // certainly unfinished, which the refused second check below relies on.
    EXPECT_NE(callbackThreadId.get(), std::this_thread::get_id());
    EXPECT_FALSE(reporter.CheckAndFixDependenciesAsync()) << "a second check started while one runs";
    // Has to come before completed.get(); otherwise the completion would wait its full ten seconds
    // and deliver false.
    release.set_value();
    EXPECT_TRUE(completed.get());
}

TEST_F(CrashReporterTest, WaitForResultWaitsForTheCheckUnderWayAndTakesItsResultOnce) {
    CrashReporter reporter(root / "crashes");
    EXPECT_FALSE(reporter.WaitForResult().has_value()) << "no check, nothing to wait for";
    ASSERT_TRUE(reporter.CheckAndFixDependenciesAsync());
    EXPECT_EQ(reporter.WaitForResult(), CrashReportingStatus::Available);
    EXPECT_FALSE(reporter.WaitForResult().has_value());
    // No retry loop is needed here, unlike in the next test: WaitForResult returns only when a new
    // check may start, while a completion runs a moment earlier.
    EXPECT_TRUE(reporter.CheckAndFixDependenciesAsync()) << "the finished check lets a new one start";
    EXPECT_EQ(reporter.WaitForResult(), CrashReportingStatus::Available);
}

TEST_F(CrashReporterTest, ResultIsTakenOnceAndAFinishedCheckCanRunAgain) {
    CrashReporter reporter(root / "crashes");
    EXPECT_FALSE(reporter.TryTakeResult().has_value());
    // The returned status is ignored on purpose; the same result is still stored and is taken on
    // the next line.
    CheckAndWait(reporter);
    EXPECT_EQ(reporter.TryTakeResult(), CrashReportingStatus::Available);
    EXPECT_FALSE(reporter.TryTakeResult().has_value());

    // The completion runs just before the check's thread ends, so the flag
    // that allows a new check may lag behind it for a moment.
    while (!reporter.CheckAndFixDependenciesAsync())
        std::this_thread::yield();
    std::optional<CrashReportingStatus> again;
    // This check was started without a completion, so its result is polled for. An empty optional
    // means that it is not there yet.
    while (!(again = reporter.TryTakeResult()))
        std::this_thread::yield();
    EXPECT_EQ(again, CrashReportingStatus::Available);
}

// The literals pin the text itself, so a name that was copied from another status or swapped with
// it fails here.
TEST(CrashReportingStatus, EveryStatusHasItsOwnName) {
    EXPECT_STREQ(CrashReportingStatusName(CrashReportingStatus::Available), "Available");
    EXPECT_STREQ(CrashReportingStatusName(CrashReportingStatus::ReportFolderUnavailable),
                 "ReportFolderUnavailable");
    EXPECT_STREQ(CrashReportingStatusName(CrashReportingStatus::ReportFolderNotWritable),
                 "ReportFolderNotWritable");
    EXPECT_STREQ(CrashReportingStatusName(CrashReportingStatus::SignalHandlerUnavailable),
                 "SignalHandlerUnavailable");
}

TEST(CrashReporterDefaultFolder, ComesFromTheCacheHomeElseTheHomeFolder) {
    struct Case {
        const char* xdgCacheHome;
        const char* home;
        fs::path expected;
    };
    // A null pointer stands for an unset variable. An empty or relative cache home is passed over
    // for the home folder, and with no absolute path in either the result is an empty path, which
    // the check reports as ReportFolderUnavailable.
    const Case cases[] = {
        {"/c", "/h", "/c/wordstudy/crashes"},
        {nullptr, "/h", "/h/.cache/wordstudy/crashes"},
        {"", "/h", "/h/.cache/wordstudy/crashes"},
        {"relative", "/h", "/h/.cache/wordstudy/crashes"},
        {nullptr, nullptr, fs::path()},
        {nullptr, "relative", fs::path()},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CrashReporter::DefaultFolderFor(c.xdgCacheHome, c.home), c.expected)
            << (c.xdgCacheHome ? c.xdgCacheHome : "(unset)") << " " << (c.home ? c.home : "(unset)");
    }
    // Compared with each other and not with a literal, since both depend on the environment of the
    // test run.
    EXPECT_EQ(CrashReporter::DefaultInstance().GetFolder(), CrashReporter::DefaultFolder());
    EXPECT_FALSE(CrashReporter::DefaultInstance().IsStarted());
}

// A headless run writes nothing into the home folder, and its folder is the
// same every run.
TEST(CrashReporterHeadlessFolder, ComesFromTheCacheHomeElseTheTemporaryFolder) {
    struct Case {
        const char* xdgCacheHome;
        fs::path expected;
    };
    // Without an absolute cache home the number is appended to a folder name under the temporary
    // folder: "/t" and 1000 give "/t/wordstudy-crashes-1000".
    const Case cases[] = {
        {"/c", "/c/wordstudy/crashes"},
        {nullptr, "/t/wordstudy-crashes-1000"},
        {"", "/t/wordstudy-crashes-1000"},
        {"relative", "/t/wordstudy-crashes-1000"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CrashReporter::HeadlessFolderFor(c.xdgCacheHome, "/t", 1000), c.expected)
            << (c.xdgCacheHome ? c.xdgCacheHome : "(unset)");
    EXPECT_EQ(CrashReporter::HeadlessInstance().GetFolder(), CrashReporter::HeadlessFolder());
    // Compares addresses, because the folders may be equal: with the cache home "/c" both rules
    // give "/c/wordstudy/crashes".
    EXPECT_NE(&CrashReporter::HeadlessInstance(), &CrashReporter::DefaultInstance());
}

TEST_F(CrashReporterTest, StartKeepsOnlyTheNewestReportsAndLeavesOtherFiles) {
    const fs::path folder = root / "crashes";
    fs::create_directory(folder);
    // Written out of order, so that the order of writing would pick other files than the names do:
    // the last two reports written are 2 and 3, but 4 and 5 have to stay. The zero-padded numbers
    // sort as text in numeric order.
    for (const char* name : {"crash-000000000005-000000000-1.txt", "crash-000000000001-000000000-1.txt",
                             "crash-000000000004-000000000-1.txt", "crash-000000000002-000000000-1.txt",
                             "crash-000000000003-000000000-1.txt", "notes.txt", "crash-log"})
        WriteFile(folder / name, "x");

    // Room is left for the report of this run: at most three files after a crash.
    CrashReporter reporter(folder, 3);
    // With a limit of three and one place kept free, two of the five reports stay and 1, 2 and 3
    // are deleted. "crash-log" shares the prefix but not the form of a report name and is left
    // alone.
    ASSERT_EQ(reporter.Start(), CrashReportingStatus::Available);
    reporter.Stop();
    EXPECT_EQ(FileNamesIn(folder),
              (std::vector<std::string>{"crash-000000000004-000000000-1.txt",
                                        "crash-000000000005-000000000-1.txt", "crash-log", "notes.txt"}));
}

TEST_F(CrashReporterTest, OnlyOneReporterIsStartedAtATime) {
    CrashReporter first(root / "first");
    CrashReporter second(root / "second");
    ASSERT_EQ(first.Start(), CrashReportingStatus::Available);
    // Signal handlers belong to the whole process, so a second reporter is refused while the first
    // one holds them. The refusal does not spoil the object: the same one starts once the first
    // has stopped.
    EXPECT_EQ(second.Start(), CrashReportingStatus::SignalHandlerUnavailable);
    first.Stop();
    EXPECT_EQ(second.Start(), CrashReportingStatus::Available);
    second.Stop();
}

TEST_F(CrashReporterTest, DebugLevelLogsTheStartAndTheDefaultLevelDoesNot) {
    std::vector<std::string> lines;
    // Copies each line into a string, because a string_view does not own its characters.
    const int sink = Log::AddSink([&lines](LogLevel, std::string_view line) { lines.emplace_back(line); });
    // Switches off standard error only; the sink still receives the lines.
    Log::SetStandardErrorEnabled(false);

    CrashReporter quiet(root / "quiet");
    EXPECT_EQ(quiet.GetLogLevel(), LogLevel::Warning);
    quiet.Start();
    quiet.Stop();
    // Checked before the second reporter starts, since both log into the same vector.
    EXPECT_TRUE(lines.empty());

    CrashReporter chatty(root / "chatty");
    chatty.SetLogLevel(LogLevel::Debug);
    chatty.Start();
    chatty.Stop();
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.front().find("started"), std::string::npos) << lines.front();

    Log::RemoveSink(sink);
    Log::SetStandardErrorEnabled(true);
}

// Fatal signals, each raised in a child process that runs a started reporter.

enum class Fault { RaiseSegv, Abort, StackOverflow, RaiseFpe, RaiseBus, RaiseIll };

// One row of the signal tests. The expected signal is kept apart from the fault because two
// faults, the raised one and the stack overflow, both end in SIGSEGV.
struct FatalCase {
    const char* name;
    Fault fault;
    int signal;
    const char* signalName;
};

// googletest finds this by argument-dependent lookup and prints the name where it would otherwise
// dump the bytes of the struct.
void PrintTo(const FatalCase& c, std::ostream* out) {
    *out << c.name;
}

// Stays zero. Being volatile, it keeps the compiler from concluding that the recursion below
// cannot end.
volatile int overflowGuard = 0;

// Uses up the stack: a level takes at least 1024 bytes, so a stack of 8 MiB is gone after at most
// 8192 levels. The volatile array keeps the frame from being optimised away.
int Recurse(int depth) {
    volatile char frame[1024];
    frame[0] = static_cast<char>(depth);
    if (overflowGuard < 0)
        return 0;
    // Reading the frame after the call returns keeps this from being a tail call, which could
    // become a loop that uses no stack.
    return Recurse(depth + 1) + frame[0];
}

[[noreturn]] void CrashWith(Fault fault) {
    switch (fault) {
    case Fault::RaiseSegv:
        raise(SIGSEGV);
        break;
    case Fault::Abort:
        std::abort();
    // The handler cannot run on the stack that has just been used up, so this case passes only if
    // it has another one to run on.
    case Fault::StackOverflow:
        Recurse(0);
        break;
    case Fault::RaiseFpe:
        raise(SIGFPE);
        break;
    case Fault::RaiseBus:
        raise(SIGBUS);
        break;
    case Fault::RaiseIll:
        raise(SIGILL);
        break;
    }
    // Reached only if the fault did not end the process. The exit code then fails the test, which
    // expects death by a signal.
    _exit(4);
}

std::string UtcNow() {
    // The same clock as the report: time() reads a coarser one that can lag behind it.
    timespec now = {};
    clock_gettime(CLOCK_REALTIME, &now);
    // Formatted by the same class that the crash code uses, to whole seconds, so the text can be
    // compared with the time in the report.
    SignalSafeText text;
    text.AppendUtcTime(static_cast<std::int64_t>(now.tv_sec));
    return text.Data();
}

class CrashReporterDeathTest : public CrashReporterTest, public testing::WithParamInterface<FatalCase> {};

TEST_P(CrashReporterDeathTest, FatalSignalWritesOneReportAndTheProcessStillDiesOfIt) {
    const FatalCase& c = GetParam();
    // Missing, with a folder above it: the report makes both.
    const fs::path folder = root / "cache" / "crashes";
    const std::string before = UtcNow();

    // The block runs in a child process, so the fatal signal leaves the test program alive. Exit
    // code 3 means that the reporter did not start and 4 that the fault did not kill;
    // KilledBySignal rejects both.
    EXPECT_EXIT(
        {
            CrashReporter reporter(folder);
            if (reporter.Start() != CrashReportingStatus::Available)
                _exit(3);
            CrashWith(c.fault);
        },
        testing::KilledBySignal(c.signal), "");

    const std::string after = UtcNow();
    const std::vector<std::string> names = FileNamesIn(folder);
    // Fatal, because names[0] is read below. A count of one also shows that nothing but the report
    // was left in the folder.
    ASSERT_EQ(names.size(), 1u);
    EXPECT_EQ(names[0].rfind("crash-", 0), 0u) << names[0];
    const std::string report = ReadFile(folder / names[0]);
    // The line break belongs to the searched text, so the line must end right after the number, as
    // in "signal: SIGSEGV (11)" on Linux.
    EXPECT_NE(report.find(std::string("signal: ") + c.signalName + " (" + std::to_string(c.signal) + ")\n"),
              std::string::npos)
        << report;

    const std::size_t timeAt = report.find("time: ");
    ASSERT_NE(timeAt, std::string::npos) << report;
    // Skips the six characters of "time: " and takes as many as a formatted time has, 20 for
    // "2026-12-23T04:26:40Z".
    const std::string time = report.substr(timeAt + 6, before.size());
    // Comparing as text is comparing in time, since the fields have a fixed width and run from the
    // year down to the second.
    EXPECT_LE(before, time);
    EXPECT_LE(time, after);

    const std::size_t backtraceAt = report.find("backtrace:\n");
    ASSERT_NE(backtraceAt, std::string::npos) << report;
    // Searches from the heading on, so an address earlier in the report does not count. Frame
    // names vary with the build and are not checked.
    EXPECT_NE(report.find("[0x", backtraceAt), std::string::npos) << "no frame in the backtrace:\n" << report;
}

INSTANTIATE_TEST_SUITE_P(Signals, CrashReporterDeathTest,
                         testing::Values(FatalCase{"RaisedSegv", Fault::RaiseSegv, SIGSEGV, "SIGSEGV"},
                                         FatalCase{"Abort", Fault::Abort, SIGABRT, "SIGABRT"},
                                         FatalCase{"StackOverflow", Fault::StackOverflow, SIGSEGV, "SIGSEGV"},
                                         FatalCase{"RaisedFpe", Fault::RaiseFpe, SIGFPE, "SIGFPE"},
                                         FatalCase{"RaisedBus", Fault::RaiseBus, SIGBUS, "SIGBUS"},
                                         FatalCase{"RaisedIll", Fault::RaiseIll, SIGILL, "SIGILL"}),
                         [](const testing::TestParamInfo<FatalCase>& param) { return param.param.name; });

} // namespace
} // namespace ws
