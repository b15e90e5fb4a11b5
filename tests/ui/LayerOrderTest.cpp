/*
 * Checks the order in which layers and their objects are drawn, and that a hit test answers with
 * the target drawn last under a point. The tests build small scenes in the fixture's engine, then
 * collect the layers, walk the drawn objects or ask for the hit at a point. Layers go by ascending
 * sortOrder and, on a tie, by scene order; within a layer a parent comes before its children and
 * an earlier sibling before a later one. Drawing and hitting share this order, so a change to it
 * must keep both kinds of test passing.
 */
#include "platform/ui/LayerOrder.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/ui/Image.h"
#include "platform/ui/Layer.h"
#include "platform/ui/Text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ws {
namespace {

class LayerOrderTest : public testing::Test {
protected:
    // At this size one design unit is one screen pixel, so the sizes and offsets in the tests can
    // be added to `centre` as they are.
    LayerOrderTest() { engine.SetScreenSize(2048, 1536); }

    // Makes a root object, so the order of the calls is the scene order that settles equal sort
    // orders.
    Object* MakeLayer(const std::string& name, int sortOrder) {
        Object* root = Object::Create(name);
        root->AddComponent<Layer>()->sortOrder = sortOrder;
        return root;
    }
    // A square target of `size` centred at the layer's (design) centre plus `offset`.
    Object* MakeImage(const std::string& name, Object* parent, Vec2 size = {400, 400}, Vec2 offset = {}) {
        Object* o = Object::Create(name, parent);
        o->Transform().sizeDelta = size;
        o->Transform().anchoredPosition = offset;
        o->AddComponent<Image>();
        return o;
    }
    Object* HitAt(Vec2 p) { return HitTest(engine.GetScene(), p); }

