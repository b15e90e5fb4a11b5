#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <set>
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

    // Runs wordstudy with `arguments` (the script written first) and returns
    // its exit status; `shell` runs before it in the same shell.
    int Run(const std::string& script, const std::string& arguments, const std::string& shell = "") {
        std::ofstream(folder / "script.txt") << script;
        const std::string command = shell + " \"" + WS_WORDSTUDY_BINARY + "\" " + arguments + " >\"" +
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

// A window start that reaches no display says why, and only in our words:
// with none named the Wayland library is not asked (it would complain of
// XDG_RUNTIME_DIR first); a named one that cannot be opened is named with
// SDL's reason, after a second try.
TEST_F(WordstudyBinaryTest, WindowThatReachesNoDisplayIsRefusedWithAMessageThatSaysWhy) {
    // A socket's path must fit in 108 bytes: the runtime folder's is short.
    std::string pattern = (fs::temp_directory_path() / "ws-run-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const fs::path runtime = pattern;
    const struct {
        const char* name;
        std::string environment;
        std::string message;
    } cases[] = {
        {"no display", "unset XDG_RUNTIME_DIR;",
         "wordstudy: no display found to show the window on (SDL could only offer its \"offscreen\" video "
         "driver): is DISPLAY or WAYLAND_DISPLAY set?"},
        {"an X display without a server", "DISPLAY=:4093",
         "wordstudy: the X display \":4093\" could not be opened (tried twice): x11 not available\n"},
        {"a Wayland display without a server",
         "XDG_RUNTIME_DIR=\"" + runtime.string() + "\" WAYLAND_DISPLAY=ws-no-such-display",
         "wordstudy: the Wayland display \"ws-no-such-display\" could not be opened (tried twice): wayland "
         "not available\n"},
    };
    // SDL's start keeps a D-Bus connection whose buffers the leak checker of
    // sanitizer builds would report at exit as ours.
    const std::string sanitizer = "ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0\"";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Run("", "--windowed",
                      "unset DISPLAY WAYLAND_DISPLAY SDL_VIDEODRIVER; " + c.environment + " " + sanitizer +
                          " SDL_AUDIODRIVER=dummy HOME=\"" + folder.string() + "\" timeout 60"),
                  1);
        const std::string said = Read("stderr.txt");
        EXPECT_EQ(said.rfind("wordstudy: ", 0), 0u) << said;
        EXPECT_NE(said.find(c.message), std::string::npos) << said;
        EXPECT_EQ(said.find("XDG_RUNTIME_DIR"), std::string::npos) << said;
    }
    fs::remove_all(runtime);
}

// What scenario tests and bug reports rely on: the same script, seed and size
// give the same trace, byte for byte, however fast the machine's background
// work is. A clean headless run also prints nothing on standard error and
// writes nothing into the home folder: its crash reports would go to the
// temporary folder, or below XDG_CACHE_HOME when that is set, in a folder
// that only the first report makes.
TEST_F(WordstudyBinaryTest, SameScriptAndSeedRepeatTheTraceAndTheHomeFolderIsLeftAlone) {
    const fs::path home = folder / "home";
    const fs::path temporary = folder / "tmp";
    fs::create_directories(home);
    fs::create_directories(temporary);
    const std::string environment = "HOME=\"" + home.string() + "\" TMPDIR=\"" + temporary.string() + "\"";
    const std::string script = "wait 0.5\ntap WordBuildingButton\nwait 0.5\ntap LevelButton1\nwait 2\n"
                               "dump scene\ndump model\n";
    const std::string arguments = "--headless --seed 7 --size 1334x750 " + Script();

    std::string first;
    for (int run = 0; run < 2; ++run) {
        ASSERT_EQ(Run(script, arguments, "unset XDG_CACHE_HOME; " + environment), 0) << Read("stderr.txt");
        EXPECT_EQ(Read("stderr.txt"), "");
        if (run == 0)
            first = Read("stdout.txt");
        else
            EXPECT_EQ(Read("stdout.txt"), first);
    }
    const fs::path reports = temporary / ("wordstudy-crashes-" + std::to_string(::geteuid()));
    EXPECT_NE(first.find("\n0.000 log crash reporting: started, reports go to " + reports.string() + "\n"),
              std::string::npos)
        << first;
    EXPECT_NE(first.find(" dump {\"screen\":"), std::string::npos) << first;
    EXPECT_FALSE(fs::exists(reports));
    EXPECT_TRUE(fs::is_empty(home));

    const fs::path cache = folder / "cache";
    ASSERT_EQ(Run("wait 0.1\n", arguments, "XDG_CACHE_HOME=\"" + cache.string() + "\" " + environment), 0);
    EXPECT_NE(Read("stdout.txt").find("reports go to " + (cache / "wordstudy" / "crashes").string() + "\n"),
              std::string::npos)
        << Read("stdout.txt");
    EXPECT_FALSE(fs::exists(cache));
    EXPECT_TRUE(fs::is_empty(home));
}

