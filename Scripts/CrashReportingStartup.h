#pragma once

#include "platform/core/Component.h"

#include <string>

namespace ws {
class CrashReporter;
}

// Starts the crash-reporting service. Before the first frame of its screen it
// asks the service to check (and where it can, fix) what it needs, on a
// background thread; with a window it never waits for the answer but looks
// for it once a frame. A headless run waits for it in its first frame, so the
// run repeats exactly, and uses the headless report folder. When everything is available the service starts
// with debug logging; otherwise one error line names the status and the app runs on without it.
//
// The object should survive screen changes, so that an answer arriving after
// its screen was left is still picked up.
class CrashReportingStartup final : public ws::Component {
public:
    CrashReportingStartup() = default;
    // A reporter other than the app's default one, for tests (not owned).
    explicit CrashReportingStartup(ws::CrashReporter& service) : reporter(&service) {}

    bool IsWaitingForResult() const { return waiting; }

protected:
    void Awake() override;
    void Update() override;

private:
    ws::CrashReporter& Service() const;
    std::string FolderNote() const;

    ws::CrashReporter* reporter = nullptr;
    bool waiting = false;
};
