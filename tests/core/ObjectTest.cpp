/*
 * Checks the life of an object: delayed destruction, references that turn null, deep copies, moves
 * within the tree and the active switch. Destroy only marks an object, so the tests run a frame
 * before they expect it to be gone, and they watch it through Ref, because a plain pointer may not
 * be used after that frame. A copy is made in two stages, first the objects and components, then
 * OnCopied, where references between them are turned to the copies.
 */
#include "platform/core/Object.h"
#include "platform/core/Engine.h"
#include "platform/core/Ref.h"
#include "tests/core/Probe.h"

#include <gtest/gtest.h>

namespace ws {
namespace {

using test::Probe;

// Points at another object; a copy points at the copy of that object when it
// was copied along, and at the original one otherwise.
struct Pointer : Component {
    Ref<Object> target;
    Pointer() = default;
    // The copy starts out with the original's target. OnCopied therefore only has to act when that
    // target was copied too, and otherwise leaves the field as it is.
    Pointer(const Pointer&) = default;
    WS_COMPONENT_COPYABLE(Pointer)
    void OnCopied(const CopyMap& map) override {
        if (Object* copy = map.Find(target.Get()))
            target = copy;
    }
};

// It lacks the copyable macro, so Instantiate leaves it out of the copy without failing.
struct NotCopyable : Component {};

TEST(ObjectTest, DestroyedObjectLivesUntilTheDestructionStepThenItsRefsReadNull) {
    Engine engine;
    Object* parent = Object::Create("Parent");
    Object* child = Object::Create("Child", parent);
    Ref<Object> parentRef(parent);
    Ref<Object> childRef(child);
    Ref<Component> componentRef(child->AddComponent<NotCopyable>());

    Destroy(parent);
    // Until the destruction step, nothing about the marked object changes: its refs still resolve,
    // it keeps its child, and the child stays active.
    EXPECT_EQ(parentRef.Get(), parent);
    EXPECT_EQ(childRef.Get(), child);
    EXPECT_EQ(parent->GetChildCount(), 1u);
    EXPECT_TRUE(child->IsActive());

    engine.Frame(1.0 / 60);
    // Destroying the parent takes the whole subtree along, so the refs to the child and to the
    // child's component read null as well.
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(componentRef);
    EXPECT_EQ(engine.GetScene().GetRootCount(), 0u);
}

TEST(ObjectTest, RefToAFreedSlotNeverReachesTheObjectThatReusesIt) {
    Engine engine;
    Object* first = Object::Create("First");
    Ref<Object> old(first);
    Destroy(first);
    engine.Frame(1.0 / 60);
    Object* second = Object::Create("Second");
    // Even if the second object takes over the place of the first, the old ref must not resolve to
    // it. A ref made from the new object works as usual.
    EXPECT_FALSE(old);
    EXPECT_EQ(Ref<Object>(second).Get(), second);
}

TEST(ObjectTest, DestroyingAChildLeavesItsParentAndSiblings) {
    Engine engine;
    Object* parent = Object::Create("Parent");
    Object::Create("A", parent);
    Object* b = Object::Create("B", parent);
    Object::Create("C", parent);
    Destroy(b);
    engine.Frame(1.0 / 60);
    ASSERT_EQ(parent->GetChildCount(), 2u);
    // The remaining children close the gap and keep their order, so C moves from index 2 to index
    // 1.
    EXPECT_EQ(parent->GetChild(0)->GetName(), "A");
    EXPECT_EQ(parent->GetChild(1)->GetName(), "C");
}

TEST(ObjectTest, InstantiateCopiesComponentsAndChildrenAndRemapsInnerReferences) {
    std::vector<std::string> log;
    Engine engine;
    Object* outside = Object::Create("Outside");
    Object* original = Object::Create("Tile");
    original->SetTag("Tile");
    original->Transform().sizeDelta = {40, 30};
    Object* label = Object::Create("Label", original);
    Object* hiddenChild = Object::Create("Hidden", original);
    hiddenChild->SetActive(false);
    auto* toLabel = original->AddComponent<Pointer>();
    toLabel->target = label;
    // One reference stays within the copied tree and this one leads out of it, so both outcomes of
    // OnCopied are covered.
    label->AddComponent<Pointer>()->target = outside;
    original->AddComponent<Probe>(log, "probe");
    original->AddComponent<NotCopyable>();
    // Drops the original's own Awake and OnEnable, so that what is logged from here on belongs to
    // the copy.
    log.clear();

    Object* copy = Instantiate(*original);
    ASSERT_NE(copy, original);
    EXPECT_EQ(copy->GetName(), "Tile");
    EXPECT_EQ(copy->GetTag(), "Tile");
    EXPECT_EQ(copy->Transform().sizeDelta, (Vec2{40, 30}));
    ASSERT_EQ(copy->GetChildCount(), 2u);
    Object* copiedLabel = copy->GetChild(0);
    EXPECT_NE(copiedLabel, label);
    // The child's own switch is copied too, so a part hidden in the original is hidden in the
    // copy.
    EXPECT_FALSE(copy->GetChild(1)->IsSelfActive());
    EXPECT_EQ(copy->GetComponent<Pointer>()->target.Get(), copiedLabel);
    EXPECT_EQ(copiedLabel->GetComponent<Pointer>()->target.Get(), outside);
    EXPECT_EQ(copy->GetComponent<NotCopyable>(), nullptr);
    // The copy's components take their own life steps, once the copy is whole.
    EXPECT_EQ(log, (std::vector<std::string>{"probe:Awake", "probe:OnEnable"}));
    // Turning the references must write to the copy alone; the original still points at its own
    // label.
    EXPECT_EQ(original->GetComponent<Pointer>()->target.Get(), label);
}

TEST(ObjectTest, SetParentKeepsTheScreenPositionOnlyWhenAsked) {
    Engine engine;
    Object* a = Object::Create("A");
    a->Transform().anchoredPosition = {100, 100};
    a->Transform().localScale = {2, 2, 1};
    Object* b = Object::Create("B");
    b->Transform().anchoredPosition = {500, 300};
    Object* item = Object::Create("Item", a);
    item->Transform().anchoredPosition = {10, 20};
    const Vec3 before = item->Transform().GetPosition();
    // The parent's scale applies to the child's offset: 100 + 2 * 10 = 120 and 100 + 2 * 20 = 140.
    EXPECT_EQ(before, (Vec3{120, 140, 0}));

    // To stay in place under b, which sits at (500, 300) with scale 1, the item's local values are
    // rewritten: 120 - 500 = -380, 140 - 300 = -160, and the scale of 2 it had from a becomes its
    // own.
    item->SetParent(b, KeepWorldPosition::Yes);
    EXPECT_EQ(item->GetParent(), b);
    EXPECT_EQ(item->Transform().GetPosition(), before);
    EXPECT_EQ(item->Transform().GetLossyScale(), (Vec3{2, 2, 1}));

    item->SetParent(a, KeepWorldPosition::No);
    // The local layout stays as it was under b: (-380, -160) at scale 2.
    EXPECT_EQ(item->Transform().anchoredPosition, (Vec2{-380, -160}));
    // The unchanged local offset is now scaled by a: 100 + 2 * -380 = -660 and 100 + 2 * -160 =
    // -220.
    EXPECT_EQ(item->Transform().GetPosition(), (Vec3{-660, -220, 0}));
}

TEST(ObjectTest, SetParentRefusesACycleAndSetAsLastSiblingReorders) {
    Engine engine;
    Object* root = Object::Create("Root");
    Object* first = Object::Create("First", root);
    Object::Create("Second", root);
    first->SetParent(first->GetParent(), KeepWorldPosition::Yes); // moves to the end
    EXPECT_EQ(root->GetChild(1), first);
    // First is a child of root, so this would close a loop. The call changes nothing, and root
    // stays without a parent.
    root->SetParent(first);
    EXPECT_EQ(root->GetParent(), nullptr);
    // After the first move the order is Second, First. Moving Second to the end brings First back
    // to index 0.
    root->GetChild(0)->SetAsLastSibling();
    EXPECT_EQ(root->GetChild(0), first);
    EXPECT_EQ(first->GetSiblingIndex(), 0);
}

TEST(ObjectTest, HidingAParentDeactivatesTheSubtreeButKeepsTheChildsOwnSwitch) {
    Engine engine;
    Object* parent = Object::Create("Parent");
    Object* child = Object::Create("Child", parent);
    parent->SetActive(false);
    // IsActive also takes the ancestors into account, while IsSelfActive reads only the object's
    // own switch. That is why showing the parent again is enough to bring the child back.
    EXPECT_FALSE(child->IsActive());
    EXPECT_TRUE(child->IsSelfActive());
    parent->SetActive(true);
    EXPECT_TRUE(child->IsActive());
}

} // namespace
} // namespace ws
