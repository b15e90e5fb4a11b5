#pragma once

#include "platform/app/RendererPath.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ws {

// The command line shared by the windowed and the headless runner:
//   wordstudy [--headless --script FILE [--trace FILE|-]] [--seed N] [--size WxH] [--pixel-ratio R]
//   wordstudy [--windowed [WxH]] [--renderer auto|gpu|software] [--seed N]
// and on both [--scan SECONDS] (one-switch play) and [--weeks DIR].
struct AppOptions {
    static constexpr int DefaultWidth = 2048;
    static constexpr int DefaultHeight = 1536;

    bool headless = false;
    std::string scriptPath; // "-": standard input
    std::string tracePath = "-";
    std::optional<std::uint64_t> seed;
    int width = DefaultWidth;
    int height = DefaultHeight;
    // Headless: device pixels per CSS pixel, so that --size and this give
    // the screen's size in CSS pixels (which chooses the layout). The window
    // takes its ratio from the display.
    static constexpr double MinPixelRatio = 0.5;
    static constexpr double MaxPixelRatio = 8;
    double pixelRatio = 1;
    // The windowed runner: full screen unless --windowed, whose window is
    // 1024 x 768 points (the 4:3 design) unless a size follows it.
    bool windowed = false;
    int windowWidth = 1024;
    int windowHeight = 768;
    RendererPath renderer = RendererPath::Auto;
    // One-switch play: the keyboard focus moves on by itself every this many
    // seconds; 0 scans not at all.
    static constexpr double MinScanSeconds = 0.5;
    static constexpr double MaxScanSeconds = 60;
    double scanSeconds = 0;
    // --weeks DIR: a folder of the teacher's week packs to load as well.
    std::string weeksFolder;
    // The seconds of --scan (and of the web page's ?scan=): a plain number
    // from MinScanSeconds to MaxScanSeconds, else nullopt.
    static std::optional<double> ParseScanSeconds(std::string_view text);

    // The options, or nullopt with a message in `error`.
    static std::optional<AppOptions> Parse(int argc, const char* const* argv, std::string& error);
    static const char* Usage();
};

} // namespace ws
