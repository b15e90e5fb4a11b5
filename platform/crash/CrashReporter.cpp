#include "platform/crash/CrashReporter.h"

#include "platform/crash/SignalSafeText.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>
#include <execinfo.h>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace ws {
namespace {

constexpr int FatalSignals[] = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL};
constexpr std::size_t FatalSignalCount = sizeof(FatalSignals) / sizeof(FatalSignals[0]);

constexpr const char* ReportNameStart = "crash-";
constexpr const char* ReportNameEnd = ".txt";
// The handler appends "<12 digits>-<9 digits>-<pid>.txt" to the prefix.
constexpr std::size_t ReportNameRoom = 12 + 1 + 9 + 1 + 20 + 4 + 1;
constexpr int BacktraceDepth = 64;

// State the signal handler reads. It is written only while the handlers are
// not installed, so the handler never sees it change.
char reportPrefix[SignalSafeText::Capacity] = {};
std::size_t reportPrefixLength = 0;
// The report folder's path is the prefix's first this many bytes.
std::size_t reportFolderLength = 0;
struct sigaction previousActions[FatalSignalCount] = {};
stack_t previousStack = {};
bool alternateStackInstalled = false;
alignas(16) unsigned char alternateStack[64 * 1024];
std::atomic_flag handlingSignal = ATOMIC_FLAG_INIT;
const CrashReporter* installedReporter = nullptr;

const char* SignalName(int signal) {
    switch (signal) {
    case SIGSEGV:
        return "SIGSEGV";
    case SIGABRT:
        return "SIGABRT";
    case SIGBUS:
        return "SIGBUS";
    case SIGFPE:
        return "SIGFPE";
    case SIGILL:
        return "SIGILL";
    }
    return "signal";
}

void WriteAll(int fd, const char* data, std::size_t length) {
    while (length > 0) {
        const ssize_t written = write(fd, data, length);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return;
        data += written;
        length -= static_cast<std::size_t>(written);
    }
}

void RestoreDefaultHandlers() {
    struct sigaction defaultAction = {};
    defaultAction.sa_handler = SIG_DFL;
    sigemptyset(&defaultAction.sa_mask);
    for (const int signal : FatalSignals)
        sigaction(signal, &defaultAction, nullptr);
}

// Makes the report folder and the folders above it that are missing: the
// first report makes them, so a run that never crashes leaves the user's
// cache alone. True when it is then a folder of this user's own, not a link
// to elsewhere. Signal context: only async-signal-safe calls.
bool MakeReportFolder() {
    char path[SignalSafeText::Capacity];
    for (std::size_t end = 1; end <= reportFolderLength; ++end) {
        if (end < reportFolderLength && reportPrefix[end] != '/')
            continue;
        std::memcpy(path, reportPrefix, end);
        path[end] = '\0';
        mkdir(path, 0700);
    }
    struct stat status = {};
    return lstat(path, &status) == 0 && S_ISDIR(status.st_mode) && status.st_uid == geteuid();
}

