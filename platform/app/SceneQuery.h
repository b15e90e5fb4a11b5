#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace ws {

class Object;
class Scene;
struct Sprite;
class Text;

// The driver's view of a screen: its shown objects on drawing layers, in
// "first" order (the layers by sort order, each depth first with children in
// order, as the screen is drawn). Objects that belong to no layer are not in it.
class SceneQuery {
public:
    explicit SceneQuery(const Scene& scene);

    const std::vector<Object*>& Objects() const { return objects; }

    // Resolves a selector (NAME, text:STRING, SCOPE/SEL, SEL#K); null with a
    // message in `error` when nothing matches.
    Object* Select(std::string_view selector, std::string& error) const;

    // The shown objects as one line of JSON: a list of {name, path, tag,
    // text and fontPx (only for an object with a text element of its own), sprite (only
    // for one whose own image element shows a picture), x, y, w, h}.
    std::string DumpJson() const;

    // The object's own text element, or null.
    static const std::string* OwnText(const Object& object);
    // The picture the object's own image element shows now (a button's
    // pressed look included), or null when it shows none.
    static const Sprite* OwnSprite(const Object& object);
    // The em size of the text as drawn, in device pixels.
    static float FontPixels(const Text& text);
    // Names from the root, joined by '/'.
    static std::string PathOf(const Object& object);

private:
    std::vector<Object*> objects;
};

} // namespace ws
