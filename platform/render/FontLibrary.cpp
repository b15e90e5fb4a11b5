/*
 * Picks a file for each font name and keeps the fonts opened from it. FileFor tries the shipped
 * font, then the families in order, and remembers its answer by name; Open turns that file into a
 * font for one pixel size. When opening fails, Open marks the file broken, which drops the
 * remembered answers that used it, and asks FileFor again until a file opens or none is left.
 * System families are searched for on first use, since the search may start another process.
 */
#include "platform/render/FontLibrary.h"

#include "platform/core/Log.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <iterator>
#include <optional>
#include <system_error>

namespace ws {

namespace {

bool IsFile(const std::filesystem::path& path) {
    std::error_code error;
    return !path.empty() && std::filesystem::is_regular_file(path, error);
}

// Asks fontconfig; only when the usual Debian place has no file, since
// starting fc-match costs more than the whole first frame.
std::filesystem::path FontconfigMatch(const char* pattern, std::string_view mustContain) {
    // The format prints the path without a line break, so the output can be used as a path
    // unchanged. The pattern stands inside single quotes and must not contain one.
    const std::string command = std::string("fc-match -f '%{file}' '") + pattern + "' 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return {};
    std::array<char, 512> buffer{};
    std::string output;
    // A path longer than the buffer arrives in several pieces, which are joined here.
    while (std::fgets(buffer.data(), static_cast<int>(buffer.size()), pipe))
        output += buffer.data();
    pclose(pipe);
    // fc-match always answers with some font; only the asked-for family counts.
    if (output.find(mustContain) == std::string::npos || !IsFile(output))
        return {};
    return output;
}

// The name is also the text that a path from fontconfig must contain, with the same upper and
// lower case. "DejaVu" is found in "DejaVuSans.ttf"; "DejaVu Sans", with its space, would not be.
struct SystemFamily {
    const char* name;
    const char* regularPath;
    const char* boldPath;
    const char* pattern;
    const char* boldPattern;
};

constexpr SystemFamily Andika{"Andika", "/usr/share/fonts/truetype/andika/Andika-Regular.ttf",
                              "/usr/share/fonts/truetype/andika/Andika-Bold.ttf", "Andika:style=Regular",
                              "Andika:style=Bold"};
constexpr SystemFamily DejaVu{"DejaVu", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                              "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
                              "DejaVu Sans:style=Book", "DejaVu Sans:style=Bold"};
// In the order they stand in for each other.
constexpr const SystemFamily* SystemFamilies[] = {&Andika, &DejaVu};

// Only the regular file is required. On success both paths are filled, the bold one with the
// regular file if need be; on failure the regular path is left empty, which is what the
// constructor tests.
bool FindFamily(const SystemFamily& family, std::filesystem::path& regular, std::filesystem::path& bold) {
    regular = IsFile(family.regularPath) ? std::filesystem::path(family.regularPath)
                                         : FontconfigMatch(family.pattern, family.name);
    if (regular.empty())
        return false;
    bold = IsFile(family.boldPath) ? std::filesystem::path(family.boldPath)
                                   : FontconfigMatch(family.boldPattern, family.name);
    if (bold.empty())
        bold = regular;
    return true;
}

// Finds the word anywhere in the name, in any case. The lambda takes an unsigned char because
// std::tolower is undefined for negative values.
bool SaysBold(std::string_view name) {
    std::string lower(name);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower.find("bold") != std::string::npos;
}

} // namespace

FontLibrary::FontLibrary(AssetPaths assetPaths) : assets(std::move(assetPaths)) {
    // Counted: each library's TTF_Quit undoes its own TTF_Init only, so
    // several renderers (one a screen size) can live side by side.
    if (TTF_Init() != 0) {
        Log::Once(LogLevel::Error, "ttf-init", std::string("text cannot be drawn: ") + TTF_GetError());
        return;
    }
    // Set only after TTF_Init succeeds, so the destructor calls TTF_Quit exactly when there is
    // something to undo.
    ttfReady = true;
    // Stores names and table indices only. All entries must be in place before FamilyAt is called,
    // as it returns references into this vector.
    for (std::size_t i = 0; i < std::size(SystemFamilies); ++i)
        families.push_back({{SystemFamilies[i]->name, {}, {}}, static_cast<int>(i)});
    // DejaVu Sans is looked for only when Andika is missing or broken:
    // asking fontconfig costs more than a frame.
    if (!FamilyAt(0).regular.empty()) {
        hasFonts = true;
        return;
    }
    if (!FamilyAt(1).regular.empty()) {
        hasFonts = true;
        Log::Once(LogLevel::Warning, "font-andika-missing",
                  "font Andika not found (Debian package fonts-sil-andika): text is set in DejaVu Sans");
        return;
    }
    Log::Once(LogLevel::Error, "font-missing",
              "no font found (neither Andika nor DejaVu Sans is installed): text is not drawn");
}

FontLibrary::FontLibrary(AssetPaths assetPaths, std::vector<FontFamilyFiles> given)
    : assets(std::move(assetPaths)) {
    // Counted: each library's TTF_Quit undoes its own TTF_Init only, so
    // several renderers (one a screen size) can live side by side.
    if (TTF_Init() != 0) {
        Log::Once(LogLevel::Error, "ttf-init", std::string("text cannot be drawn: ") + TTF_GetError());
        return;
    }
    ttfReady = true;
    // The index -1 keeps FamilyAt from searching, so the given paths are used as they are. A
    // non-empty regular path is enough to set hasFonts; whether the file opens shows only in Open.
    for (FontFamilyFiles& files : given) {
        hasFonts = hasFonts || !files.regular.empty();
        families.push_back({std::move(files), -1});
    }
}

std::string FontLibrary::RasteriserIdentity(std::string_view fontName) {
    if (!ttfReady)
        return {};
    // Goes through FileFor, so the result follows the fallbacks: once Open has marked a file
    // broken, the same name yields the identity of the file that replaced it.
    const std::filesystem::path& file = FileFor(fontName);
    if (file.empty())
        return {};
    std::error_code sizeError;
    std::error_code timeError;
    const auto size = std::filesystem::file_size(file, sizeError);
    const auto time = std::filesystem::last_write_time(file, timeError);
    // A file whose size or time cannot be read gives no identity at all, not a partial one.
    if (sizeError || timeError)
        return {};
    int major = 0, minor = 0, patch = 0;
    TTF_GetFreeTypeVersion(&major, &minor, &patch);
    const SDL_version* ttf = TTF_Linked_Version();
    return file.string() + " " + std::to_string(size) + " " +
           std::to_string(time.time_since_epoch().count()) + " ttf " + std::to_string(ttf->major) + "." +
           std::to_string(ttf->minor) + "." + std::to_string(ttf->patch) + " freetype " +
           std::to_string(major) + "." + std::to_string(minor) + "." + std::to_string(patch);
}

FontLibrary::~FontLibrary() {
    // Fonts have to be closed before TTF_Quit shuts the library down.
    for (auto& [key, font] : fonts)
        if (font)
            TTF_CloseFont(font);
    if (ttfReady)
        TTF_Quit();
}

const FontFamilyFiles& FontLibrary::FamilyAt(std::size_t index) {
    Family& family = families[index];
    if (family.lookFor >= 0) {
        FindFamily(*SystemFamilies[family.lookFor], family.files.regular, family.files.bold);
        // Cleared even when nothing was found, so a fruitless search is not repeated for later
        // names.
        family.lookFor = -1;
    }
    return family.files;
}

bool FontLibrary::Usable(const std::filesystem::path& file) const {
    return !file.empty() && brokenFiles.count(file) == 0;
}

// The answer is remembered even when it is empty. The returned reference points into fileByName
// and lasts until MarkBroken erases that entry, so a caller that may mark the file needs a copy.
const std::filesystem::path& FontLibrary::FileFor(std::string_view fontName) {
    const auto known = fileByName.find(fontName);
    if (known != fileByName.end())
        return known->second;
    std::filesystem::path file;
    std::string problem;
    if (const auto shipped = fontName.empty() ? std::nullopt : assets.FindFont(fontName, &problem);
        shipped && Usable(*shipped))
        file = *shipped;
    // The preferred style of each family in turn, then its other style.
    const bool bold = SaysBold(fontName);
    // The loop stops at the first usable file, so a later family is not searched for while an
    // earlier one serves. For a name with "Bold" and no shipped font the order is Andika bold,
    // Andika regular, DejaVu bold, DejaVu regular.
    for (std::size_t i = 0; file.empty() && i < families.size(); ++i) {
        const FontFamilyFiles& family = FamilyAt(i);
        for (const std::filesystem::path* candidate :
             {bold ? &family.bold : &family.regular, bold ? &family.regular : &family.bold}) {
            if (Usable(*candidate)) {
                file = *candidate;
                break;
            }
        }
    }
    // Only a failed search for a shipped font fills in the problem, so the file named here is a
    // fallback or empty.
    if (!problem.empty())
        Log::Once(LogLevel::Warning, "font-unusable:" + std::string(fontName),
                  "font " + std::string(fontName) + ": " + problem + "; text is set in " +
                      (file.empty() ? std::string("no font (not drawn)") : file.string()));
    return fileByName.emplace(std::string(fontName), std::move(file)).first->second;
}

// Both steps are needed: without erasing the remembered names, FileFor would keep returning the
// broken file and the loop in Open would not end. The argument must not refer to an entry of
// fileByName, since that entry is erased while the argument is still compared.
void FontLibrary::MarkBroken(const std::filesystem::path& file) {
    brokenFiles.insert(file);
    // Every name set in the file looks for its font again.
    for (auto entry = fileByName.begin(); entry != fileByName.end();)
        entry = entry->second == file ? fileByName.erase(entry) : std::next(entry);
}

// A file that fails at one size is passed over for every size from then on. Fonts already opened
// from it stay in the map until the destructor, so pointers handed out earlier remain valid.
TTF_Font* FontLibrary::Open(std::string_view fontName, int pixelSize) {
    if (!ttfReady)
        return nullptr;
    // Files that fail are reported once the font the text ends up in is known.
    std::vector<std::pair<std::filesystem::path, std::string>> failures;
    TTF_Font* font = nullptr;
    while (true) {
        // A copy, because MarkBroken below erases the map entry that the returned reference points
        // to.
        const std::filesystem::path file = FileFor(fontName);
        if (file.empty())
            break;
        // Keyed by file and not by name, so names that resolve to the same file share one open
        // font. Sizes below 1 count as 1.
        auto key = std::make_pair(file.string(), std::max(1, pixelSize));
        if (const auto open = fonts.find(key); open != fonts.end()) {
            font = open->second;
            break;
        }
        if ((font = TTF_OpenFont(key.first.c_str(), key.second))) {
            fonts.emplace(std::move(key), font);
            break;
        }
        // Each failure marks a file broken, so this ends.
        failures.emplace_back(file, TTF_GetError());
        MarkBroken(file);
    }
    // Answered from the remembered names, as the last FileFor call in the loop stored its result.
    // It is empty when every candidate failed.
    const std::filesystem::path& used = FileFor(fontName);
    for (const auto& [file, why] : failures)
        Log::Once(LogLevel::Error, "font-open:" + file.string(),
                  "font " + file.string() + " cannot be opened (" + why + "): text is set in " +
                      (used.empty() ? std::string("no font (not drawn)") : used.string()));
    return font;
}

} // namespace ws
