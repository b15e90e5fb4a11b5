#include "platform/app/SceneQuery.h"

#include "platform/core/JsonWrite.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Focusable.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayerOrder.h"
#include "platform/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace ws {
namespace {

bool AllDigits(std::string_view text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Pixels to two decimals: enough for a layout check, and stable in text.
double Pixels(float value) {
    return std::round(static_cast<double>(value) * 100.0) / 100.0;
}

// An object with drawing elements of its own shows only while one of them
// is drawn: a label switched off (the build area's hint once a tile lies
// there) is not on the screen, though its object is shown. An object with
// none (a frame that holds others) stays, as a scope for selectors.
bool ShowsOnScreen(const Object& object) {
    bool hasGraphic = false;
    for (std::size_t i = 0; i < object.GetComponentCount(); ++i) {
        if (const auto* graphic = ComponentAs<Graphic>(object.GetComponentAt(i))) {
            if (graphic->IsDrawn())
                return true;
            hasGraphic = true;
        }
    }
    return !hasGraphic;
}

bool IsPicked(const Object& object) {
    for (std::size_t i = 0; i < object.GetComponentCount(); ++i) {
        const auto* focusable = ComponentAs<Focusable>(object.GetComponentAt(i));
        if (focusable && focusable->IsPicked())
            return true;
    }
    return false;
}

} // namespace

SceneQuery::SceneQuery(const Scene& scene) {
    // Objects outside every layer (the model, the audio player) are never
    // drawn: they have no place on the screen to list or tap.
    VisitDrawnObjects(scene, [this](Layer&, Object& object) {
        if (ShowsOnScreen(object))
            objects.push_back(&object);
    });
}

const std::string* SceneQuery::OwnText(const Object& object) {
    // A switched-off text shows nothing, as a switched-off image does.
    const Text* text = object.GetComponent<Text>();
    return text && text->IsEnabled() ? &text->text : nullptr;
}

const Sprite* SceneQuery::OwnSprite(const Object& object) {
    // A switched-off image (a tack of a word at home) shows no picture.
    const Image* image = object.GetComponent<Image>();
    return image && image->IsEnabled() && !image->GetActiveSprite().IsEmpty() ? &image->GetActiveSprite()
                                                                              : nullptr;
}

float SceneQuery::FontPixels(const Text& text) {
    // The em size as drawn: the font size in local units times the scale
    // of the whole chain up to the screen.
    const Object* object = text.GetObject();
    const float scale = object ? std::abs(object->Transform().GetLossyScale().y) : 1;
    return static_cast<float>(text.fontSize) * scale;
}

std::string SceneQuery::PathOf(const Object& object) {
    std::string path = object.GetName();
    for (const Object* p = object.GetParent(); p; p = p->GetParent())
        path = p->GetName() + "/" + path;
    return path;
}

Object* SceneQuery::Select(std::string_view selector, std::string& error) const {
    const std::string quoted = "\"" + std::string(selector) + "\"";
    std::string_view rest = selector;
    long k = 1;
    if (const std::size_t hash = rest.rfind('#');
        hash != std::string_view::npos && AllDigits(rest.substr(hash + 1))) {
        const std::string_view digits = rest.substr(hash + 1);
        if (digits.size() > 6 || (k = std::stol(std::string(digits))) < 1) {
            error = "the match number in " + quoted + " must be from 1 to 999999";
            return nullptr;
        }
        rest = rest.substr(0, hash);
    }

    const Object* scope = nullptr;
    auto inScope = [&scope](const Object* object) {
        return !scope || object->IsDescendantOf(scope);
    };
    while (rest.substr(0, 5) != "text:") {
        const std::size_t slash = rest.find('/');
        if (slash == std::string_view::npos)
            break;
        const std::string_view scopeName = rest.substr(0, slash);
        const auto found = std::find_if(objects.begin(), objects.end(), [&](const Object* object) {
            return inScope(object) && object->GetName() == scopeName;
        });
        if (found == objects.end()) {
            error = "no shown object named \"" + std::string(scopeName) + "\" to search below, in " + quoted;
            return nullptr;
        }
        scope = *found;
        rest = rest.substr(slash + 1);
    }

    const bool byText = rest.substr(0, 5) == "text:";
    const std::string_view wanted = byText ? rest.substr(5) : rest;
    if (!byText && wanted.empty()) {
        error = "empty selector " + quoted;
        return nullptr;
    }
    long seen = 0;
    for (Object* object : objects) {
        if (!inScope(object))
            continue;
        const std::string* text = byText ? OwnText(*object) : nullptr;
        const bool match = byText ? text && *text == wanted : object->GetName() == wanted;
        if (match && ++seen == k)
            return object;
    }
    if (seen > 0)
        error = "only " + std::to_string(seen) +
                (seen == 1 ? " shown object matches " : " shown objects match ") + quoted;
    else
        error = "no shown object matches " + quoted;
    return nullptr;
}

std::string SceneQuery::DumpJson() const {
    const EventSystem* events = EventSystem::Current();
    const Object* focused = events ? events->Focus().GetFocused() : nullptr;
    Json json = Json::array();
    for (const Object* object : objects) {
        const Rect rect = object->Transform().GetScreenRect();
        Json entry = {{"name", object->GetName()}, {"path", PathOf(*object)}, {"tag", object->GetTag()}};
        if (const std::string* text = OwnText(*object))
            entry["text"] = *text;
        if (const Sprite* sprite = OwnSprite(*object))
            entry["sprite"] = sprite->name;
        if (const Text* text = object->GetComponent<Text>(); text && text->IsEnabled())
            entry["fontPx"] = JsonNumber(Pixels(FontPixels(*text)));
        if (object == focused)
            entry["focused"] = true;
        if (IsPicked(*object))
            entry["picked"] = true;
        entry["x"] = JsonNumber(Pixels(rect.x));
        entry["y"] = JsonNumber(Pixels(rect.y));
        entry["w"] = JsonNumber(Pixels(rect.w));
        entry["h"] = JsonNumber(Pixels(rect.h));
        json.push_back(std::move(entry));
    }
    return JsonLine(json);
}

} // namespace ws
