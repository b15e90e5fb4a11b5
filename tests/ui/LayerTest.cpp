/*
 * Checks how a layer turns the layout of its children into screen rectangles, and when that layout
 * is brought up to date. In design units the scale follows from the screen size, so a child
 * shrinks with a smaller screen, while in screen pixels its size stays as written. The
 * parameterised test covers the arithmetic; the two after it cover timing, reading rectangles
 * right after a screen is loaded and after a change of size, without running a frame.
 */
#include "platform/ui/Layer.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/ui/LayerOrder.h"

#include <gtest/gtest.h>

#include <ostream>

namespace ws {
namespace {

// Allows a hundredth of a pixel, as scaled positions are floats and need not come out exact.
void ExpectRect(Rect expected, Rect actual) {
    EXPECT_NEAR(expected.x, actual.x, 0.01f);
    EXPECT_NEAR(expected.y, actual.y, 0.01f);
    EXPECT_NEAR(expected.w, actual.w, 0.01f);
    EXPECT_NEAR(expected.h, actual.h, 0.01f);
}

struct ScalingCase {
    int width;
    int height;
    LayerUnits units;
    Rect cornerChild;  // anchored bottom-left at (100, 200), 300 x 400
    Rect centredChild; // anchored at the middle, 200 x 100
};

// GoogleTest finds this by its name and argument type and uses it to show the case when a test
// fails.
void PrintTo(const ScalingCase& c, std::ostream* out) {
    *out << c.width << "x" << c.height << (c.units == LayerUnits::Design ? " design units" : " pixels");
}

class LayerScaling : public testing::TestWithParam<ScalingCase> {};

TEST_P(LayerScaling, ChildRectanglesLandOnTheExpectedPixels) {
    const ScalingCase& c = GetParam();
    Engine engine;
    engine.SetScreenSize(c.width, c.height);
    Object* root = Object::Create("Canvas");
    root->AddComponent<Layer>()->SetUnits(c.units);

    Object* corner = Object::Create("Corner", root);
    corner->Transform().SetAnchors({0, 0});
    // With anchors and pivot both at the bottom left, anchoredPosition is the rectangle's own
    // corner, so the expected x and y are just the scaled position.
    corner->Transform().pivot = {0, 0};
    corner->Transform().anchoredPosition = {100, 200};
    corner->Transform().sizeDelta = {300, 400};

    Object* centred = Object::Create("Centred", root);
    centred->Transform().sizeDelta = {200, 100};

    ExpectRect(c.cornerChild, corner->Transform().GetScreenRect());
    ExpectRect(c.centredChild, centred->Transform().GetScreenRect());
    // Whatever the units, the layer's own rectangle must cover the whole screen.
    ExpectRect({0, 0, static_cast<float>(c.width), static_cast<float>(c.height)},
               root->Transform().GetScreenRect());
}

// At 1024x768 a design unit is half a pixel: the 200 x 100 child becomes 100 x 50 and starts at
// ((1024 - 100) / 2, (768 - 50) / 2) = (462, 359). In pixels it keeps its size and starts at (412,
// 334). At 2732x1536 the scale is 1, and just the centre moves: (2732 - 200) / 2 = 1266.
INSTANTIATE_TEST_SUITE_P(
    DesignAndPixelUnits, LayerScaling,
    testing::Values(
        ScalingCase{2048, 1536, LayerUnits::Design, {100, 200, 300, 400}, {924, 718, 200, 100}},
        ScalingCase{1024, 768, LayerUnits::Design, {50, 100, 150, 200}, {462, 359, 100, 50}},
        ScalingCase{1024, 768, LayerUnits::ScreenPixels, {100, 200, 300, 400}, {412, 334, 200, 100}},
        // A wider screen gets more design units across, not a stretched design.
        ScalingCase{2732, 1536, LayerUnits::Design, {100, 200, 300, 400}, {1266, 718, 200, 100}}));

TEST(Layer, FreshlyBuiltScreenIsLaidOutBeforeItsFirstFrame) {
    Engine engine;
    engine.SetScreenSize(1024, 768);
    engine.GetScreens().Register(0, [](Scene&) {
        Object* root = Object::Create("Canvas");
        root->AddComponent<Layer>();
        Object* child = Object::Create("Child", root);
        child->Transform().sizeDelta = {200, 200};
    });
    engine.LoadScreenNow(0);
    // No frame has run since the load, so the rectangle below is right only if loading or reading
    // it does the layout.
    Object* child = engine.GetScene().Find("Child");
    ASSERT_NE(child, nullptr);
    ExpectRect({462, 334, 100, 100}, child->Transform().GetScreenRect());
}

TEST(Layer, FollowsAChangeOfScreenSizeBeforeTheNextHitTest) {
    Engine engine;
    Object* root = Object::Create("Canvas");
    root->AddComponent<Layer>();
    Object* child = Object::Create("Child", root);
    child->Transform().SetAnchors({0, 0});
    child->Transform().pivot = {0, 0};
    child->Transform().sizeDelta = {100, 100};

    engine.SetScreenSize(1024, 768);
    std::vector<Layer*> layers;
    // The list itself is not looked at; the call stands for the start of a hit test, after which
    // the layout must fit the new size, 100 units now being 50 pixels.
    CollectLayers(engine.GetScene(), layers);
    ExpectRect({0, 0, 50, 50}, child->Transform().GetScreenRect());
}

} // namespace
} // namespace ws