// Runs in signal context: only async-signal-safe calls, no allocation. The
// unwinder behind backtrace() was loaded at start, so it does not allocate here.
extern "C" void HandleFatalSignal(int signal, siginfo_t*, void*) {
    const int savedErrno = errno;
    // A second thread failing at the same moment does not wait for the first
    // report: it dies of its signal at once.
    if (!handlingSignal.test_and_set()) {
        timespec now = {};
        clock_gettime(CLOCK_REALTIME, &now);

        SignalSafeText text;
        text.Append(reportPrefix, reportPrefixLength);
        text.AppendDecimal(static_cast<std::uint64_t>(now.tv_sec < 0 ? 0 : now.tv_sec), 12);
        text.Append("-");
        text.AppendDecimal(static_cast<std::uint64_t>(now.tv_nsec), 9);
        text.Append("-");
        text.AppendDecimal(static_cast<std::uint64_t>(getpid()));
        text.Append(ReportNameEnd);

        const int fd = text.Truncated() || !MakeReportFolder()
                           ? -1
                           : open(text.Data(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0) {
            text.Clear();
            text.Append("Word Study crash report\nsignal: ");
            text.Append(SignalName(signal));
            text.Append(" (");
            text.AppendSignedDecimal(signal);
            text.Append(")\ntime: ");
            text.AppendUtcTime(now.tv_sec);
            text.Append("\nbacktrace:\n");
            WriteAll(fd, text.Data(), text.Length());

            void* frames[BacktraceDepth];
            const int frameCount = backtrace(frames, BacktraceDepth);
            backtrace_symbols_fd(frames, frameCount, fd);
            close(fd);
        }
    }
    RestoreDefaultHandlers();
    errno = savedErrno;
    // The signal stays blocked until the handler returns; then the default
    // action ends the process with it, so the exit status is the same as
    // without the service.
    raise(signal);
}

std::string ReportPrefixFor(const std::filesystem::path& folder) {
    return (folder / ReportNameStart).string();
}

bool ReportPathFits(const std::filesystem::path& folder) {
    return !folder.empty() && ReportPrefixFor(folder).size() + ReportNameRoom <= SignalSafeText::Capacity;
}

bool IsReportName(const std::string& name) {
    const std::size_t start = std::strlen(ReportNameStart);
    const std::size_t end = std::strlen(ReportNameEnd);
    return name.size() > start + end && name.compare(0, start, ReportNameStart) == 0 &&
           name.compare(name.size() - end, end, ReportNameEnd) == 0;
}

enum class FolderState { Ours, Missing, Unusable };

FolderState ReportFolderState(const std::filesystem::path& folder) {
    struct stat status = {};
    if (lstat(folder.c_str(), &status) != 0)
        return errno == ENOENT ? FolderState::Missing : FolderState::Unusable;
    // A folder someone else made in our place (in a shared temporary folder,
    // say) or a link to elsewhere is not ours to write reports into.
    return S_ISDIR(status.st_mode) && status.st_uid == geteuid() ? FolderState::Ours : FolderState::Unusable;
}

// The folder nearest above a missing report folder that exists: the first
// report makes the rest below it.
std::filesystem::path NearestExistingFolder(const std::filesystem::path& folder) {
    std::filesystem::path above = folder.parent_path();
    struct stat status = {};
    while (!above.empty() && lstat(above.c_str(), &status) != 0 && errno == ENOENT &&
           above != above.parent_path())
        above = above.parent_path();
    return above;
}

bool FolderTakesAFile(const std::filesystem::path& folder) {
    static std::atomic<unsigned> probeCounter = 0;
    const std::string probe = (folder / ".write-probe-").string() + std::to_string(getpid()) + "-" +
                              std::to_string(probeCounter.fetch_add(1));
    const int fd = open(probe.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    const char byte = '\n';
    const bool wrote = write(fd, &byte, 1) == 1;
    const bool closed = close(fd) == 0;
    unlink(probe.c_str());
    return wrote && closed;
}

bool SignalHandlersInstallable() {
    for (const int signal : FatalSignals) {
        struct sigaction current = {};
        if (sigaction(signal, nullptr, &current) != 0)
            return false;
    }
    return true;
}

CrashReportingStatus CheckDependencies(const std::filesystem::path& folder) {
    if (!ReportPathFits(folder) || !folder.is_absolute())
        return CrashReportingStatus::ReportFolderUnavailable;
    switch (ReportFolderState(folder)) {
    case FolderState::Unusable:
        return CrashReportingStatus::ReportFolderUnavailable;
    case FolderState::Ours:
        if (!FolderTakesAFile(folder))
            return CrashReportingStatus::ReportFolderNotWritable;
        break;
    case FolderState::Missing: {
        // Made by the first report, below a folder that must take it.
        const std::filesystem::path above = NearestExistingFolder(folder);
        struct stat status = {};
        if (above.empty() || stat(above.c_str(), &status) != 0 || !S_ISDIR(status.st_mode))
            return CrashReportingStatus::ReportFolderUnavailable;
        if (access(above.c_str(), W_OK | X_OK) != 0)
            return CrashReportingStatus::ReportFolderNotWritable;
        break;
    }
    }
    if (!SignalHandlersInstallable())
        return CrashReportingStatus::SignalHandlerUnavailable;
    return CrashReportingStatus::Available;
}

} // namespace

CrashReporter::CrashReporter(std::filesystem::path folder_, int maxReports_)
    : folder(std::move(folder_)), maxReports(std::max(1, maxReports_)) {
}

CrashReporter::~CrashReporter() {
    if (checkThread.joinable())
        checkThread.join();
    // Quietly: the app's reporters end with the process, after its last line.
    Uninstall(false);
}

CrashReporter& CrashReporter::DefaultInstance() {
    static CrashReporter instance;
    return instance;
}

CrashReporter& CrashReporter::HeadlessInstance() {
    static CrashReporter instance(HeadlessFolder());
    return instance;
}

std::filesystem::path CrashReporter::HeadlessFolder() {
    std::error_code error;
    const std::filesystem::path temporary = std::filesystem::temp_directory_path(error);
    return HeadlessFolderFor(std::getenv("XDG_CACHE_HOME"), error ? "/tmp" : temporary, geteuid());
}

std::filesystem::path CrashReporter::HeadlessFolderFor(const char* xdgCacheHome,
                                                       const std::filesystem::path& temporaryFolder,
                                                       unsigned userId) {
    if (xdgCacheHome != nullptr && xdgCacheHome[0] == '/')
        return DefaultFolderFor(xdgCacheHome, nullptr);
    // One folder per user, the same every run, so a run's trace repeats.
    return temporaryFolder / ("wordstudy-crashes-" + std::to_string(userId));
}

std::filesystem::path CrashReporter::DefaultFolder() {
    return DefaultFolderFor(std::getenv("XDG_CACHE_HOME"), std::getenv("HOME"));
}

std::filesystem::path CrashReporter::DefaultFolderFor(const char* xdgCacheHome, const char* home) {
    // A relative cache folder would depend on the working directory, so it is
    // ignored as the base directory rules ask.
    if (xdgCacheHome != nullptr && xdgCacheHome[0] == '/')
        return std::filesystem::path(xdgCacheHome) / "wordstudy" / "crashes";
    if (home != nullptr && home[0] == '/')
        return std::filesystem::path(home) / ".cache" / "wordstudy" / "crashes";
    return {};
}

bool CrashReporter::CheckAndFixDependenciesAsync(CheckCallback onComplete) {
    if (checkRunning.load())
        return false;
    // A finished check's thread has at most its last instructions left.
    if (checkThread.joinable())
        checkThread.join();
    checkRunning = true;
    checkThread = std::thread([this, checkedFolder = folder, callback = std::move(onComplete)] {
        const CrashReportingStatus status = CheckDependencies(checkedFolder);
        {
            const std::lock_guard lock(resultMutex);
            result = status;
        }
        if (callback)
            callback(status);
        checkRunning = false;
    });
    return true;
}

std::optional<CrashReportingStatus> CrashReporter::TryTakeResult() {
    const std::lock_guard lock(resultMutex);
    return std::exchange(result, std::nullopt);
}

std::optional<CrashReportingStatus> CrashReporter::WaitForResult() {
    // The check's thread stores its result before it ends.
    if (checkThread.joinable())
        checkThread.join();
    return TryTakeResult();
}

CrashReportingStatus CrashReporter::Start() {
    if (started)
        return CrashReportingStatus::Available;
    if (installedReporter != nullptr) {
        WriteLog(LogLevel::Warning, "crash reporting: another reporter is already started");
        return CrashReportingStatus::SignalHandlerUnavailable;
    }
    const FolderState state =
        ReportPathFits(folder) && folder.is_absolute() ? ReportFolderState(folder) : FolderState::Unusable;
    if (state == FolderState::Unusable) {
        WriteLog(LogLevel::Warning, "crash reporting: no report folder at " + folder.string());
        return CrashReportingStatus::ReportFolderUnavailable;
    }
    if (state == FolderState::Ours)
        PruneReports(maxReports - 1);

    // The first backtrace() loads the unwinder, which allocates; that must
    // not happen inside the handler.
    void* frames[2];
    backtrace(frames, 2);

    const std::string prefix = ReportPrefixFor(folder);
    std::memcpy(reportPrefix, prefix.data(), prefix.size());
    reportPrefix[prefix.size()] = '\0';
    reportPrefixLength = prefix.size();
    reportFolderLength = folder.string().size();
    handlingSignal.clear();

    stack_t stack = {};
    stack.ss_sp = alternateStack;
    stack.ss_size = sizeof(alternateStack);
    stack.ss_flags = 0;
    alternateStackInstalled = sigaltstack(&stack, &previousStack) == 0;

    struct sigaction action = {};
    action.sa_sigaction = HandleFatalSignal;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (const int signal : FatalSignals)
        sigaddset(&action.sa_mask, signal);
    for (std::size_t i = 0; i < FatalSignalCount; ++i) {
        if (sigaction(FatalSignals[i], &action, &previousActions[i]) != 0) {
            for (std::size_t j = 0; j < i; ++j)
                sigaction(FatalSignals[j], &previousActions[j], nullptr);
            if (alternateStackInstalled)
                sigaltstack(&previousStack, nullptr);
            alternateStackInstalled = false;
            WriteLog(LogLevel::Warning, "crash reporting: the fatal-signal handler could not be installed");
            return CrashReportingStatus::SignalHandlerUnavailable;
        }
    }
    installedReporter = this;
    started = true;
    WriteLog(LogLevel::Debug, "crash reporting: started, reports go to " + folder.string());
    return CrashReportingStatus::Available;
}

void CrashReporter::Stop() {
    Uninstall(true);
}

void CrashReporter::Uninstall(bool logIt) {
    if (!started)
        return;
    for (std::size_t i = 0; i < FatalSignalCount; ++i)
        sigaction(FatalSignals[i], &previousActions[i], nullptr);
    if (alternateStackInstalled)
        sigaltstack(&previousStack, nullptr);
    alternateStackInstalled = false;
    installedReporter = nullptr;
    started = false;
    if (logIt)
        WriteLog(LogLevel::Debug, "crash reporting: stopped");
}

void CrashReporter::PruneReports(int keep) const {
    std::vector<std::filesystem::path> reports;
    std::error_code error;
    for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error)) {
        if (entry->is_regular_file(error) && IsReportName(entry->path().filename().string()))
            reports.push_back(entry->path());
    }
    if (static_cast<int>(reports.size()) <= keep)
        return;
    // Report names start with the time, zero-padded, so name order is age order.
    std::sort(reports.begin(), reports.end());
    const std::size_t removeCount = reports.size() - static_cast<std::size_t>(keep);
    std::size_t removed = 0;
    for (std::size_t i = 0; i < removeCount; ++i) {
        if (std::filesystem::remove(reports[i], error))
            ++removed;
    }
    if (removed < removeCount)
        WriteLog(LogLevel::Warning, "crash reporting: could not remove old reports in " + folder.string());
    WriteLog(LogLevel::Debug, "crash reporting: removed " + std::to_string(removed) + " old reports");
}

void CrashReporter::WriteLog(LogLevel level, std::string_view line) const {
    if (level >= logLevel)
        Log::Write(level, line);
}

} // namespace ws
