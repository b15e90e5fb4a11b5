#include "platform/web/WebMain.h"

#include "platform/app/AppOptions.h"
#include "platform/app/HeadlessDriver.h"
#include "platform/app/SceneQuery.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/web/BrowserApp.h"

#include <emscripten.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

std::optional<ws::AppConfig> pageConfig;
std::unique_ptr<ws::BrowserApp> app;
std::string lastError;
// The page's packs, given before it starts the app.
std::vector<ws::ContentPack> pagePacks;

bool InBrowser() {
    // clang-format off
    return EM_ASM_INT({ return typeof window != 'undefined' ? 1 : 0; }) != 0;
    // clang-format on
}

} // namespace

namespace ws {

int RunWebApp(int argc, char** argv, const AppConfig& config) {
    if (InBrowser()) {
        pageConfig = config;
        return 0;
    }
    std::string error;
    const std::optional<AppOptions> options = AppOptions::Parse(argc, argv, error);
    if (!options) {
        std::fprintf(stderr, "wordstudy: %s\n%s\n", error.c_str(), AppOptions::Usage());
        return 1;
    }
    if (!options->headless) {
        std::fprintf(stderr, "wordstudy: under node only --headless --script FILE runs; open the site in a "
                             "browser for the app\n");
        return 1;
    }
    return RunHeadless(*options, config);
}

} // namespace ws

// The page's calls into the app (web/shell/app.js).
extern "C" {

// Before ws_web_start: a pack of content in the site's folder `folder`, with
// the texts of its description file and its clip manifest.
EMSCRIPTEN_KEEPALIVE void ws_web_add_pack(const char* folder, const char* text, const char* manifest) {
    pagePacks.push_back({folder ? folder : "", text ? text : "", manifest ? manifest : ""});
}

// Begins the app's start with the text of speech/manifest.tsv, the page's
// ?scan= (null when it has none) and the model the tab kept (null when
// none); the page then calls ws_web_start_step until it is done. Null when
// begun, else the reason it cannot start. Scan seconds it cannot use leave
// scanning off, said on the console.
EMSCRIPTEN_KEEPALIVE const char* ws_web_start(const char* manifest, double seed, const char* scan,
                                              const char* storedModel) {
    if (!pageConfig) {
        lastError = "the app's main has not run";
        return lastError.c_str();
    }
    double scanSeconds = 0;
    if (scan) {
        if (const std::optional<double> seconds = ws::AppOptions::ParseScanSeconds(scan))
            scanSeconds = *seconds;
        else
            std::fprintf(stderr,
                         "wordstudy: ?scan= needs seconds from 0.5 to 60, not \"%s\"; scanning is off\n",
                         scan);
    }
    app = std::make_unique<ws::BrowserApp>(*pageConfig);
    for (const ws::ContentPack& pack : pagePacks)
        app->AddPack(pack);
    const std::uint64_t chosen = seed >= 0 ? static_cast<std::uint64_t>(seed) : ws::Random::FreshSeed();
    app->BeginStart(manifest ? manifest : "", chosen, scanSeconds, storedModel ? storedModel : "");
    return nullptr;
}

// The next step of the start, each a task of the page's own: 1 while more
// remain, 0 once the app runs (its first frame is the page's next), -1 when
// it refused to start (ws_web_start_refusal says why).
EMSCRIPTEN_KEEPALIVE int ws_web_start_step() {
    if (!app)
        return -1;
    switch (app->StartStep(lastError)) {
    case ws::BrowserApp::Starting::More:
        return 1;
    case ws::BrowserApp::Starting::Started:
        return 0;
    case ws::BrowserApp::Starting::Refused:
        break;
    }
    app.reset();
    return -1;
}

EMSCRIPTEN_KEEPALIVE const char* ws_web_start_refusal() {
    return lastError.c_str();
}

EMSCRIPTEN_KEEPALIVE double ws_web_frame(double now) {
    return app ? app->Frame(now) : -1.0;
}

EMSCRIPTEN_KEEPALIVE int ws_web_pointer(int kind, int pointer, float x, float y) {
    if (!app || kind < 0 || kind > 3)
        return 0;
    return app->Pointer(static_cast<ws::BrowserApp::PointerKind>(kind), pointer, x, y) ? 1 : 0;
}

// A key of keyboard and switch play by name (the page maps the browser's
// keys); 1 when it was one, which asks for a frame.
EMSCRIPTEN_KEEPALIVE int ws_web_key(const char* name) {
    return app && name && app->KeyDown(name) ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE void ws_web_release_all() {
    if (app)
        app->ReleaseAllPointers();
}

// The tab is being hidden or left: the model is handed to the page now.
EMSCRIPTEN_KEEPALIVE void ws_web_save_model() {
    if (app)
        app->SaveModel();
}

EMSCRIPTEN_KEEPALIVE void ws_web_canvas_changed() {
    if (app)
        app->CanvasChanged();
}

// For the page's tests: the centre of the object a driver selector names
// (NAME, text:STRING, SCOPE/SEL, SEL#K) as "x y" in canvas pixels, or an
// empty string when nothing shown matches.
EMSCRIPTEN_KEEPALIVE const char* ws_web_locate(const char* selector) {
    static std::string answer;
    answer.clear();
    ws::Engine* engine = app ? app->GetEngine() : nullptr;
    if (!engine || !selector)
        return answer.c_str();
    const ws::SceneQuery query(engine->GetScene());
    std::string error;
    if (const ws::Object* object = query.Select(selector, error)) {
        const ws::Vec2 centre = object->Transform().GetScreenRect().Center();
        answer = std::to_string(centre.x) + " " +
                 std::to_string(static_cast<float>(engine->ScreenHeight()) - centre.y);
    }
    return answer.c_str();
}

// For the page's tests: the shown objects as the headless driver's
// `dump scene` gives them (the focused one and a picked tile marked).
EMSCRIPTEN_KEEPALIVE const char* ws_web_dump() {
    static std::string answer;
    ws::Engine* engine = app ? app->GetEngine() : nullptr;
    answer = engine ? ws::SceneQuery(engine->GetScene()).DumpJson() : "[]";
    return answer.c_str();
}

} // extern "C"
