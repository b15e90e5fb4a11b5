#pragma once

#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"

#include <functional>
#include <string>
#include <vector>

namespace ws {
class Button;
class Image;
class Object;
} // namespace ws

// Building blocks shared by the screen designs. Sizes and positions are
// design units (a design 1536 units high); a screen is 2048 units wide at
// 4:3 and 2732 at 16:9, so the parts anchor to the edges they belong to and
// keep their content within the central 2048 units.
namespace ScreenParts {

// Colours of the shell screens.
inline const ws::Color Navy = ws::Color::Rgb255(23, 50, 92);
inline const ws::Color White = ws::Color::Rgb255(255, 255, 255);
inline const ws::Color Purple = ws::Color::Rgb255(94, 60, 178);

// The font of every label: a typeface made for beginning readers.
inline constexpr const char* LabelFont = "Andika-Bold";
inline constexpr const char* BodyFont = "Andika";

// A root object with a drawing layer in design units.
ws::Object* MakeCanvas(const std::string& name, int sortOrder = 0);

// A child of the given size, its pivot placed `position` away from the
// anchor point (fractions of the parent's rectangle).
ws::Object* MakeBox(const std::string& name, ws::Object* parent, ws::Vec2 anchor, ws::Vec2 position,
                    ws::Vec2 size);
// A child covering its parent's rectangle.
ws::Object* MakeStretched(const std::string& name, ws::Object* parent);

// A picture that covers the screen: centred and scaled (never below its
// design size) until it covers the whole screen, the overflow falling off
// the edges; it follows every change of screen size.
ws::Image* AddCoverBackground(ws::Object* canvas, const ws::Sprite& sprite, ws::Vec2 pictureSize);

// The screen's size in design units (1536 on the short side).
ws::Vec2 DesignScreenSize();

ws::Image* AddImage(ws::Object* object, const ws::Sprite& sprite);

// A text element that the pointer passes through.
// `fontSize`, or smaller so that the widest of `texts` in `font` keeps
// within `room` design units: words of one list written alike.
int FontSizeToFit(const char* font, int fontSize, float room, const std::vector<std::string>& texts);

ws::Text* AddLabel(ws::Object* object, const std::string& text, int fontSize, ws::Color color,
                   ws::TextAnchor alignment = ws::TextAnchor::MiddleCenter, const char* font = LabelFont);

// A label with a thick outline and a drop shadow, readable on any picture:
// `name` holds the outline copies first and the face last, all covering it.
ws::Object* MakeOutlinedLabel(const std::string& name, ws::Object* parent, const std::string& text,
                              int fontSize, ws::Color face, ws::Color outline, float thickness);

// A picture button: its image, its pressed look, and a click handler.
ws::Button* MakePictureButton(const std::string& name, ws::Object* parent, ws::Vec2 anchor, ws::Vec2 position,
                              ws::Vec2 size, const ws::Sprite& normal, const ws::Sprite& pressed,
                              std::function<void()> onClick);

// A click handler that calls `action` on the screen's controller, and does
// nothing once the controller is gone.
template <class Controller, class Owner>
std::function<void()> CallOn(const ws::Ref<Controller>& controller, void (Owner::*action)()) {
    return [controller, action] {
        if (Controller* owner = controller.Get())
            (owner->*action)();
    };
}

// A popover named `name`: a dimmed cover over the whole screen that takes
// every tap, so nothing behind it can be pressed or dragged while it shows,
// and on it a card picture named `name` + "Card", which `*card` receives.
ws::Object* MakePopover(const std::string& name, ws::Object* canvas, const ws::Sprite& cardPicture,
                        ws::Vec2 cardCentre, ws::Vec2 cardSize, ws::Object** card);

// The answers of a popover's question on its card: `name` + "ConfirmButton"
// left of the centre and `name` + "CancelButton" right of it, `buttonsX`
// from the centre and `buttonsY` above the card's bottom edge, with the
// pictures `folder` + "/ConfirmButton" and "/CancelButton" and their
// pressed looks. Escape presses the cancel button.
void AddConfirmAndCancel(ws::Object* card, const std::string& name, const std::string& folder, float buttonsX,
                         float buttonsY, float buttonSize, std::function<void()> onConfirm,
                         std::function<void()> onCancel);

// The navigation bar along the top edge, stretched to the screen's width,
// with the home button on the left, the help button on the right and the
// screen's title between them. The home button opens the home screen; the
// help button calls `onHelp`.
ws::Object* BuildNavigationBar(ws::Object* canvas, const std::string& title, std::function<void()> onHelp);

// Design units the navigation bar takes from the top of the screen in the
// current layout class (more on a phone, whose buttons are larger).
float NavigationBarHeight();

} // namespace ScreenParts
