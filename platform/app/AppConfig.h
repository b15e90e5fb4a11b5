#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ws {

class AudioOutput;
class FontMetrics;
class Object;
class ClipStore;
class Screens;
struct AppOptions;
struct AppConfig;

// Runs the app in a window; returns the exit status.
using NativeRunner = int (*)(const AppOptions& options, const AppConfig& config);

// Content that a web page brings beside the app's own, where there are no
// folders to read: its folder in the site, and the texts of its description
// file and of its clip manifest (files named from the site, as in the app's
// own manifest).
struct ContentPack {
    std::string folder;
    std::string text;
    std::string manifest;
};

// What the app plugs into the engine layer's runners. Only registerScreens
// is required.
struct AppConfig {
    // Registers every screen builder by index; screen 0 opens first.
    std::function<void(Screens&)> registerScreens;

    // Runs once before screen 0 is built; a message refuses the start (broken
    // content tables, say) and is shown to whoever started the app.
    std::function<std::optional<std::string>()> startupCheck;

    // Hands the app its audio output before screen 0 is built, and null once
    // the engine is gone.
    std::function<void(AudioOutput*)> useAudioOutput;

    // Told the command line before anything else runs (its --weeks folders).
    std::function<void(const AppOptions&)> useOptions;

    // The browser: reads some of the page's content packs, in the page's
    // order, and adds their clips to `clips`, before the audio output and
    // the screens are made. The start reads them a part at a time (one
    // pack a step); `afresh` is set for the first part, which forgets the
    // packs an earlier start read.
    std::function<void(std::span<const ContentPack> packs, bool afresh, ClipStore& clips)> usePacks;

    // The clips the audio output knows. Unset: the asset folder's manifest.
    std::function<ClipStore()> loadClips;

    // The application model as one line of JSON, for `dump model`. The
    // browser also keeps it in the tab after every change (BrowserApp), so
    // that a reload can resume the run.
    std::function<std::string(int screenIndex)> dumpModel;

    // The plain-text name of a focused object ("" for none), which the
    // browser's live region gives screen readers as the focus moves. Unset:
    // the text it shows, else its object name in words.
    std::function<std::string(const Object& focused)> focusName;

    // Reads a model that dumpModel wrote back into the app, before the first
    // screen is built, and gives the screen to open; nullopt with the reason
    // in `error` when it is damaged or foreign, which changes nothing. Only
    // the browser calls it (a reload of the tab); the native app keeps nothing.
    std::function<std::optional<int>(std::string_view stored, std::string& error)> restoreModel;

    // Writes a PNG of the screen as it would be drawn now; false with a
    // message in `error` when it could not. Unset until a renderer exists.
    std::function<bool(const std::string& path, int width, int height, std::string& error)> screenshot;
    // The metrics of the font files that draw the text. A headless run lays
    // its text out with them, so that a dump, a screenshot and the window
    // agree to the pixel on where every text is; unset, the stand-in
    // HeadlessFontMetrics apply. The metrics must outlive every run.
    std::function<const FontMetrics*()> textMetrics;

    // Seconds until the app has stopped speaking (0 when quiet): with --scan
    // the focus waits for them before it moves on, so a screen's help plays
    // first. Unset: the scan never waits.
    std::function<double()> scanHold;

    // The windowed runner; null: the one the engine layer was built with
    // (DefaultNativeRunner), if any.
    NativeRunner nativeRunner = nullptr;
};

// The native runner built into the engine layer, or null in a build without one.
NativeRunner DefaultNativeRunner();

} // namespace ws
