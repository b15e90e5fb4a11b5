/*
 * Works out how long a frame loop may wait and how much time its next frame then carries.
 */
#include "platform/app/FrameWait.h"

#include "platform/core/Engine.h"

#include <algorithm>
#include <optional>

namespace ws::FrameWait {

double SecondsUntilNextFrame(const Engine& engine, bool wanted, double sinceLastFrame) {
    if (wanted)
        return 0.0;
    const TimePhase* time = engine.GetTimePhase();
    if (!time || !time->HasPendingWork())
        return -1.0;
    const std::optional<double> due = time->NextDueTime();
    // Real time since the clock last advanced counts too: due at 5.0, clock at 4.9, 0.06 since
    // gives a wait of 0.04.
    const double now = engine.GetClock().Now() + sinceLastFrame;
    const double wait = due ? std::max(0.0, *due - now) : 0.0;
    return wait <= FrameSlackSeconds ? 0.0 : wait;
}

double FrameTime(double sinceLastFrame, bool idled, bool firstFrame) {
    if (firstFrame)
        return 0.0;
    return idled ? sinceLastFrame : std::min(sinceLastFrame, MaxBusyFrameSeconds);
}

} // namespace ws::FrameWait
