#pragma once

#include "platform/render/AssetPaths.h"

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <utility>

typedef struct _TTF_Font TTF_Font;

namespace ws {

// The fonts text is set in, opened through SDL2_ttf. A text's font name picks
// a file: <assets>/fonts/<name>.ttf when the app ships one, else the
// system's Andika (regular, or bold when the name says "Bold"), a font made
// for beginning readers. Without Andika, DejaVu Sans stands in after one log
// line; without either, no text is drawn and layout keeps the headless
// metrics.
class FontLibrary {
public:
    explicit FontLibrary(AssetPaths assets = {});
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    bool HasFonts() const { return !regularFile.empty(); }
    // The file a font name is set in; empty when there is none.
    const std::filesystem::path& FileFor(std::string_view fontName);
    // The font opened at a pixel size, kept open for later calls. Null when
    // there is no font file or it cannot be opened (logged once).
    TTF_Font* Open(std::string_view fontName, int pixelSize);
    std::size_t OpenFontCount() const { return fonts.size(); }

private:
    AssetPaths assets;
    std::filesystem::path regularFile;
    std::filesystem::path boldFile;
    std::map<std::string, std::filesystem::path, std::less<>> fileByName;
    std::map<std::pair<std::string, int>, TTF_Font*> fonts;
    bool ttfReady = false;
};

} // namespace ws
