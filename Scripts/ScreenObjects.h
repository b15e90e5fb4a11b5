#pragma once

#include "platform/core/Ref.h"

namespace ws {
class Button;
class Image;
class Object;
class Text;
} // namespace ws

// How the game screens read their design's objects. A null object gives null.
namespace ScreenObjects {

// The label of an object: the first text element on it or below it, depth
// first, children in order (hidden ones included).
ws::Text* LabelOf(const ws::Object* object);
// Its image: the first image element found the same way.
ws::Image* ImageOf(const ws::Object* object);
// The button on the object or below it.
ws::Button* ButtonOf(const ws::Object* object);
// Shows or hides the object while it exists.
void Show(const ws::Ref<ws::Object>& object, bool shown);
// Detaches the object from its parent so that it is no longer part of the
// screen: it is neither drawn nor found, and it is released with the screen.
void TakeOffScreen(ws::Object* object);

} // namespace ScreenObjects
