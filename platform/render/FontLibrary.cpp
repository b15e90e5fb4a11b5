#include "platform/render/FontLibrary.h"

#include "platform/core/Log.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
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
    const std::string command = std::string("fc-match -f '%{file}' '") + pattern + "' 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return {};
    std::array<char, 512> buffer{};
    std::string output;
    while (std::fgets(buffer.data(), static_cast<int>(buffer.size()), pipe))
        output += buffer.data();
    pclose(pipe);
    // fc-match always answers with some font; only the asked-for family counts.
    if (output.find(mustContain) == std::string::npos || !IsFile(output))
        return {};
    return output;
}

struct Family {
    const char* name;
    const char* regularPath;
    const char* boldPath;
    const char* pattern;
    const char* boldPattern;
};

constexpr Family Andika{"Andika", "/usr/share/fonts/truetype/andika/Andika-Regular.ttf",
                        "/usr/share/fonts/truetype/andika/Andika-Bold.ttf", "Andika:style=Regular",
                        "Andika:style=Bold"};
constexpr Family DejaVu{"DejaVu", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                        "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", "DejaVu Sans:style=Book",
                        "DejaVu Sans:style=Bold"};

bool FindFamily(const Family& family, std::filesystem::path& regular, std::filesystem::path& bold) {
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

bool SaysBold(std::string_view name) {
    std::string lower(name);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower.find("bold") != std::string::npos;
}

} // namespace

FontLibrary::FontLibrary(AssetPaths assetPaths) : assets(std::move(assetPaths)) {
    if (TTF_WasInit() == 0 && TTF_Init() != 0) {
        Log::Once(LogLevel::Error, "ttf-init", std::string("text cannot be drawn: ") + TTF_GetError());
        return;
    }
    ttfReady = true;
    if (FindFamily(Andika, regularFile, boldFile))
        return;
    if (FindFamily(DejaVu, regularFile, boldFile)) {
        Log::Once(LogLevel::Warning, "font-andika-missing",
                  "font Andika not found (Debian package fonts-sil-andika): text is set in DejaVu Sans");
        return;
    }
    Log::Once(LogLevel::Error, "font-missing",
              "no font found (neither Andika nor DejaVu Sans is installed): text is not drawn");
}

FontLibrary::~FontLibrary() {
    for (auto& [key, font] : fonts)
        if (font)
            TTF_CloseFont(font);
    if (ttfReady)
        TTF_Quit();
}

const std::filesystem::path& FontLibrary::FileFor(std::string_view fontName) {
    if (fontName.empty())
        return regularFile;
    const auto known = fileByName.find(fontName);
    if (known != fileByName.end())
        return known->second;
    std::filesystem::path file;
    if (const auto shipped = assets.FindFont(fontName))
        file = *shipped;
    else
        file = SaysBold(fontName) ? boldFile : regularFile;
    return fileByName.emplace(std::string(fontName), std::move(file)).first->second;
}

TTF_Font* FontLibrary::Open(std::string_view fontName, int pixelSize) {
    if (!ttfReady)
        return nullptr;
    const std::filesystem::path& file = FileFor(fontName);
    if (file.empty())
        return nullptr;
    auto key = std::make_pair(file.string(), std::max(1, pixelSize));
    const auto open = fonts.find(key);
    if (open != fonts.end())
        return open->second;
    TTF_Font* font = TTF_OpenFont(key.first.c_str(), key.second);
    if (!font)
        Log::Once(LogLevel::Error, "font-open:" + key.first,
                  "font " + key.first + " cannot be opened: " + TTF_GetError());
    fonts.emplace(std::move(key), font);
    return font;
}

} // namespace ws
