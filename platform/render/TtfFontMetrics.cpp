/*
 * Measures text through SDL_ttf at one fixed reference size and scales the result linearly to the
 * size asked for. When the font can't be opened, the headless estimates answer instead. LineWidth
 * remembers its reference widths, so its const calls write to widths and keyBuffer and must not
 * overlap.
 */
#include "platform/render/TtfFontMetrics.h"

#include "platform/ui/HeadlessFontMetrics.h"

#include <SDL_ttf.h>

namespace ws {

namespace {

constexpr std::size_t MaxRememberedWidths = 8192;
const HeadlessFontMetrics fallbackMetrics;

} // namespace

TTF_Font* TtfFontMetrics::ReferenceFont(std::string_view font) const {
    // Unhinted glyph advances scale in proportion with the size. A text drawn
    // at exactly the reference size shares this font, which only softens it
    // a little.
    TTF_Font* reference = library->Open(font, ReferenceSize);
    if (reference && TTF_GetFontHinting(reference) != TTF_HINTING_NONE)
        TTF_SetFontHinting(reference, TTF_HINTING_NONE);
    return reference;
}

float TtfFontMetrics::LineWidth(std::string_view font, int fontSize, std::string_view line) const {
    TTF_Font* reference = ReferenceFont(font);
    if (!reference)
        return fallbackMetrics.LineWidth(font, fontSize, line);
    if (line.empty())
        return 0;
    // The newline keeps font and line apart: without it, font "ab" with line "c" would share a key
    // with font "a" and line "bc".
    keyBuffer.assign(font);
    keyBuffer += '\n';
    keyBuffer.append(line);
    auto found = widths.find(keyBuffer);
    if (found == widths.end()) {
        if (widths.size() >= MaxRememberedWidths)
            widths.clear();
        int width = 0;
        int height = 0;
        const std::string text(line);
        // SDL_ttf needs a terminated string, which a string_view doesn't promise. A failed
        // measurement is remembered as width 0.
        if (TTF_SizeUTF8(reference, text.c_str(), &width, &height) != 0)
            width = 0;
        found = widths.emplace(keyBuffer, width).first;
    }
    // A reference width of 640 at font size 32 gives 640 * 32 / 128 = 160.
    return static_cast<float>(found->second) * static_cast<float>(fontSize) /
           static_cast<float>(ReferenceSize);
}

float TtfFontMetrics::LineHeight(std::string_view font, int fontSize) const {
    TTF_Font* reference = ReferenceFont(font);
    if (!reference)
        return fallbackMetrics.LineHeight(font, fontSize);
    return static_cast<float>(TTF_FontLineSkip(reference)) * static_cast<float>(fontSize) /
           static_cast<float>(ReferenceSize);
}

float TtfFontMetrics::GlyphBoxHeightPerSize(std::string_view font) const {
    TTF_Font* reference = ReferenceFont(font);
    if (!reference)
        return HeadlessFontMetrics::LineHeightPerSize;
    return static_cast<float>(TTF_FontHeight(reference)) / static_cast<float>(ReferenceSize);
}

} // namespace ws
