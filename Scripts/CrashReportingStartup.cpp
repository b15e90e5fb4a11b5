#include "Scripts/CrashReportingStartup.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/crash/CrashReporter.h"

#include <string>

namespace {

bool Headless() {
    const ws::Engine* engine = ws::Engine::CurrentOrNull();
    return engine && engine->IsHeadless();
}

} // namespace

ws::CrashReporter& CrashReportingStartup::Service() const {
    if (reporter)
        return *reporter;
    return Headless() ? ws::CrashReporter::HeadlessInstance() : ws::CrashReporter::DefaultInstance();
}

// Where the reports were to go, so that whoever reads the line can look there.
std::string CrashReportingStartup::FolderNote() const {
    const std::filesystem::path& folder = Service().GetFolder();
    return " (report folder " +
           (folder.empty() ? std::string("unknown: no cache or home folder is set") : folder.string()) + ")";
}

void CrashReportingStartup::Awake() {
    // A check still running from an earlier start-up object delivers its
    // result all the same, so this one waits for it either way.
    Service().CheckAndFixDependenciesAsync();
    waiting = true;
}

void CrashReportingStartup::Update() {
    if (!waiting)
        return;
    // A headless run takes the answer in its first frame, however long the
    // check takes, so the run repeats exactly; a window never waits for it.
    const std::optional<ws::CrashReportingStatus> status =
        Headless() ? Service().WaitForResult() : Service().TryTakeResult();
    if (!status)
        return;
    waiting = false;
    if (*status == ws::CrashReportingStatus::Available) {
        ws::CrashReporter& service = Service();
        service.SetLogLevel(ws::LogLevel::Debug);
        const ws::CrashReportingStatus outcome = service.Start();
        if (outcome != ws::CrashReportingStatus::Available)
            ws::Log::Error(std::string("the crash-reporting service could not start: ") +
                           ws::CrashReportingStatusName(outcome) + FolderNote());
        return;
    }
    ws::Log::Error(std::string("not all dependencies of the crash-reporting service could be resolved: ") +
                   ws::CrashReportingStatusName(*status) + FolderNote());
}
