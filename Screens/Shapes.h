#pragma once

// How a screen design follows the layout class. A builder makes its objects
// once; the frames, sizes and font sizes that differ between the classes
// come from one table of the screen's design values with an entry per class
// (Design<D>), read by small functions that the builder attaches to the
// objects. They run when the object is made and again at every change of
// screen size (the engine tells every ShapedFrame at the start of the next
// frame), so a rotation re-lays the screen out without rebuilding it and
// loses nothing of the game's state.

#include "platform/core/Component.h"
#include "platform/core/LayoutClass.h"
#include "platform/core/LayoutReceiver.h"
#include "platform/core/Math.h"
#include "platform/ui/Sprite.h"

#include <array>
#include <functional>
#include <string>
#include <utility>

namespace ws {
class Button;
class Object;
} // namespace ws

namespace ScreenParts {

// One value for each layout class, in the order of ws::LayoutClass:
// landscape tablet, landscape phone, portrait tablet, portrait phone.
template <class T>
using PerClass = std::array<T, ws::LayoutClassCount>;

// The running engine's layout class (landscape tablet without an engine).
ws::LayoutClass CurrentLayoutClass();

template <class T>
const T& ForCurrentClass(const PerClass<T>& table) {
    return table[static_cast<std::size_t>(ws::IndexOf(CurrentLayoutClass()))];
}

// A box's place in its parent, as MakeBox gives it: its pivot (the anchor
// point unless given) placed `position` design units from the anchor point.
struct Frame {
    ws::Vec2 anchor{0.5f, 0.5f};
    ws::Vec2 position{};
    ws::Vec2 size{100, 100};
    ws::Vec2 pivot{-1, -1}; // negative: the anchor
};
void ApplyFrame(ws::Object& object, const Frame& frame);

// Runs its function on its object when added and after every change of
// screen size. Copies (a finished word's panel) keep it.
class ShapedFrame final : public ws::Component, public ws::LayoutReceiver {
public:
    using Function = std::function<void(ws::Object&)>;
    explicit ShapedFrame(Function f) : apply(std::move(f)) {}
    ShapedFrame(const ShapedFrame&) = default;
    WS_COMPONENT_COPYABLE(ShapedFrame)

    Pass LayoutPass() const override { return Pass::Frames; }
    void OnLayoutChanged() override;

private:
    Function apply;
};

// Attaches `apply` to `object` and runs it at once. Returns the object.
ws::Object* Shape(ws::Object* object, ShapedFrame::Function apply);

// Opens the current screen again when a change of screen size changes the
// layout class: for a screen whose structure (not only its frames) differs
// between the classes and that holds no state of play (the level choices).
void ReopenOnLayoutClassChange(ws::Object* object);

// Where a popover's confirm and cancel buttons stand (see AddConfirmAndCancel).
struct ConfirmAndCancelPlace {
    float buttonsX;
    float buttonsY;
    float buttonSize;
};
void PlaceConfirmAndCancel(ws::Object& card, const std::string& name, const ConfirmAndCancelPlace& place);

// Sets the font size of every text element in `object` and below it (an
// outlined label's copies included).
void SetFontSizes(ws::Object& object, int fontSize);

// A screen's table of design values, D, one for each layout class.
template <class D>
class Design {
public:
    explicit Design(const PerClass<D>& values) : table(&values) {}

    const D& Now() const { return ForCurrentClass(*table); }

    // Runs `apply` with the current class's values, now and at every change.
    ws::Object* Shape(ws::Object* object, std::function<void(ws::Object&, const D&)> apply) const {
        const PerClass<D>* values = table;
        return ScreenParts::Shape(object, [values, apply = std::move(apply)](ws::Object& o) {
            apply(o, ForCurrentClass(*values));
        });
    }
    // Gives `object` the frame that `frameOf` reads from the values.
    ws::Object* Place(ws::Object* object, std::function<Frame(const D&)> frameOf) const {
        return Shape(
            object, [frameOf = std::move(frameOf)](ws::Object& o, const D& d) { ApplyFrame(o, frameOf(d)); });
    }
    // The font size of the texts in `object` from the values.
    ws::Object* Font(ws::Object* object, std::function<int(const D&)> sizeOf) const {
        return Shape(object,
                     [sizeOf = std::move(sizeOf)](ws::Object& o, const D& d) { SetFontSizes(o, sizeOf(d)); });
    }

    // The confirm and cancel buttons that AddConfirmAndCancel put on `card`.
    void ConfirmAndCancel(ws::Object* card, const std::string& name,
                          std::function<ConfirmAndCancelPlace(const D&)> placeOf) const {
        Shape(card, [name, placeOf = std::move(placeOf)](ws::Object& o, const D& d) {
            PlaceConfirmAndCancel(o, name, placeOf(d));
        });
    }

private:
    const PerClass<D>* table;
};

} // namespace ScreenParts
