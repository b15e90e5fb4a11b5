#pragma once

#include "platform/render/AssetPaths.h"

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

typedef struct _TTF_Font TTF_Font;

namespace ws {

// A family's files; the bold one may be the regular one.
struct FontFamilyFiles {
    std::string name;
    std::filesystem::path regular;
    std::filesystem::path bold;
};

// The fonts text is set in, opened through SDL2_ttf. A text's font name picks
// a file: <assets>/fonts/<name>.ttf when the app ships one, else the
// system's Andika (regular, or bold when the name says "Bold"), a font made
// for beginning readers. Without Andika, DejaVu Sans stands in after one log
// line; without either, no text is drawn and layout keeps the headless
// metrics. A file that is there but cannot be opened (broken, cut off,
// unreadable) is reported once and passed over the same way: a shipped
// font falls back to the family, Andika to DejaVu Sans.
class FontLibrary {
public:
    explicit FontLibrary(AssetPaths assets = {});
    // The given families, in order, in place of the system's (tests).
    FontLibrary(AssetPaths assets, std::vector<FontFamilyFiles> families);
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    bool HasFonts() const { return hasFonts; }
    // The file a font name is set in, passing over files that failed to
    // open; empty when there is none.
    const std::filesystem::path& FileFor(std::string_view fontName);
    // The font opened at a pixel size, kept open for later calls. Null when
    // no font file of the name's fallbacks can be opened.
    TTF_Font* Open(std::string_view fontName, int pixelSize);
    // What the glyphs of a font name are made from, for keeping them
    // between runs: its file (path, size and time), SDL2_ttf's and
    // FreeType's versions. Empty when there is no file.
    std::string RasteriserIdentity(std::string_view fontName);
    std::size_t OpenFontCount() const { return fonts.size(); }

private:
    struct Family {
        FontFamilyFiles files;
        // The system family to look for on first use (an index into the
        // known ones); -1 once looked for, or for a given family.
        int lookFor = -1;
    };

    const FontFamilyFiles& FamilyAt(std::size_t index);
    bool Usable(const std::filesystem::path& file) const;
    void MarkBroken(const std::filesystem::path& file);

    AssetPaths assets;
    std::vector<Family> families;
    bool hasFonts = false;
    std::map<std::string, std::filesystem::path, std::less<>> fileByName;
    std::set<std::filesystem::path> brokenFiles;
    std::map<std::pair<std::string, int>, TTF_Font*> fonts;
    bool ttfReady = false;
};

} // namespace ws
