#pragma once

#include "platform/core/Log.h"
#include "platform/crash/CrashReportingStatus.h"

#include <atomic>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string_view>
#include <thread>

namespace ws {

// The crash-reporting service. Once started, a fatal signal (SIGSEGV, SIGABRT,
// SIGBUS, SIGFPE, SIGILL) writes a short report (the signal, the time and a
// backtrace) to a new file in the report folder (made then, with any folder
// above it that is missing, so a run that never crashes adds no folder to the
// user's cache), and the process then dies of
// that signal as it would have without the service. Reports hold no user data
// and are never sent anywhere.
//
// Start-up checks the service's dependencies on a background thread with
// CheckAndFixDependenciesAsync(); the main thread picks the status up with
// TryTakeResult() (it never waits) and starts the service when it reads
// `Available`. Everything but the check itself runs on the main thread.
class CrashReporter {
public:
    static constexpr int DefaultMaxReports = 10;

    // Called on the check's background thread. It may only hand the status on
    // (store it, or queue it for the main thread): it must not touch
    // application state, the debug log or the reporter.
    using CheckCallback = std::function<void(CrashReportingStatus)>;

    // `maxReports` is the most report files kept in the folder; older ones are
    // removed when the service starts.
    explicit CrashReporter(std::filesystem::path folder = DefaultFolder(),
                           int maxReports = DefaultMaxReports);
    ~CrashReporter();
    CrashReporter(const CrashReporter&) = delete;
    CrashReporter& operator=(const CrashReporter&) = delete;

    // The application's reporter, on the default folder. Not started until
    // Start() is called.
    static CrashReporter& DefaultInstance();

    // $XDG_CACHE_HOME/wordstudy/crashes, else ~/.cache/wordstudy/crashes; empty
    // when neither variable gives an absolute path (the check then fails).
    static std::filesystem::path DefaultFolder();
    static std::filesystem::path DefaultFolderFor(const char* xdgCacheHome, const char* home);

    // The reporter of headless runs, on the headless folder: a scripted run
    // writes nothing into the user's home.
    static CrashReporter& HeadlessInstance();
    // $XDG_CACHE_HOME/wordstudy/crashes when that is set (absolute), else
    // wordstudy-crashes-<user id> in the system's temporary folder.
    static std::filesystem::path HeadlessFolder();
    static std::filesystem::path HeadlessFolderFor(const char* xdgCacheHome,
                                                   const std::filesystem::path& temporaryFolder,
                                                   unsigned userId);

    // Begins the check on a background thread and returns at once: the report
    // folder, where it exists, must be a folder of this user's own (not a
    // symbolic link) and must take a file; where it does not, the nearest
    // folder above it must take the folders the first report makes. The
    // fatal-signal handlers must be installable. Returns false, and starts nothing, while an
    // earlier check is still running.
    bool CheckAndFixDependenciesAsync(CheckCallback onComplete = {});

    // The status of the last finished check, once; empty until it finishes.
    std::optional<CrashReportingStatus> TryTakeResult();
    // The same, but waits for a check under way to finish first. For runs
    // that must repeat exactly (headless); a window never waits.
    std::optional<CrashReportingStatus> WaitForResult();

    // Installs the fatal-signal handlers (process-wide: one reporter at a time)
    // with an alternate signal stack for the calling thread, so that a stack
    // overflow on that thread is reported too.
    CrashReportingStatus Start();
    void Stop();
    bool IsStarted() const { return started; }

    // Lines of the service below this level are not written to the debug log.
    void SetLogLevel(LogLevel level) { logLevel = level; }
    LogLevel GetLogLevel() const { return logLevel; }

    const std::filesystem::path& GetFolder() const { return folder; }
    int GetMaxReports() const { return maxReports; }

private:
    // Puts the handlers back as they were before Start; says so in the log
    // when asked (not at destruction: the process may be ending).
    void Uninstall(bool logIt);
    void PruneReports(int keep) const;
    void WriteLog(LogLevel level, std::string_view line) const;

    std::filesystem::path folder;
    int maxReports = DefaultMaxReports;
    LogLevel logLevel = LogLevel::Warning;
    bool started = false;

    std::mutex resultMutex;
    std::optional<CrashReportingStatus> result;
    std::atomic<bool> checkRunning = false;
    std::thread checkThread;
};

} // namespace ws
