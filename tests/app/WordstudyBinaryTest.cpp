#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

// Runs the real wordstudy binary, as end-to-end scenarios and demos do.
namespace {

namespace fs = std::filesystem;

class WordstudyBinaryTest : public testing::Test {
protected:
    WordstudyBinaryTest() {
        folder =
            fs::temp_directory_path() /
            ("wordstudy-binary-test-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(folder);
    }
    ~WordstudyBinaryTest() override { fs::remove_all(folder); }

    // Runs wordstudy with `arguments` (the script written first) and returns its exit status.
    int Run(const std::string& script, const std::string& arguments) {
        std::ofstream(folder / "script.txt") << script;
        const std::string command = std::string("\"") + WS_WORDSTUDY_BINARY + "\" " + arguments + " >\"" +
                                    (folder / "stdout.txt").string() + "\" 2>\"" +
                                    (folder / "stderr.txt").string() + "\"";
        const int raw = std::system(command.c_str());
        return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    }
    std::string Read(const char* name) const {
        std::ifstream in(folder / name);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    std::string Script() const { return "--script \"" + (folder / "script.txt").string() + "\""; }
    std::string TraceFile() const { return "--trace \"" + (folder / "trace.txt").string() + "\""; }

    fs::path folder;
};

TEST_F(WordstudyBinaryTest, ScriptThatRunsToTheEndExitsZeroWithTheTraceOnStandardOutput) {
    ASSERT_EQ(Run("wait 0.5\ndump scene\n", "--headless --seed 1 " + Script()), 0) << Read("stderr.txt");
    const std::string trace = Read("stdout.txt");
    EXPECT_NE(trace.find("0.000 scene 0\n"), std::string::npos) << trace;
    EXPECT_NE(trace.find("\n0.500 dump [{\"name\":"), std::string::npos) << trace;
}

TEST_F(WordstudyBinaryTest, FailingCommandExitsTwoAndTheTraceFileEndsWithTheError) {
    ASSERT_EQ(
        Run("frames 3\ntap NoSuchObjectAnywhere\nwait 1\n", "--headless " + Script() + " " + TraceFile()), 2);
    const std::string trace = Read("trace.txt");
    const std::string last = "0.050 error line 2: no shown object matches \"NoSuchObjectAnywhere\"\n";
    ASSERT_GE(trace.size(), last.size());
    EXPECT_EQ(trace.substr(trace.size() - last.size()), last) << trace;
    EXPECT_EQ(Read("stdout.txt"), "");
}

TEST_F(WordstudyBinaryTest, BadArgumentsExitOneWithUsageOnStandardError) {
    EXPECT_EQ(Run("", "--headless --size big " + Script()), 1);
    EXPECT_NE(Read("stderr.txt").find("usage: wordstudy"), std::string::npos);
    EXPECT_EQ(Run("", "--headless --script \"" + (folder / "missing.txt").string() + "\""), 1);
    EXPECT_NE(Read("stderr.txt").find("cannot read the script"), std::string::npos);
}

} // namespace
