// wordstudy-weeks: makes a teacher's week file into a week pack the app
// plays. It checks the file as the app does, has every clip the weeks need
// said by the build's own speech pipeline (tools/generate_speech.py, with
// the app's voice, lexicon, loudness and codec) and writes the pack:
//
//   OUT/weeks.txt              the weeks that passed the checks
//   OUT/speech/manifest.tsv    their clips, and the clips themselves
//
// OUT is by default the user's own pack folder, where the app finds it.

#include "Scripts/TeacherWeeks.h"
#include "Scripts/WeekFile.h"
#include "Scripts/WeekFit.h"
#include "tools/CueFile.h"
#include "tools/WeekPackClips.h"

#include "platform/core/AssetFolders.h"
#include "platform/core/WholeFile.h"
#include "platform/render/AssetPaths.h"
#include "platform/render/FontLibrary.h"
#include "platform/render/TtfFontMetrics.h"
#include "platform/ui/FontMetrics.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace {

const char* const Usage = "usage: wordstudy-weeks check FILE\n"
                          "       wordstudy-weeks make FILE [OUT]\n"
                          "  check  reads a week file and says what is wrong with it, line by line\n"
                          "  make   makes the file's weeks into a week pack in the folder OUT (by default\n"
                          "         the app's folder of your own packs), with every word spoken\n";

// The first of `candidates` that exists; empty when none does.
fs::path FirstExisting(const std::vector<fs::path>& candidates) {
    std::error_code error;
    for (const fs::path& candidate : candidates)
        if (!candidate.empty() && fs::exists(candidate, error))
            return candidate;
    return {};
}

// The speech pipeline: installed beside the app (the leveller in
// <prefix>/lib/wordstudy, the generator, cues and lexicon in
// <prefix>/share/wordstudy/speech), else the build and source tree this
// program was built from.
struct Pipeline {
    fs::path generator;
    fs::path leveller;
    fs::path cues;
    fs::path lexicon;
};

#ifndef WS_SOURCE_TOOLS
#define WS_SOURCE_TOOLS ""
#define WS_SOURCE_SPEECH ""
#define WS_BUILD_LEVELLER ""
#endif

Pipeline FindPipeline() {
    const fs::path bin = ws::RunningBinaryFolder();
    const fs::path prefix = bin.parent_path();
    // A source or build file; none in a build for a package.
    const auto built = [](const char* folder, const char* file) {
        if (!*folder)
            return fs::path();
        return *file ? fs::path(folder) / file : fs::path(folder);
    };
    return {FirstExisting({prefix / "share/wordstudy/speech/generate_speech.py",
                           built(WS_SOURCE_TOOLS, "generate_speech.py")}),
            FirstExisting({prefix / "lib/wordstudy/ws_level", built(WS_BUILD_LEVELLER, "")}),
            FirstExisting({prefix / "share/wordstudy/speech/cues.txt", built(WS_SOURCE_SPEECH, "cues.txt")}),
            FirstExisting(
                {prefix / "share/wordstudy/speech/lexicon.txt", built(WS_SOURCE_SPEECH, "lexicon.txt")})};
}

// The metrics of the app's own fonts, which draw the weeks' words.
const ws::FontMetrics& Fonts() {
    static ws::FontLibrary library(ws::AssetPaths::ForApp());
    static ws::TtfFontMetrics metrics(library);
    if (!library.HasFonts())
        std::fprintf(stderr, "wordstudy-weeks: the app's fonts are not installed (fonts-sil-andika); "
                             "what fits on the screens is judged roughly\n");
    return library.HasFonts() ? static_cast<const ws::FontMetrics&>(metrics) : ws::FontMetrics::Current();
}

// Reads and checks the file; prints its problems. False when it cannot be read.
bool ReadWeeks(const std::string& file, WeekFileReport& report) {
    std::string text;
    std::string error;
    if (!ws::ReadWholeFile(file, text, error)) {
        std::fprintf(stderr, "wordstudy-weeks: %s cannot be read: %s\n", file.c_str(), error.c_str());
        return false;
    }
    report = ReadWeekFile(text, file);
    CheckWeekFits(report, file, Fonts());
    for (const std::string& problem : report.problems)
        std::fprintf(stderr, "%s\n", problem.c_str());
    return true;
}

bool WriteFile(const fs::path& path, const std::string& text) {
    const fs::path partial = path.string() + ".part";
    {
        std::ofstream out(partial, std::ios::binary);
        out << text;
        if (!out.flush())
            return false;
    }
    std::error_code error;
    fs::rename(partial, path, error);
    return !error;
}