    Engine engine;
    const Vec2 centre{1024, 768};
};

TEST_F(LayerOrderTest, LayersDrawBySortOrderThenSceneOrder) {
    MakeLayer("B", 5);
    MakeLayer("A", 0);
    Object* c = MakeLayer("C", 5);
    // With order 1 it would stand between A and B if inactive objects were collected.
    MakeLayer("Hidden", 1)->SetActive(false);
    Object* nested = Object::Create("Nested", c);
    // A nested layer sorts by its own order, not its parent's: -1 puts it before A (0) although C,
    // which holds it, has 5.
    nested->AddComponent<Layer>()->sortOrder = -1;

    std::vector<Layer*> layers;
    CollectLayers(engine.GetScene(), layers);
    std::vector<std::string> names;
    for (Layer* layer : layers)
        names.push_back(layer->GetObject()->GetName());
    EXPECT_EQ(names, (std::vector<std::string>{"Nested", "A", "B", "C"}));
}

TEST_F(LayerOrderTest, ObjectsAreVisitedDepthFirstSkippingHiddenAndInnerLayers) {
    Object* root = MakeLayer("Root", 0);
    Object* a = Object::Create("A", root);
    Object::Create("A1", a);
    Object::Create("Hidden", root)->SetActive(false);
    Object* inner = Object::Create("Inner", root);
    // Order 3 takes Inner and its child out of Root's walk and puts them after all of it, so B
    // comes first although Inner is the earlier sibling.
    inner->AddComponent<Layer>()->sortOrder = 3;
    Object::Create("InnerChild", inner);
    Object::Create("B", root);

    std::vector<std::string> names;
    VisitDrawnObjects(engine.GetScene(), [&](Layer&, Object& o) { names.push_back(o.GetName()); });
    EXPECT_EQ(names, (std::vector<std::string>{"Root", "A", "A1", "B", "Inner", "InnerChild"}));
}

TEST_F(LayerOrderTest, HigherSortOrderWinsOverSceneOrder) {
    // The winner is made first, so scene order alone would answer with Bottom.
    Object* top = MakeImage("Top", MakeLayer("High", 10));
    MakeImage("Bottom", MakeLayer("Low", 0));
    EXPECT_EQ(HitAt(centre), top);
}

// The layer list is kept between hit tests; every change must show at the next.
TEST_F(LayerOrderTest, HitTestsFollowChangesOfLayersSinceTheLastOne) {
    Object* high = MakeLayer("High", 10);
    Object* top = MakeImage("Top", high);
    Object* low = MakeLayer("Low", 0);
    Object* bottom = MakeImage("Bottom", low);
    Layer* highLayer = high->GetComponent<Layer>();
    Layer* lowLayer = low->GetComponent<Layer>();
    ASSERT_TRUE(highLayer && lowLayer);
    EXPECT_EQ(HitAt(centre), top);
    // Below Low's 0, so the two layers change places although no object was added or removed.
    highLayer->sortOrder = -1;
    EXPECT_EQ(HitAt(centre), bottom);
    low->SetActive(false);
    EXPECT_EQ(HitAt(centre), top);
    low->SetActive(true);
    // The object is active again here; this time just the Layer component is off, and the result
    // must be the same.
    lowLayer->SetEnabled(false);
    EXPECT_EQ(HitAt(centre), top);
    Object* added = MakeImage("Added", MakeLayer("Added", 20));
    EXPECT_EQ(HitAt(centre), added);
    Destroy(added->GetParent());
    // A frame runs between Destroy and the hit test, so the test does not demand that the layer is
    // gone at once.
    engine.Frame(1.0 / 60);
    EXPECT_EQ(HitAt(centre), top);
}

TEST_F(LayerOrderTest, WithinEqualOrderTheLaterDrawnWins) {
    Object* first = MakeLayer("First", 0);
    Object* parent = MakeImage("Parent", first);
    Object* child = MakeImage("Child", parent, {100, 100});
    // Across the screen, Parent covers 824 to 1224, Child 974 to 1074 and Later 1124 to 1524. So
    // 150 to the right of the centre (1174) lies in Parent and Later, and 150 to the left (874) in
    // Parent alone.
    Object* laterSibling = MakeImage("Later", first, {400, 400}, {300, 0});

    EXPECT_EQ(HitAt(centre), child);                       // a child is drawn over its parent
    EXPECT_EQ(HitAt(centre + Vec2{150, 0}), laterSibling); // the later sibling is drawn over both
    EXPECT_EQ(HitAt(centre + Vec2{-150, 0}), parent);

    Object* second = MakeImage("SecondLayer", MakeLayer("Second", 0));
    EXPECT_EQ(HitAt(centre), second);
}

TEST_F(LayerOrderTest, NonTargetsHiddenObjectsAndUndrawnGraphicsArePassedThrough) {
    Object* layer = MakeLayer("Layer", 0);
    Object* below = MakeImage("Below", layer);
    // This and the objects after it have Below's size and place and are drawn over it, so if one
    // of them took the pointer, Below would not be the answer.
    Object* noTarget = MakeImage("NoTarget", layer);
    noTarget->GetComponent<Image>()->raycastTarget = false;
    Object* undrawn = MakeImage("Undrawn", layer);
    undrawn->GetComponent<Image>()->SetEnabled(false);
    MakeImage("Hidden", layer)->SetActive(false);
    Object::Create("NoGraphic", layer)->Transform().sizeDelta = {400, 400};

    EXPECT_EQ(HitAt(centre), below);
    EXPECT_EQ(HitAt({10, 10}), nullptr);
}

TEST_F(LayerOrderTest, TextsArePointerTargetsToo) {
    Object* label = Object::Create("Label", MakeLayer("Layer", 0));
    // No Image is added: the Text alone has to make the object a target.
    label->AddComponent<Text>()->text = "ab";
    EXPECT_EQ(HitAt(centre), label);
}

TEST_F(LayerOrderTest, ObjectsUnderNoLayerCannotBeHit) {
    Object* loose = Object::Create("Loose");
    // More than twice the width of the screen, so that the lack of a layer, not a small frame, is
    // the reason for the miss.
    loose->Transform().sizeDelta = {5000, 5000};
    loose->AddComponent<Image>();
    EXPECT_EQ(HitAt(centre), nullptr);
}

TEST_F(LayerOrderTest, RotatedRectangleIsHitInsideItsOutlineNotItsBounds) {
    Object* bar = MakeImage("Bar", MakeLayer("Layer", 0), {400, 40});
    // The bar reaches 200 along its axis and 20 to either side, and its bounds about 156 each way.
    // (120, -120) is inside the bounds but 170 across the bar; (120, 120) is 170 along it, within
    // the 200.
    bar->Transform().localRotation = 45;
    // Inside the axis-aligned bounds, far from the rotated bar.
    EXPECT_EQ(HitAt(centre + Vec2{120, -120}), nullptr);
    // Along the bar's own axis.
    EXPECT_EQ(HitAt(centre + Vec2{120, 120}), bar);
    EXPECT_EQ(HitAt(centre + Vec2{-130, -130}), bar);
}

TEST_F(LayerOrderTest, FrameScaledToNothingIsNeverHit) {
    Object* flat = MakeImage("Flat", MakeLayer("Layer", 0));
    // A zero scale has no inverse, so the point cannot be mapped back into the frame; the answer
    // must still be a plain miss.
    flat->Transform().localScale = {0, 1, 1};
    EXPECT_EQ(HitAt(centre), nullptr);
}

} // namespace
} // namespace ws
