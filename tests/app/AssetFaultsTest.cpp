/*
 * Builds an asset folder full of faulty files, points the app at it through an environment
 * variable and runs the real headless driver on a screen that uses each file. The fixture owns the
 * temporary folders and the variable; the tests fill file-level lists with names, which the screen
 * builder and the clip player read once the driver opens the screen. The lists must therefore be
 * filled before RunApp. Afterwards the trace is searched for each fault's message, and a listing
 * of the asset folder taken before the run is compared with one taken after it.
 */
#include "platform/app/HeadlessDriver.h"
#include "platform/audio/AudioOutput.h"
#include "platform/core/AssetFolders.h"
#include "platform/core/Engine.h"
#include "platform/render/Screenshot.h"
#include "platform/ui/Image.h"
#include "platform/ui/Layer.h"
#include "platform/ui/Text.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>

// Runs the app headless over a throw-away asset folder holding broken,
// empty, cut-off and unreadable files of every kind it reads, and checks
// that each fault is reported once, by name, while the app keeps running
// and changes nothing but what it was asked to write.
namespace ws {
namespace {

namespace fs = std::filesystem;

// What a fault's file is made as.
enum class Make { Bytes, Folder, Unreadable };

// One row of a test's table: which file to make, how to make it, and what the app must say about
// it. The message is searched for as part of a trace line, so it may stop early where the rest
// depends on a library or on the machine.
struct Fault {
    // Below the asset folder: art/Faults/NAME.svg|png (a picture named
    // Faults/NAME), fonts/NAME.ttf (a font NAME), speech/faults/NAME.opus
    // (a clip named Faults/NAME).
    std::string file;
    // Folder makes a directory under the file's name and ignores the bytes. Unreadable writes the
    // bytes first and then takes all permissions away.
    Make make = Make::Bytes;
    std::string bytes;
    // The report, {A} standing for the asset folder.
    std::string message;
};

// A 2x2 PNG.
const std::string
    GoodPng("\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x02\x00\x00"
            "\x00\x02\x08\x06\x00\x00\x00\x72\xb6\x0d\x24\x00\x00\x00\x12\x49\x44\x41\x54\x78\x9c"
            "\x63\xf8\xcf\xc0\xf0\x1f\x84\x19\xa0\xf4\x7f\x00\x43\xce\x07\xf9\xfa\x81\x4a\xfd\x00"
            "\x00\x00\x00\x49\x45\x4e\x44\xae\x42\x60\x82",
            75);
// The first bytes of an Ogg Opus file: an Ogg page whose packet is the
// Opus identification header.
const std::string OpusHead = std::string("OggS") + std::string(24, '\0') + "OpusHead" + std::string(11, '\1');
// Only the opening tag, so each row decides how the picture ends: CutSvg stops in the middle of an
// element, while ShapelessSvg closes properly but draws nothing.
const std::string SvgHead = R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10">)";

// Replaces every occurrence of the key. The search starts again from the front after each
// replacement, so the value must not contain the key, or the loop would never end.
std::string Replace(std::string text, const std::string& key, const std::string& value) {
    for (std::size_t at; (at = text.find(key)) != std::string::npos;)
        text.replace(at, key.size(), value);
    return text;
}

// Reads in binary so that the bytes come back unchanged. A file that cannot be opened gives an
// empty string, not an error.
std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Every entry below `folder` with its kind, size and contents.
std::set<std::string> Listing(const fs::path& folder) {
    // A set keeps the entries sorted, so two listings compare equal whatever order the directory
    // iterator visits the files in.
    std::set<std::string> entries;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
        // The type is that of the entry itself: symlink_status does not follow a link, so a file
        // replaced by a link to the same contents would still show up as a change.
        std::string line = fs::relative(entry.path(), folder).string() + " " +
                           std::to_string(static_cast<int>(entry.symlink_status().type()));
        // The contents of a locked file cannot be read, so it is listed by name and type only. The
        // access check keeps Listing usable on folders that hold Unreadable faults.
        if (entry.is_regular_file() && ::access(entry.path().c_str(), R_OK) == 0)
            line += " " + ReadText(entry.path());
        entries.insert(line);
    }
    return entries;
}

// The pictures and fonts the screen shows and the clips it plays, one of
// each fault.
std::vector<std::string> shownPictures;
// These lists are at file level because the screen builder is handed nothing but a Scene. They
// keep their contents from one test to the next within a process.
std::vector<std::string> shownFonts;
std::vector<std::string> playedClips;
// Set by the config's useAudioOutput hook, which must have run before ClipPlayer starts, as Start
// uses the pointer without a check.
AudioOutput* audio = nullptr;

// Asks for every clip once, when the component starts. One request per clip is what lets the first
// test expect exactly one \"oneshot\" line for each name.
struct ClipPlayer : Component {
    void Start() override {
        for (const std::string& clip : playedClips)
            audio->PlayOneShot(clip);
    }
};

// Puts every listed picture in an upper row and one text per font in a lower row, so that drawing
// the screen has to open each file. The step is added before it is used: the first picture is at
// -750 and the eleventh at 750. Pictures 120 wide at steps of 150 leave gaps of 30, so none covers
// another.
void BuildFaultScreen(Scene&) {
    Object* canvas = Object::Create("Canvas");
    canvas->AddComponent<Layer>();
    canvas->AddComponent<ClipPlayer>();
    float x = -900;
    for (const std::string& picture : shownPictures) {
        Object* object = Object::Create(picture.c_str(), canvas);
        object->Transform().anchoredPosition = {x += 150, 300};
        object->Transform().sizeDelta = {120, 120};
        object->AddComponent<Image>()->sprite = Sprite{picture};
    }
    // The lower row starts over from the left. Its texts are 240 wide at steps of 250, so five
    // fonts run from -650 to 350.
    x = -900;
    for (const std::string& font : shownFonts) {
        Object* object = Object::Create(font.c_str(), canvas);
        object->Transform().anchoredPosition = {x += 250, -300};
        object->Transform().sizeDelta = {240, 100};
        Text* text = object->AddComponent<Text>();
        text->text = "word";
        text->font = font;
        text->fontSize = 60;
    }
}

// Gives each test its own asset and output folders and directs the app to them, then puts the
// environment and the disk back as they were.
class AssetFaultsTest : public testing::Test {
protected:
    AssetFaultsTest() {
        // The process id and the test's name keep test processes that run at the same time out of
        // each other's folders.
        root = fs::temp_directory_path() / ("wordstudy-asset-faults-" + std::to_string(::getpid()) + "-" +
                                            testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that was killed may have left a folder under the same name, and its files would
        // spoil the listings.
        fs::remove_all(root);
        assets = root / "assets";
        out = root / "out";
        fs::create_directories(assets);
        fs::create_directories(out);
        // The old value is copied into a string before setenv, which may make the pointer from
        // getenv invalid. The optional keeps \"not set\" apart from \"set but empty\", so the
        // destructor can restore either.
        if (const char* old = std::getenv(AssetFolderVariable))
            previousAssetFolder = old;
        ::setenv(AssetFolderVariable, assets.c_str(), 1);
    }
    ~AssetFaultsTest() override {
        if (previousAssetFolder)
            ::setenv(AssetFolderVariable, previousAssetFolder->c_str(), 1);
        else
            ::unsetenv(AssetFolderVariable);
        // Gives the owner access again to whatever a test locked, before everything is removed.
        // Links are passed over because fs::permissions follows them and would change a file
        // outside the folder.
        for (const auto& entry : fs::recursive_directory_iterator(root))
            if (!entry.is_symlink())
                fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(root);
    }

    // Makes the faults' files; those that cannot be made meaningful here are
    // left out, with why.
    std::vector<Fault> MakeFiles(const std::vector<Fault>& faults) {
        // Only rows whose file was really made are returned. Callers must go on with this list and
        // not with their table, or they would wait for reports on files that do not exist.
        std::vector<Fault> made;
        for (const Fault& fault : faults) {
            const fs::path file = assets / fault.file;
            fs::create_directories(file.parent_path());
            if (fault.make == Make::Folder) {
                fs::create_directory(file);
            } else {
                // Permission bits do not stop root from reading, so for root an Unreadable row
                // would find a readable file and its message would never come.
                if (fault.make == Make::Unreadable && ::geteuid() == 0) {
                    std::cout << "[ SKIPPED ROW ] " << fault.file
                              << ": the tests run as root, who reads every file; a folder in place of "
                                 "the file stands for an unreadable one\n";
                    continue;
                }
                // The stream is a temporary, so the file is written and closed at the end of this
                // statement, before its permissions are taken away below.
                std::ofstream(file, std::ios::binary) << fault.bytes;
                if (fault.make == Make::Unreadable)
                    fs::permissions(file, fs::perms::none);
            }
            made.push_back(fault);
        }
        return made;
    }

    struct Run {
        HeadlessDriver::ExitStatus status;
        std::vector<std::string> trace;
    };

    // Runs a script through a new driver, with a fixed seed and screen size so that runs can be
    // compared. The asset folder is not passed in: it comes from the environment variable, which
    // must be set before the call.
    Run RunApp(const std::string& script, const AppConfig& config) {
        Run run;
        AppOptions options;
        options.seed = 3;
        options.width = 1024;
        options.height = 768;
        std::istringstream in(script);
        // The callback writes into run, which is declared before the driver and so outlives it.
        // Each line is copied into a string of its own.
        HeadlessDriver driver(config, options,
                              [&run](std::string_view line) { run.trace.emplace_back(line); });
        run.status = driver.RunScript(in);
        return run;
    }

    // Counts the lines that hold the text, not its occurrences: a line that holds it twice counts
    // once. Because a part is enough, callers can leave out the time at the front and any open
    // end.
    static int Count(const std::vector<std::string>& trace, const std::string& text) {
        int count = 0;
        for (const std::string& line : trace)
            count += line.find(text) != std::string::npos ? 1 : 0;
        return count;
    }

    // Holds the two folders below. Screenshots go to out, beside the assets and not among them, so
    // they cannot change the listing of the asset folder.
    fs::path root;
    fs::path assets;
    fs::path out;
    std::optional<std::string> previousAssetFolder;
};

// Makes one file for each fault, names them all on one screen with a good picture and a good clip
// beside them, and draws that screen twice. Each fault must then be reported exactly once, so both
// silence and repetition fail the test.
TEST_F(AssetFaultsTest, BrokenPicturesFontsAndClipsAreReportedOnceByNameAndTheAppRunsOn) {
    // The beginning of a real font, so the file starts as a font should and the fault lies in what
    // is missing after the first 3000 bytes.
    const std::string cutFont = ReadText("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf").substr(0, 3000);
    // Messages that end in \": \" or \"(\" leave the reason open, since it is not fixed here, and
    // the one ending in \"text is set in /\" leaves open which fallback font the machine has.
    // Cut.opus keeps 20 bytes of OpusHead, whose identification text only starts at byte 28, so it
    // must be refused as not Ogg Opus.
    const std::vector<Fault> faults = MakeFiles({
        {"art/Faults/EmptySvg.svg", Make::Bytes, "",
         "picture {A}/art/Faults/EmptySvg.svg cannot be drawn: the file is empty"},
        {"art/Faults/CutSvg.svg", Make::Bytes,
         SvgHead + R"(<path d="M0 0 L10 10 L0 10 Z" fill="#f00"/><rect x="1)",
         "picture {A}/art/Faults/CutSvg.svg cannot be drawn: it ends before its closing </svg> (a cut-off "
         "file?)"},
        {"art/Faults/NotSvg.svg", Make::Bytes, "a note, not a picture\n",
         "picture {A}/art/Faults/NotSvg.svg cannot be drawn: it holds no <svg> element"},
        {"art/Faults/ShapelessSvg.svg", Make::Bytes, SvgHead + "<g><desc>a frame</desc></g></svg>",
         "picture {A}/art/Faults/ShapelessSvg.svg cannot be drawn: it holds no shapes, so it draws nothing"},
        {"art/Faults/FolderSvg.svg", Make::Folder, "",
         "picture Faults/FolderSvg cannot be drawn: {A}/art/Faults/FolderSvg.svg is a folder, not a file"},
        {"art/Faults/LockedSvg.svg", Make::Unreadable, SvgHead + "<rect width=\"5\" height=\"5\"/></svg>",
         "picture {A}/art/Faults/LockedSvg.svg cannot be read: Permission denied"},
        {"art/Faults/EmptyPng.png", Make::Bytes, "", "picture {A}/art/Faults/EmptyPng.png cannot be read: "},
        {"art/Faults/CutPng.png", Make::Bytes, GoodPng.substr(0, 50),
         "picture {A}/art/Faults/CutPng.png cannot be read: "},
        {"art/Faults/NoisePng.png", Make::Bytes, GoodPng.substr(0, 8) + std::string(200, 'x'),
         "picture {A}/art/Faults/NoisePng.png cannot be read: "},
        {"art/Faults/FolderPng.png", Make::Folder, "",
         "picture Faults/FolderPng cannot be drawn: {A}/art/Faults/FolderPng.png is a folder, not a file"},
        {"fonts/FaultsEmpty.ttf", Make::Bytes, "", "font {A}/fonts/FaultsEmpty.ttf cannot be opened ("},
        {"fonts/FaultsNoise.ttf", Make::Bytes, std::string(5000, '\x01'),
         "font {A}/fonts/FaultsNoise.ttf cannot be opened ("},
        {"fonts/FaultsCut.ttf", Make::Bytes, cutFont, "font {A}/fonts/FaultsCut.ttf cannot be opened ("},
        {"fonts/FaultsFolder.ttf", Make::Folder, "",
         "font FaultsFolder: {A}/fonts/FaultsFolder.ttf is a folder, not a file; text is set in /"},
        {"fonts/FaultsLocked.ttf", Make::Unreadable, cutFont,
         "font {A}/fonts/FaultsLocked.ttf cannot be opened ("},
        {"speech/faults/Missing.opus", Make::Bytes, "",
         "clip Faults/Missing cannot play: {A}/speech/faults/Missing.opus is missing; nothing plays for it"},
        {"speech/faults/Empty.opus", Make::Bytes, "",
         "clip Faults/Empty cannot play: {A}/speech/faults/Empty.opus is empty; nothing plays for it"},
        {"speech/faults/Cut.opus", Make::Bytes, OpusHead.substr(0, 20),
         "clip Faults/Cut cannot play: {A}/speech/faults/Cut.opus is not Ogg Opus; nothing plays for it"},
        {"speech/faults/Wave.opus", Make::Bytes, "RIFF\x24\0\0\0WAVEfmt " + std::string(40, '\0'),
         "clip Faults/Wave cannot play: {A}/speech/faults/Wave.opus is not Ogg Opus; nothing plays for it"},
        {"speech/faults/Folder.opus", Make::Folder, "",
         "clip Faults/Folder cannot play: {A}/speech/faults/Folder.opus is a folder, not a file; nothing "
         "plays for it"},
        {"speech/faults/Locked.opus", Make::Unreadable, OpusHead,
         "clip Faults/Locked cannot play: {A}/speech/faults/Locked.opus cannot be read: Permission denied"},
    });
    // The lists outlive a test, so names that an earlier one left behind have to go first.
    shownPictures.clear();
    shownFonts.clear();
    playedClips.clear();
    std::string manifest = "# name\tfile\tseconds\n";
    for (const Fault& fault : faults) {
        const fs::path file(fault.file);
        // rfind with position 0 looks only at the start of the path, so this is a prefix test. The
        // folder decides the kind and the stem gives the name: art/Faults/CutSvg.svg becomes
        // Faults/CutSvg, while a font keeps its bare stem.
        if (fault.file.rfind("art/", 0) == 0) {
            shownPictures.push_back("Faults/" + file.stem().string());
        } else if (fault.file.rfind("fonts/", 0) == 0) {
            shownFonts.push_back(file.stem().string());
        } else {
            playedClips.push_back("Faults/" + file.stem().string());
            // Every clip is entered in the manifest, even the one whose file is removed below, so
            // the fault found is in the file and not in an unknown name.
            manifest += playedClips.back() + "\t" + fault.file + "\t1.5\n";
        }
    }
    // MakeFiles has no way to make a missing file, so this row was written as an empty one and is
    // deleted here. That must happen before the listing is taken, or the deletion would look like
    // the app's doing.
    fs::remove(assets / "speech/faults/Missing.opus");
    // Good files beside them still work.
    std::ofstream(assets / "art/Faults/Good.png", std::ios::binary) << GoodPng;
    // The good files are the counter-check: a loader that reported everything would satisfy all
    // the rows above but fail on these.
    shownPictures.push_back("Faults/Good");
    std::ofstream(assets / "speech/faults/Good.opus", std::ios::binary) << OpusHead;
    playedClips.push_back("Faults/Good");
    manifest += "Faults/Good\tspeech/faults/Good.opus\t1.5\n";
    std::ofstream(assets / "speech/manifest.tsv") << manifest;

    AppConfig config;
    config.registerScreens = [](Screens& screens) {
        screens.Register(0, BuildFaultScreen);
    };
    config.useAudioOutput = [](AudioOutput* output) {
        audio = output;
    };
    // The real screenshot writer is plugged in, so the script's screenshots make the renderer draw
    // the pictures and texts.
    config.screenshot = WriteScreenshot;
    // Taken once the last asset, the manifest, is written and before the app starts, so any
    // difference later comes from the run.
    const std::set<std::string> before = Listing(assets);
    // The second screenshot comes 30 frames after the first and draws the same broken files again.
    // A report repeated per drawing or per frame would push its count above 1.
    const std::string script = Replace(
        "frames 2\nscreenshot {O}/first.png\nframes 30\nscreenshot {O}/second.png\n", "{O}", out.string());
    const Run run = RunApp(script, config);

    std::string trace;
    for (const std::string& line : run.trace)
        trace += line + "\n";
    EXPECT_EQ(run.status, HeadlessDriver::ExitStatus::Ok) << trace;
    // Goes over the rows that were made, so those skipped for root are not expected.
    for (const Fault& fault : faults)
        EXPECT_EQ(Count(run.trace, Replace(fault.message, "{A}", assets.string())), 1) << fault.file << "\n"
                                                                                       << trace;
    // What the app asked for is traced all the same; the good files draw and play silently.
    for (const std::string& clip : playedClips)
        EXPECT_EQ(Count(run.trace, "oneshot " + clip), 1) << clip;
    EXPECT_EQ(Count(run.trace, "log warning: clip Faults/Good"), 0) << trace;
    // Reports on broken pictures give the path with its extension, so a line with this text would
    // be a complaint about the good picture.
    EXPECT_EQ(Count(run.trace, "Faults/Good.png"), 0) << trace;
    // Every text was drawn in a font that opened: none is left without one.
    EXPECT_EQ(Count(run.trace, "(not drawn)"), 0) << trace;
    // Equal listings show that the app added, removed and rewrote nothing among its assets, the
    // faulty files included.
    EXPECT_EQ(Listing(assets), before);
    // The folder was empty before the run, so two entries are the two screenshots and nothing
    // else.
    EXPECT_EQ(Listing(out).size(), 2u);
}

// A manifest that is broken, empty, cut off or unreadable is reported once,
// by line where it has one, and the app runs on with the clips it could read.
TEST_F(AssetFaultsTest, BrokenManifestsAreReportedOnceAndTheAppRunsOn) {
    const std::string good = "Faults/Good\tspeech/faults/Good.opus\t1.5\n";
    // Every row has a top folder of its own, which serves as a complete asset folder for one run.
    // The cut manifest stops inside its second field, hence \"found 2\". In the broken one the
    // refused name holds bytes that are not printable, and the report must spell them as \\x01 and
    // \\xff.
    const std::vector<Fault> faults = {
        {"broken/speech/manifest.tsv", Make::Bytes,
         good + "Faults/Bad\x01\xff\tspeech/faults/Good.opus\t1.5\nonly one field\n",
         "{A}/broken/speech/manifest.tsv line 2: refused clip name \"Faults/Bad\\x01\\xff\""},
        {"broken2/speech/manifest.tsv", Make::Bytes, good + "only one field\n",
         "{A}/broken2/speech/manifest.tsv line 2: expected 3 tab-separated fields (name, file, seconds), "
         "found 1"},
        {"empty/speech/manifest.tsv", Make::Bytes, "",
         "{A}/empty/speech/manifest.tsv: the clip manifest lists no clip; no clip will play"},
        {"cut/speech/manifest.tsv", Make::Bytes, good + "Faults/Other\tspeech/faults/Oth",
         "{A}/cut/speech/manifest.tsv line 2: expected 3 tab-separated fields (name, file, seconds), found "
         "2"},
        {"folder/speech/manifest.tsv", Make::Folder, "",
         "{A}/folder/speech/manifest.tsv: cannot read the clip manifest (it is a folder, not a file); no "
         "clip will play"},
        {"locked/speech/manifest.tsv", Make::Unreadable, good,
         "{A}/locked/speech/manifest.tsv: cannot read the clip manifest (Permission denied); no clip will "
         "play"},
    };
    AppConfig config;
    playedClips = {"Faults/Good"};
    config.registerScreens = [](Screens& screens) {
        screens.Register(0, BuildFaultScreen);
    };
    config.useAudioOutput = [](AudioOutput* output) {
        audio = output;
    };
    // MakeFiles makes the files of all rows before the first run, so each listing below covers the
    // folders of the other rows as well.
    for (const Fault& fault : MakeFiles(faults)) {
        SCOPED_TRACE(fault.file);
        // The first part of the path picks the row's own folder: broken/speech/manifest.tsv gives
        // assets/broken. The app is pointed there, but {A} in the messages still means the outer
        // folder, which is why they name the subfolder.
        const fs::path folder = assets / fs::path(fault.file).begin()->string();
        fs::create_directories(folder / "speech/faults");
        // The clip's file is good in every row, which leaves the manifest as the only thing at
        // fault.
        std::ofstream(folder / "speech/faults/Good.opus", std::ios::binary) << OpusHead;
        ::setenv(AssetFolderVariable, folder.c_str(), 1);
        const std::set<std::string> before = Listing(assets);
        // Frames alone are enough here: the manifest and the clip are at issue, not drawing, so
        // the config has no screenshot hook.
        const Run run = RunApp("frames 10\n", config);
        std::string trace;
        for (const std::string& line : run.trace)
            trace += line + "\n";
        EXPECT_EQ(run.status, HeadlessDriver::ExitStatus::Ok) << trace;
        EXPECT_EQ(Count(run.trace, Replace(fault.message, "{A}", assets.string())), 1) << trace;
        EXPECT_EQ(Listing(assets), before);
    }
}

} // namespace
} // namespace ws
