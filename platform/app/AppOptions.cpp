/*
 * Turns the command line into an AppOptions in one pass from left to right, then checks which
 * flags may stand together. The small parsers at the top accept a word only when the whole of it
 * reads as the value, and they report a plain failure that Parse puts into words. The first fault
 * ends the parse with nullopt, so the caller never gets half-filled options. Flags may come in any
 * order, because the rules about pairs of flags wait until the last word has been read.
 */
#include "platform/app/AppOptions.h"

#include <cerrno>
#include <cstdlib>
#include <string_view>

namespace ws {
namespace {

// The messages for --size and --windowed spell this bound out as 16384, so a change here needs a
// change there too.
constexpr int MaxScreenSide = 16384;

// The first character must be a digit because strtoull by itself skips leading blanks and takes a
// sign: "-1" would wrap round to 18446744073709551615 and pass.
bool ParseSeed(std::string_view text, std::uint64_t& out) {
    if (text.empty() || text.front() < '0' || text.front() > '9')
        return false;
    const std::string copy(text);
    char* end = nullptr;
    // On overflow strtoull returns the largest value, which is also a valid seed, so only errno
    // tells the two apart. It is cleared first because strtoull never resets it.
    errno = 0;
    const unsigned long long value = std::strtoull(copy.c_str(), &end, 10);
    if (errno != 0 || *end != '\0')
        return false;
    out = value;
    return true;
}

bool ParseSide(std::string_view text, int& out) {
    // Five digits are enough for the largest side, and the cap keeps the sum below at 99999 or
    // less, so it cannot overflow an int.
    if (text.empty() || text.size() > 5)
        return false;
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + (c - '0');
    }
    if (value < 1 || value > MaxScreenSide)
        return false;
    out = value;
    return true;
}

// WIDTHxHEIGHT, each side from 1 to MaxScreenSide.
bool ParseSize(std::string_view text, int& width, int& height) {
    // Splits at the first x. "640x480x2" fails because its second side, "480x2", holds a character
    // that is no digit. The width may already be written when the height fails, so a caller must
    // not use either after false.
    const std::size_t x = text.find('x');
    return x != std::string_view::npos && ParseSide(text.substr(0, x), width) &&
           ParseSide(text.substr(x + 1), height);
}

} // namespace

const char* AppOptions::Usage() {
    return "usage: wordstudy [--headless --script FILE [--trace FILE|-]] [--seed N] [--size WxH] "
           "[--pixel-ratio R] [--scan SECONDS]\n"
           "                 [--weeks DIR]\n"
           "       wordstudy [--windowed [WxH]] [--renderer auto|gpu|software] [--seed N] [--scan SECONDS]\n"
           "                 [--weeks DIR]";
}

std::optional<double> AppOptions::ParseScanSeconds(std::string_view text) {
    // A switch user needs time to act; a minute between steps is plenty.
    const std::string number(text);
    char* end = nullptr;
    const double seconds = std::strtod(number.c_str(), &end);
    // The end must be reached, so "2s" is refused. The range tests are negated on purpose: strtod
    // also reads "nan", which fails every comparison, and this way it is refused as well.
    if (number.empty() || end != number.c_str() + number.size() || !(seconds >= MinScanSeconds) ||
        !(seconds <= MaxScanSeconds))
        return std::nullopt;
    return seconds;
}

