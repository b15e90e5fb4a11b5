#pragma once

#include <cstdint>

namespace ws {

// The engine's only source of time. The native loop feeds it real frame
// times, the headless driver exact 1/60 s steps.
class Clock {
public:
    double Now() const { return now; }
    double DeltaTime() const { return deltaTime; }
    std::uint64_t FrameCount() const { return frameCount; }

    void Advance(double dt) {
        deltaTime = dt < 0 ? 0 : dt;
        now += deltaTime;
        ++frameCount;
    }

private:
    double now = 0;
    double deltaTime = 0;
    std::uint64_t frameCount = 0;
};

} // namespace ws