// Shell quoting for the one command this program runs.
std::string Quoted(const std::string& text) {
    std::string quoted = "'";
    for (const char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

int Make(const std::string& file, fs::path out) {
    const auto started = std::chrono::steady_clock::now();
    WeekFileReport report;
    if (!ReadWeeks(file, report))
        return 2;
    if (report.weeks.empty()) {
        std::fprintf(stderr, "wordstudy-weeks: %s holds no week without a problem; nothing was made\n",
                     file.c_str());
        return 1;
    }
    const Pipeline pipeline = FindPipeline();
    if (pipeline.generator.empty() || pipeline.leveller.empty() || pipeline.cues.empty() ||
        pipeline.lexicon.empty()) {
        std::fprintf(stderr,
                     "wordstudy-weeks: the speech pipeline is not installed (generate_speech.py, ws_level, "
                     "cues.txt, lexicon.txt)\n");
        return 2;
    }
    CueFile cues;
    std::string error;
    if (!cues.Load(pipeline.cues.string(), error)) {
        std::fprintf(stderr, "wordstudy-weeks: %s: %s\n", pipeline.cues.c_str(), error.c_str());
        return 2;
    }
    if (out.empty()) {
        const std::string mine = UserWeeksFolder(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
        if (mine.empty()) {
            std::fprintf(stderr, "wordstudy-weeks: say where the pack goes: wordstudy-weeks make FILE OUT\n");
            return 2;
        }
        out = fs::path(mine) / fs::path(file).stem();
    }
    std::error_code made;
    fs::create_directories(out, made);
    if (made) {
        std::fprintf(stderr, "wordstudy-weeks: the folder %s cannot be made: %s\n", out.c_str(),
                     made.message().c_str());
        return 2;
    }

    const std::string weeksText = WriteWeekFile(report.weeks);
    const std::vector<SpeechClipLine> clips =
        WeekPackClips(report.weeks, TeacherWeeks::PackId(weeksText), cues);
    std::string list;
    for (const SpeechClipLine& clip : clips)
        list += clip.name + "\tspeech\t" + clip.text + "\n";
    const fs::path listFile = out / "clips.tsv";
    // The pack's weeks file goes last: a pack whose speech failed is no pack.
    fs::remove(out / std::string(TeacherWeeks::WeeksFileName), made);
    if (!WriteFile(listFile, list)) {
        std::fprintf(stderr, "wordstudy-weeks: cannot write into %s\n", out.c_str());
        return 2;
    }
    std::printf("wordstudy-weeks: %zu week%s, %zu clips to say, into %s\n", report.weeks.size(),
                report.weeks.size() == 1 ? "" : "s", clips.size(), out.c_str());
    std::fflush(stdout);
    std::string command = "python3 " + Quoted(pipeline.generator.string()) + " --clips " +
                          Quoted(listFile.string()) + " --lexicon " + Quoted(pipeline.lexicon.string()) +
                          " --leveller " + Quoted(pipeline.leveller.string()) + " --out " +
                          Quoted(out.string()) + " --each";
    if (const char* jobs = std::getenv("WS_SPEECH_JOBS"); jobs && std::atoi(jobs) > 0)
        command += " --jobs " + std::to_string(std::atoi(jobs));
    const int status = std::system(command.c_str());
    fs::remove(listFile, made);
    if (status != 0) {
        std::fprintf(stderr, "wordstudy-weeks: the words could not be spoken; no pack was made\n");
        return 2;
    }
    if (!WriteFile(out / std::string(TeacherWeeks::WeeksFileName), weeksText)) {
        std::fprintf(stderr, "wordstudy-weeks: cannot write %s\n", (out / "weeks.txt").c_str());
        return 2;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("wordstudy-weeks: made the pack %s in %.0f s:", out.c_str(), seconds);
    for (const TeacherWeek& week : report.weeks)
        std::printf(" \"%s\" (%s);", week.title.c_str(), ActivityText(week).c_str());
    std::printf("\nThe app shows them after its own weeks the next time it starts.\n");
    return report.problems.empty() ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "check" && argc == 3) {
        WeekFileReport report;
        if (!ReadWeeks(argv[2], report))
            return 2;
        std::printf("%s: %zu week%s can be played, %zu problem%s\n", argv[2], report.weeks.size(),
                    report.weeks.size() == 1 ? "" : "s", report.problems.size(),
                    report.problems.size() == 1 ? "" : "s");
        return report.problems.empty() ? 0 : 1;
    }
    if (command == "make" && (argc == 3 || argc == 4))
        return Make(argv[2], argc == 4 ? fs::path(argv[3]) : fs::path());
    std::fprintf(stderr, "%s", Usage);
    return command == "--help" || command == "-h" ? 0 : 2;
}
