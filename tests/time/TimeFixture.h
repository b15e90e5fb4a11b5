#pragma once

#include "platform/core/Engine.h"
#include "platform/time/Scheduler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ws::test {

// An engine with a scheduler, stepped by hand in frames of exactly 1/60 s.
class TimeTest : public ::testing::Test {
public:
    static constexpr double FrameTime = 1.0 / 60;

    TimeTest() { scheduler.Install(engine); }

    void Frames(int count) {
        for (int i = 0; i < count; ++i)
            engine.Frame(FrameTime);
    }
    int FrameNumber() const { return static_cast<int>(engine.GetClock().FrameCount()); }
    // "text@frame", for logs that must show when something happened.
    std::string At(const std::string& text) const { return text + "@" + std::to_string(FrameNumber()); }

    // Declared before the engine: the engine's last life steps may still log.
    std::vector<std::string> log;
    Engine engine;
    Scheduler scheduler;
};

// A component to own routines and delayed calls.
struct Owner : Component {};

} // namespace ws::test
