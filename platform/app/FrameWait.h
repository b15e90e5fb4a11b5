#pragma once

namespace ws {

class Engine;

// When the next frame is wanted, shared by the native window and the
// browser's frame loop so both go idle the same way.
namespace FrameWait {

// One frame's time is never more than this while frames run back to back,
// so a stall (the window being moved, a tab in the background) does not jump
// animations to their end. After an idle wait the clock takes the whole wait:
// what was due then is due now.
constexpr double MaxBusyFrameSeconds = 0.25;
// Nearer than this, the next due time is treated as due now: the next
// refresh gets there.
constexpr double FrameSlackSeconds = 0.004;

// Seconds until a frame is wanted: 0 for now (input that can change
// something came, `wanted`), the time left until the next routine, delayed
// call or tween is due, or a negative value when nothing is due until input
// comes. `sinceLastFrame` is the real time since the engine's clock was last
// advanced.
double SecondsUntilNextFrame(const Engine& engine, bool wanted, double sinceLastFrame);

// The time to give the engine's next frame: the real time since the last,
// held to MaxBusyFrameSeconds unless the loop idled in between; 0 for the
// first frame.
double FrameTime(double sinceLastFrame, bool idled, bool firstFrame);

} // namespace FrameWait

} // namespace ws