// Every name below `folder` with its kind and contents, to show that a run
// changed nothing it was not asked to write.
std::set<std::string> Listing(const fs::path& folder) {
    std::set<std::string> entries;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
        std::string line = fs::relative(entry.path(), folder).string() + " " +
                           std::to_string(static_cast<int>(entry.symlink_status().type()));
        if (entry.is_regular_file() && !entry.is_symlink()) {
            std::ifstream in(entry.path(), std::ios::binary);
            std::stringstream text;
            text << in.rdbuf();
            line += " " + text.str().substr(0, 64);
        }
        entries.insert(line);
    }
    return entries;
}

// The driver's reading of its script and writing of its trace and
// screenshots, with what each fault reports. `{F}` in a case stands for its
// own folder, which holds only what `prepare` made there.
TEST_F(WordstudyBinaryTest, DriverInputAndOutputFaultsExitNonZeroWithAMessageAndDestroyNothing) {
    struct Case {
        const char* name;
        // Makes the case's files; false (with why) when the case cannot be
        // made on this machine.
        std::function<bool(const fs::path&, std::string& why)> prepare;
        std::string script;
        std::string arguments;
        std::string shell;
        int status;
        // Found in the trace (standard output) or on standard error.
        std::string message;
        // Names the run itself may add below {F}.
        std::set<std::string> written;
    };
    const auto nothing = [](const fs::path&, std::string&) {
        return true;
    };
    const auto file = [](const char* name, const char* text) {
        return [name, text](const fs::path& at, std::string&) {
            std::ofstream(at / name) << text;
            return true;
        };
    };
    const bool root = ::geteuid() == 0;
    const std::string bigComment = "#" + std::string(4000, ' ') + "\n";
    const Case cases[] = {
        {"script that is a folder",
         [](const fs::path& at, std::string&) { return fs::create_directory(at / "s"); },
         "",
         "--script {F}/s",
         "",
         1,
         "cannot read the script {F}/s: it is a folder",
         {}},
        {"script that is a device",
         nothing,
         "",
         "--script /dev/zero",
         "",
         1,
         "cannot read the script /dev/zero: it is a device",
         {}},
        {"script without read permission",
         [root](const fs::path& at, std::string& why) {
             if (root) {
                 why = "root reads every file";
                 return false;
             }
             std::ofstream(at / "s") << "wait 1\n";
             fs::permissions(at / "s", fs::perms::none);
             return true;
         },
         "",
         "--script {F}/s",
         "",
         1,
         "cannot read the script {F}/s: Permission denied",
         {}},
        {"standard input that never ends",
         nothing,
         "",
         "--script - </dev/zero",
         "",
         2,
         "0.000 error line 1: the line is longer than 4096 bytes",
         {}},
        {"script beyond the size bound",
         [&bigComment](const fs::path& at, std::string&) {
             std::ofstream out(at / "s");
             for (int i = 0; i < 2200; ++i)
                 out << bigComment;
             return true;
         },
         "",
         "--script {F}/s",
         "",
         2,
         ": the script is longer than 8 MiB",
         {}},
        {"trace onto a full disk",
         nothing,
         "wait 0.1\n",
         "--trace /dev/full",
         "",
         2,
         "wordstudy: the trace /dev/full could not be written: No space left on device",
         {}},
        {"screenshot onto a pipe",
         [](const fs::path& at, std::string&) { return ::mkfifo((at / "shot.png").c_str(), 0644) == 0; },
         "screenshot {F}/shot.png\n",
         "",
         "",
         2,
         "error line 1: screenshot {F}/shot.png: it is a pipe, not a regular file; it is left alone",
         {}},
        {"screenshot onto a folder",
         [](const fs::path& at, std::string&) { return fs::create_directory(at / "shot.png"); },
         "screenshot {F}/shot.png\n",
         "",
         "",
         2,
         "error line 1: screenshot {F}/shot.png: it is a folder, not a regular file; it is left alone",
         {}},
        {"screenshot onto a symbolic link",
         [](const fs::path& at, std::string&) {
             std::ofstream(at / "mine.txt") << "mine";
             fs::create_symlink("mine.txt", at / "shot.png");
             return true;
         },
         "screenshot {F}/shot.png\n",
         "",
         "",
         2,
         "screenshot {F}/shot.png: it is a symbolic link, not a regular file; it is left alone",
         {}},
        {"screenshot onto a device node",
         [](const fs::path& at, std::string& why) {
             // A private node of the full device: the machine's own are never a target here.
             if (::mknod((at / "shot.png").c_str(), S_IFCHR | 0666, makedev(1, 7)) == 0)
                 return true;
             why = "no permission to make a device node";
             return false;
         },
         "screenshot {F}/shot.png\n",
         "",
         "",
         2,
         "screenshot {F}/shot.png: it is a device, not a regular file",
         {}},
        {"screenshot whose writing fails keeps the file it was to replace",
         file("keep.png", "old"),
         "screenshot {F}/keep.png\n",
         "",
         "ulimit -f 8; trap '' XFSZ;",
         2,
         "error line 1: screenshot {F}/keep.png: writing failed: File too large",
         {}},
        {"screenshot into a missing folder",
         nothing,
         "screenshot {F}/none/shot.png\n",
         "",
         "",
         2,
         "screenshot {F}/none/shot.png: cannot create a file in {F}/none: No such file or directory",
         {}},
        {"screenshot name with a NUL byte",
         nothing,
         std::string("screenshot {F}/a\0b.png\n", 23),
         "",
         "",
         2,
         "screenshot {F}/a b.png: the file name holds a NUL byte",
         {}},
        {"screenshot over an older one replaces it",
         file("keep.png", "old"),
         "screenshot {F}/keep.png\n",
         "",
         "",
         0,
         "",
         {"keep.png 1 \x89PNG"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path at = folder / "case";
        fs::remove_all(at);
        fs::create_directory(at);
        const auto withFolder = [&at](std::string text) {
            for (std::size_t found; (found = text.find("{F}")) != std::string::npos;)
                text.replace(found, 3, at.string());
            return text;
        };
        std::string why;
        if (!c.prepare(at, why)) {
            std::cout << "[ SKIPPED ROW ] " << c.name << ": " << why << "\n";
            continue;
        }
        std::set<std::string> before = Listing(at);
        const std::string arguments = c.arguments.find("--script") == std::string::npos
                                          ? Script() + " " + withFolder(c.arguments)
                                          : withFolder(c.arguments);
        EXPECT_EQ(Run(withFolder(c.script), "--headless --seed 1 " + arguments, c.shell), c.status);
        const std::string output = Read("stdout.txt") + Read("stderr.txt");
        EXPECT_NE(output.find(withFolder(c.message)), std::string::npos) << output.substr(0, 2000);
        // Apart from what the run was asked to write, {F} is as it was.
        std::set<std::string> after = Listing(at);
        for (const std::string& expected : c.written) {
            const std::string name = expected.substr(0, expected.find(' ') + 1);
            const auto startsWith = [](const std::string& prefix) {
                return [prefix](const std::string& entry) {
                    return entry.rfind(prefix, 0) == 0;
                };
            };
            EXPECT_NE(std::find_if(after.begin(), after.end(), startsWith(expected)), after.end())
                << expected;
            std::erase_if(after, startsWith(name));
            std::erase_if(before, startsWith(name));
        }
        EXPECT_EQ(after, before);
    }
}

} // namespace
