/*
 * Runs the command-line parser on made-up argument lists and checks what it gives back. Parse adds
 * the program name in front and returns an optional, with the reason for a refusal in error. Tests
 * of accepted lines look at the fields behind the optional, and the table of refused ones compares
 * the whole message. The tests share no state, so they can run in any order.
 */
#include "platform/app/AppOptions.h"

#include <gtest/gtest.h>

#include <vector>

namespace ws {
namespace {

// Lays the arguments out as main receives them, with a program name at index 0 and the real ones
// from index 1. The array has 16 entries, so a call may pass at most 15 arguments; the entries
// left over are null.
std::optional<AppOptions> Parse(const std::vector<const char*>& args, std::string& error) {
    const char* argv[16] = {"wordstudy"};
    int argc = 1;
    for (const char* arg : args)
        argv[argc++] = arg;
    return AppOptions::Parse(argc, argv, error);
}

TEST(AppOptionsTest, HeadlessRunTakesScriptTraceSeedAndSize) {
    std::string error;
    const auto options = Parse({"--headless", "--script", "s.txt", "--trace", "-", "--seed", "42", "--size",
                                "1024x768", "--pixel-ratio", "2.5"},
                               error);
    // An assertion, not an expectation, because the lines below read through the optional and must
    // not run when it is empty.
    ASSERT_TRUE(options) << error;
    EXPECT_TRUE(options->headless);
    EXPECT_EQ(options->scriptPath, "s.txt");
    EXPECT_EQ(options->tracePath, "-");
    EXPECT_EQ(options->seed, 42u);
    EXPECT_EQ(options->width, 1024);
    EXPECT_EQ(options->height, 768);
    EXPECT_EQ(options->pixelRatio, 2.5);
}

TEST(AppOptionsTest, DefaultsAreAWindowOfTheDesignSizeWithAFreshSeed) {
    std::string error;
    const auto options = Parse({}, error);
    ASSERT_TRUE(options);
    EXPECT_FALSE(options->headless);
    // Without --seed the field tests as false, which is also how the RunScript helper of
    // HeadlessDriverTest knows that it has to supply a seed.
    EXPECT_FALSE(options->seed);
    EXPECT_EQ(options->width, 2048);
    EXPECT_EQ(options->height, 1536);
    EXPECT_EQ(options->renderer, RendererPath::Auto);
}

TEST(AppOptionsTest, TheWindowsRendererCanBeChosen) {
    const std::pair<const char*, RendererPath> cases[] = {
        {"auto", RendererPath::Auto}, {"gpu", RendererPath::Gpu}, {"software", RendererPath::Software}};
    for (const auto& [word, path] : cases) {
        std::string error;
        const auto options = Parse({"--windowed", "--renderer", word}, error);
        ASSERT_TRUE(options) << error;
        EXPECT_EQ(options->renderer, path) << word;
    }
}

TEST(AppOptionsTest, ScanningTakesSecondsInTheWindowAndHeadless) {
    std::string error;
    // Zero can only mean that --scan was not given, since the option itself refuses anything below
    // 0.5.
    EXPECT_EQ(Parse({}, error)->scanSeconds, 0);
    EXPECT_EQ(Parse({"--scan", "2.5"}, error)->scanSeconds, 2.5);
    // 0.5 is the lowest value the option takes, so this also shows that the lower limit is
    // included.
    const auto headless = Parse({"--headless", "--script", "s.txt", "--scan", "0.5"}, error);
    ASSERT_TRUE(headless) << error;
    EXPECT_EQ(headless->scanSeconds, 0.5);
}

TEST(AppOptionsTest, BadArgumentsAreRefusedWithAReason) {
    // The messages are compared whole, so a change of wording in the parser must be made here too.
    // Some rows guard against lenient number parsing: 99999999999999999999 is above the largest
    // 64-bit value, \"0x600\" has a width of 0 and is not a hexadecimal number, \"2s\" has a tail
    // after its number, and nan compares false with both limits, so a plain \"below or above\"
    // check would let it pass.
    const std::pair<std::vector<const char*>, const char*> cases[] = {
        {{"--headless"}, "--headless needs --script FILE"},
        {{"--script", "s.txt"}, "--script and --trace need --headless"},
        {{"--headless", "--script"}, "--script needs a value"},
        {{"--headless", "--script", ""}, "--script needs a file name or -"},
        {{"--seed", "-3"}, "--seed needs a whole number from 0 to 18446744073709551615, not \"-3\""},
        {{"--seed", "99999999999999999999"},
         "--seed needs a whole number from 0 to 18446744073709551615, not \"99999999999999999999\""},
        {{"--size", "800"}, "--size needs WIDTHxHEIGHT in pixels, each from 1 to 16384, not \"800\""},
        {{"--size", "0x600"}, "--size needs WIDTHxHEIGHT in pixels, each from 1 to 16384, not \"0x600\""},
        {{"--size", "99999x600"},
         "--size needs WIDTHxHEIGHT in pixels, each from 1 to 16384, not \"99999x600\""},
        {{"--fullscreen"}, "unknown argument \"--fullscreen\""},
        {{"--headless", "--script", "s", "--pixel-ratio", "0.1"},
         "--pixel-ratio needs a number from 0.5 to 8, not \"0.1\""},
        {{"--headless", "--script", "s", "--pixel-ratio", "2x"},
         "--pixel-ratio needs a number from 0.5 to 8, not \"2x\""},
        {{"--pixel-ratio", "2"},
         "--pixel-ratio sets the headless screen's; a window takes the display's own"},
        {{"--renderer"}, "--renderer needs a value"},
        {{"--scan"}, "--scan needs a value"},
        {{"--scan", "0.2"}, "--scan needs seconds from 0.5 to 60, not \"0.2\""},
        {{"--scan", "61"}, "--scan needs seconds from 0.5 to 60, not \"61\""},
        {{"--scan", "2s"}, "--scan needs seconds from 0.5 to 60, not \"2s\""},
        {{"--scan", "nan"}, "--scan needs seconds from 0.5 to 60, not \"nan\""},
        {{"--renderer", "opengl"}, "--renderer takes auto, gpu or software, not \"opengl\""},
        {{"--headless", "--script", "s.txt", "--renderer", "gpu"},
         "--renderer chooses how the window draws; it does not go with --headless"},
    };
    for (const auto& [args, message] : cases) {
        std::string error;
        EXPECT_FALSE(Parse(args, error)) << message;
        EXPECT_EQ(error, message);
    }
}

} // namespace
} // namespace ws
