/*
 * Maps each status to its enumerator's spelling, as a string literal the caller must not free.
 */
#include "platform/crash/CrashReportingStatus.h"

namespace ws {

const char* CrashReportingStatusName(CrashReportingStatus status) {
    switch (status) {
    case CrashReportingStatus::Available:
        return "Available";
    case CrashReportingStatus::ReportFolderUnavailable:
        return "ReportFolderUnavailable";
    case CrashReportingStatus::ReportFolderNotWritable:
        return "ReportFolderNotWritable";
    case CrashReportingStatus::SignalHandlerUnavailable:
        return "SignalHandlerUnavailable";
    }
    // Reached only by a value outside the enumerators; having no default lets compilers warn about
    // an unhandled one.
    return "Unknown";
}

} // namespace ws