std::optional<AppOptions> AppOptions::Parse(int argc, const char* const* argv, std::string& error) {
    AppOptions options;
    // These record that a flag was given, which the options cannot show: tracePath is "-" and
    // pixelRatio is 1 both by default and when asked for.
    bool scriptGiven = false;
    bool traceGiven = false;
    bool rendererGiven = false;
    bool pixelRatioGiven = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view flag = argv[i];
        // Takes the word after the flag and moves `i` past it, so the loop does not read it as a
        // flag. It takes the word whatever it looks like: in "--seed --headless" the second word
        // becomes the seed's text and is refused there.
        auto value = [&](std::string_view& out) {
            if (i + 1 >= argc) {
                error = std::string(flag) + " needs a value";
                return false;
            }
            out = argv[++i];
            return true;
        };
        // A file name, or "-" for the standard stream.
        auto fileValue = [&](std::string& out) {
            std::string_view name;
            if (!value(name))
                return false;
            if (name.empty()) {
                error = std::string(flag) + " needs a file name or -";
                return false;
            }
            out = name;
            return true;
        };
        std::string_view text;
        if (flag == "--headless") {
            options.headless = true;
        } else if (flag == "--script") {
            if (!fileValue(options.scriptPath))
                return std::nullopt;
            scriptGiven = true;
        } else if (flag == "--trace") {
            if (!fileValue(options.tracePath))
                return std::nullopt;
            traceGiven = true;
        } else if (flag == "--seed") {
            if (!value(text))
                return std::nullopt;
            std::uint64_t seed = 0;
            if (!ParseSeed(text, seed)) {
                error = "--seed needs a whole number from 0 to 18446744073709551615, not \"" +
                        std::string(text) + "\"";
                return std::nullopt;
            }
            // The optional keeps a given seed of 0 apart from no seed, for which the headless
            // driver draws a fresh one.
            options.seed = seed;
        } else if (flag == "--size") {
            if (!value(text))
                return std::nullopt;
            if (!ParseSize(text, options.width, options.height)) {
                error = "--size needs WIDTHxHEIGHT in pixels, each from 1 to 16384, not \"" +
                        std::string(text) + "\"";
                return std::nullopt;
            }
        } else if (flag == "--pixel-ratio") {
            if (!value(text))
                return std::nullopt;
            const std::string number(text);
            char* end = nullptr;
            const double ratio = std::strtod(number.c_str(), &end);
            if (number.empty() || end != number.c_str() + number.size() || !(ratio >= MinPixelRatio) ||
                !(ratio <= MaxPixelRatio)) {
                error = "--pixel-ratio needs a number from 0.5 to 8, not \"" + number + "\"";
                return std::nullopt;
            }
            options.pixelRatio = ratio;
            pixelRatioGiven = true;
        } else if (flag == "--weeks") {
            if (!value(text))
                return std::nullopt;
            if (text.empty()) {
                error = "--weeks needs a folder of week packs";
                return std::nullopt;
            }
            options.weeksFolder = std::string(text);
        } else if (flag == "--scan") {
            if (!value(text))
                return std::nullopt;
            const std::optional<double> seconds = ParseScanSeconds(text);
            if (!seconds) {
                error = "--scan needs seconds from 0.5 to 60, not \"" + std::string(text) + "\"";
                return std::nullopt;
            }
            options.scanSeconds = *seconds;
        } else if (flag == "--renderer") {
            if (!value(text))
                return std::nullopt;
            const std::optional<RendererPath> path = ParseRendererPath(text);
            if (!path) {
                error = "--renderer takes auto, gpu or software, not \"" + std::string(text) + "\"";
                return std::nullopt;
            }
            options.renderer = *path;
            rendererGiven = true;
        } else if (flag == "--windowed") {
            options.windowed = true;
            // The size is optional: taken when the next word reads WxH.
            if (i + 1 < argc) {
                // Only looked at here, and consumed by the extra ++i when it is a size.
                // "--windowed 800x600" takes both words; "--windowed --seed 5" leaves --seed for
                // the next turn; "--windowed 800" is an error, since a word that starts with a
                // digit can only be a size gone wrong.
                const std::string_view next = argv[i + 1];
                int w = 0;
                int h = 0;
                if (ParseSize(next, w, h)) {
                    options.windowWidth = w;
                    options.windowHeight = h;
                    ++i;
                } else if (!next.empty() && next.front() >= '0' && next.front() <= '9') {
                    error = "--windowed takes WIDTHxHEIGHT in points, each from 1 to 16384, not \"" +
                            std::string(next) + "\"";
                    return std::nullopt;
                }
            }
        } else {
            error = "unknown argument \"" + std::string(flag) + "\"";
            return std::nullopt;
        }
    }
    if (options.headless && !scriptGiven) {
        error = "--headless needs --script FILE";
        return std::nullopt;
    }
    if (options.headless && options.windowed) {
        error = "--windowed opens a window; it does not go with --headless";
        return std::nullopt;
    }
    if (options.headless && rendererGiven) {
        error = "--renderer chooses how the window draws; it does not go with --headless";
        return std::nullopt;
    }
    if (!options.headless && pixelRatioGiven) {
        error = "--pixel-ratio sets the headless screen's; a window takes the display's own";
        return std::nullopt;
    }
    if (!options.headless && (scriptGiven || traceGiven)) {
        error = "--script and --trace need --headless";
        return std::nullopt;
    }
    return options;
}

} // namespace ws
