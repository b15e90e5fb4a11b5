#pragma once

namespace ws {

// What the crash-reporting dependency check found. Only `Available` lets the
// service start; every other status names the first thing that failed.
enum class CrashReportingStatus {
    Available,
    ReportFolderUnavailable,
    ReportFolderNotWritable,
    SignalHandlerUnavailable,
};

const char* CrashReportingStatusName(CrashReportingStatus status);

} // namespace ws
