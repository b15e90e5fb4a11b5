#include "Scripts/CrashReportingStartup.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/crash/CrashReporter.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

class CrashReportingStartupTest : public ::testing::Test {
protected:
    void SetUp() override {
        ws::Log::SetStandardErrorEnabled(false);
        sink = ws::Log::AddSink([this](ws::LogLevel level, std::string_view line) {
            if (level == ws::LogLevel::Error)
                errors.emplace_back(line);
        });
        folder = std::filesystem::temp_directory_path() /
                 ("ws-crash-startup-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                  "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }
    void TearDown() override {
        ws::Log::RemoveSink(sink);
        ws::Log::SetStandardErrorEnabled(true);
        std::filesystem::remove_all(folder);
    }

    // Builds a screen holding the start-up object; its check begins there.
    CrashReportingStartup* Build(ws::CrashReporter& reporter) {
        engine.GetScene().BeginBuild();
        auto* startup =
            ws::Object::Create("CrashReportingStartup")->AddComponent<CrashReportingStartup>(reporter);
        engine.GetScene().EndBuild();
        return startup;
    }

    // Runs frames until the start-up has read the check's answer. The check
    // runs on a real background thread, so this polls it, frame by frame.
    void RunUntilAnswered(const CrashReportingStartup& startup) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (startup.IsWaitingForResult() && std::chrono::steady_clock::now() < deadline) {
            engine.Frame(1.0 / 60);
            std::this_thread::yield();
        }
        ASSERT_FALSE(startup.IsWaitingForResult()) << "the dependency check never answered";
    }

    ws::Engine engine;
    std::filesystem::path folder;
    std::vector<std::string> errors;
    int sink = 0;
};

TEST_F(CrashReportingStartupTest, UnavailableServiceLogsOneErrorLineNamingTheStatusAndStartsNothing) {
    // A report folder below a plain file can never be made.
    const std::filesystem::path blocker = folder / "not-a-folder";
    std::ofstream(blocker) << "x";
    ws::CrashReporter reporter(blocker / "crashes");
    CrashReportingStartup* startup = Build(reporter);
    // The check is under way before the first frame, and nothing waited for it.
    EXPECT_TRUE(startup->IsWaitingForResult());

    RunUntilAnswered(*startup);
    for (int i = 0; i < 10; ++i)
        engine.Frame(1.0 / 60);

    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0],
              std::string("not all dependencies of the crash-reporting service could be resolved: ") +
                  ws::CrashReportingStatusName(ws::CrashReportingStatus::ReportFolderUnavailable) +
                  " (report folder " + (blocker / "crashes").string() + ")");
    EXPECT_FALSE(reporter.IsStarted());
}

// A headless run repeats exactly: the answer is taken in the first frame,
// however fast the check's thread happens to be.
TEST_F(CrashReportingStartupTest, HeadlessRunTakesTheAnswerInTheFirstFrame) {
    engine.SetHeadless(true);
    ws::CrashReporter reporter(folder / "crashes");
    CrashReportingStartup* startup = Build(reporter);
    engine.Frame(0);
    EXPECT_FALSE(startup->IsWaitingForResult());
    EXPECT_TRUE(reporter.IsStarted());
    reporter.Stop();
}

TEST_F(CrashReportingStartupTest, AvailableServiceStartsWithDebugLogging) {
    ws::CrashReporter reporter(folder / "crashes");
    CrashReportingStartup* startup = Build(reporter);
    RunUntilAnswered(*startup);

    EXPECT_TRUE(errors.empty());
    EXPECT_TRUE(reporter.IsStarted());
    EXPECT_EQ(reporter.GetLogLevel(), ws::LogLevel::Debug);
    reporter.Stop();
}

} // namespace
