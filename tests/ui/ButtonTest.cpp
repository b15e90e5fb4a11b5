/*
 * Drives one button with injected pointer events and checks which picture it shows and which
 * listeners it calls. Input is queued in the event system and takes effect when the engine runs a
 * frame, while direct calls such as SetInteractable and Click act at once. The fixture gives each
 * state its own sprite, so the name of the image's active sprite tells the state, and its two
 * listeners write to a shared list that shows their order.
 */
#include "platform/ui/Button.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/Layer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ws {
namespace {

class ButtonTest : public testing::Test {
protected:
    // The layer is created first because the button is its child. The button lies in the middle of
    // the screen, so centre is on it and (5, 5) is off it.
    ButtonTest() {
        engine.SetScreenSize(2048, 1536);
        Object* layer = Object::Create("Canvas");
        layer->AddComponent<Layer>();
        object = Object::Create("Button", layer);
        object->Transform().sizeDelta = {300, 100};
        image = object->AddComponent<Image>();
        image->sprite = "Art/Button/Normal";
        button = object->AddComponent<Button>();
        button->highlightedSprite = "Art/Button/Highlighted";
        button->pressedSprite = "Art/Button/Pressed";
        button->selectedSprite = "Art/Button/Selected";
        button->disabledSprite = "Art/Button/Disabled";
        button->AddOnClickListener([this] { calls.push_back("first"); });
        button->AddOnClickListener([this] { calls.push_back("second"); });
    }
    void Frame() { engine.Frame(1.0 / 60); }
    std::string Shown() const { return image->GetActiveSprite().name; }

    Engine engine;
    // Must be declared after the engine it is built from, since members are constructed in order
    // of declaration.
    EventSystem events{engine};
    Object* object = nullptr;
    Image* image = nullptr;
    Button* button = nullptr;
    std::vector<std::string> calls;
    const Vec2 centre{1024, 768};
};

TEST_F(ButtonTest, TapCallsTheListenersInOrder) {
    events.InjectPress(0, centre);
    Frame();
    EXPECT_EQ(Shown(), "Art/Button/Pressed");
    events.InjectRelease(0, centre);
    Frame();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
    // A tapped button stays the selection until a press lands elsewhere.
    EXPECT_EQ(Shown(), "Art/Button/Selected");
    EXPECT_EQ(events.GetSelected(), object);
    events.InjectPress(0, {5, 5});
    events.InjectRelease(0, {5, 5});
    Frame();
    EXPECT_EQ(Shown(), "Art/Button/Normal");
    EXPECT_EQ(events.GetSelected(), nullptr);
}

TEST_F(ButtonTest, PressedLookLastsOnlyWhileThePointerIsOverIt) {
    events.InjectPress(0, centre);
    events.InjectMove(0, {5, 5});
    Frame();
    // The press has selected the button, so with the pointer moved off it the selected state
    // replaces the pressed one.
    EXPECT_EQ(button->GetState(), ButtonState::Selected);
    events.InjectRelease(0, {5, 5});
    Frame();
    EXPECT_TRUE(calls.empty());
}

TEST_F(ButtonTest, NotInteractableShowsTheDisabledLookAndIgnoresTaps) {
    button->SetInteractable(false);
    // No frame has run: the picture changes within the call.
    EXPECT_EQ(Shown(), "Art/Button/Disabled");
    events.InjectPress(0, centre);
    events.InjectRelease(0, centre);
    Frame();
    EXPECT_TRUE(calls.empty());
    // Click() needs no pointer but obeys the same switch.
    button->Click();
    EXPECT_TRUE(calls.empty());
    button->SetInteractable(true);
    EXPECT_EQ(Shown(), "Art/Button/Normal");
}

TEST_F(ButtonTest, MouseHoverHighlights) {
    events.InjectMove(EventSystem::MousePointerId, centre);
    Frame();
    EXPECT_EQ(Shown(), "Art/Button/Highlighted");
    // Hovering without a press does not select, so leaving returns to Normal and not to Selected.
    events.InjectMove(EventSystem::MousePointerId, {5, 5});
    Frame();
    EXPECT_EQ(Shown(), "Art/Button/Normal");
}

TEST_F(ButtonTest, UnsetStateSpriteKeepsTheNormalPicture) {
    // An empty state sprite means the image falls back to its own one.
    button->pressedSprite = {};
    events.InjectPress(0, centre);
    Frame();
    EXPECT_EQ(Shown(), "Art/Button/Normal");
}

TEST_F(ButtonTest, ListenerThatDestroysTheButtonDoesNotStopTheOthers) {
    button->RemoveAllOnClickListeners();
    // Destruction is deferred, so the next listener still runs; the object is gone once the frame
    // is over.
    button->AddOnClickListener([this] { Destroy(object); });
    button->AddOnClickListener([this] { calls.push_back("after"); });
    events.InjectPress(0, centre);
    events.InjectRelease(0, centre);
    Frame();
    EXPECT_EQ(calls, (std::vector<std::string>{"after"}));
    EXPECT_EQ(engine.GetScene().Find("Button"), nullptr);
}

TEST_F(ButtonTest, RemovedListenerIsNotCalled) {
    const int id = button->AddOnClickListener([this] { calls.push_back("third"); });
    button->RemoveOnClickListener(id);
    button->Click();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
}

TEST_F(ButtonTest, CopyTargetsItsOwnImageAndKeepsItsListeners) {
    Object* copy = Instantiate(*object, object->GetParent());
    Button* copiedButton = copy->GetComponent<Button>();
    Image* copiedImage = copy->GetComponent<Image>();
    ASSERT_NE(copiedButton, nullptr);
    // If the copy still referred to the original's image, disabling the copy would change the
    // wrong picture.
    EXPECT_EQ(copiedButton->targetGraphic.Get(), copiedImage);
    EXPECT_EQ(copiedButton->pressedSprite.name, "Art/Button/Pressed");
    copiedButton->SetInteractable(false);
    EXPECT_EQ(copiedImage->GetActiveSprite().name, "Art/Button/Disabled");
    EXPECT_EQ(Shown(), "Art/Button/Normal");
    // Click() does nothing while the button is disabled. The copied listeners captured this
    // fixture, so they write to the same list.
    copiedButton->SetInteractable(true);
    copiedButton->Click();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
}

} // namespace
} // namespace ws
