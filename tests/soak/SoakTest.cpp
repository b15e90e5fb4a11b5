// A soak of the whole app: random touches on every screen, the invariants
// checked after each. WS_SOAK_EVENTS and WS_SOAK_SEED choose the number of
// pointer events and the seed (a failure prints its seed, so it replays),
// WS_SOAK_SIZE the screen.

#include "AppSoak.h"

#include "tests/support/TemporaryCacheHome.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

constexpr long ShortRunEvents = 20000;
constexpr std::uint64_t ShortRunSeed = 20261224;

std::uint64_t FromEnvironment(const char* name, std::uint64_t fallback) {
    const char* text = std::getenv(name);
    if (!text || !*text)
        return fallback;
    char* end = nullptr;
    const unsigned long long value = std::strtoull(text, &end, 10);
    if (*end != '\0') {
        ADD_FAILURE() << name << " must be a whole number, not \"" << text << "\"";
        return fallback;
    }
    return value;
}

class Soak : public ::testing::Test {
protected:
    // The crash-reporting service keeps its reports in a folder of this
    // test program's own, removed after its tests.
    static void SetUpTestSuite() { cacheHome = std::make_unique<test::TemporaryCacheHome>("ws-soak-cache"); }
    static void TearDownTestSuite() { cacheHome.reset(); }
    static inline std::unique_ptr<test::TemporaryCacheHome> cacheHome;
};

TEST_F(Soak, RandomTouchesOnEveryScreenBreakNoInvariant) {
    const long events = static_cast<long>(FromEnvironment("WS_SOAK_EVENTS", ShortRunEvents));
    const std::uint64_t seed = FromEnvironment("WS_SOAK_SEED", ShortRunSeed);
    const auto began = std::chrono::steady_clock::now();
    // WS_SOAK_SIZE=WxH plays on another screen, 1334x750 for a phone's 16:9.
    int width = 2048;
    int height = 1536;
    if (const char* size = std::getenv("WS_SOAK_SIZE"); size && *size)
        if (std::sscanf(size, "%dx%d", &width, &height) != 2 || width <= 0 || height <= 0)
            FAIL() << "WS_SOAK_SIZE must read WxH, not \"" << size << "\"";
    soak::AppSoak run(seed, width, height);
    const bool passed = run.Run(events);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    const soak::SoakFigures& figures = run.Figures();
    std::printf("soak seed %llu: %.1f s\n%s\n", static_cast<unsigned long long>(seed), seconds,
                figures.Summary().c_str());
    ASSERT_TRUE(passed) << run.Failure();

    // The touches reached every screen, dragged and dropped.
    for (int screen = 0; screen < 8; ++screen)
        EXPECT_GT(figures.screensOpened.count(screen), 0u) << "screen " << screen << " never opened";
    EXPECT_GT(figures.drags, events / 100);
    EXPECT_GT(figures.drops, events / 200);
    EXPECT_GT(figures.checksAtRest, 0);
}

} // namespace
