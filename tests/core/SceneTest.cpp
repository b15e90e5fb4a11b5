/*
 * Checks what the scene as a whole does with its objects: looking them up, carrying survivors over
 * a screen change, emptying its destruction queue, and choosing which components to start and
 * update in a frame. The last test covers finding components by class or interface. Probes write
 * to a log, and exact lists of entries show both the order of the steps and that no extra step was
 * taken.
 */
#include "platform/core/Engine.h"
#include "tests/core/Probe.h"

#include <gtest/gtest.h>

namespace ws {
namespace {

using test::Probe;
using Log = std::vector<std::string>;

TEST(SceneTest, LookUpsSeeActiveObjectsOnlyDepthFirst) {
    Engine engine;
    Object* a = Object::Create("A");
    Object* shown = Object::Create("Cell", a);
    shown->SetTag("Board");
    Object* hidden = Object::Create("Hidden", a);
    hidden->SetActive(false);
    // Not hidden by its own switch, only through its parent, and still left out of both look-ups.
    Object::Create("Cell", hidden)->SetTag("Board");
    Object* later = Object::Create("Cell");
    later->SetTag("Board");

    Scene& scene = engine.GetScene();
    EXPECT_EQ(scene.Find("Cell"), shown);
    EXPECT_EQ(scene.Find("Hidden"), nullptr);
    std::vector<Object*> tagged;
    scene.FindAllWithTag("Board", tagged);
    // The search goes down into A before it turns to the next root, so shown comes ahead of later.
    EXPECT_EQ(tagged, (std::vector<Object*>{shown, later}));
}

TEST(SceneTest, SurvivorsOutliveScreenChangesWithoutLifeSteps) {
    Log log;
    Engine engine;
    Ref<Object> model;
    engine.GetScreens().Register(0, [&](Scene&) {
        Object* m = Object::Create("Model");
        m->AddComponent<Probe>(log, "model");
        m->MarkSurvivesScreenChange();
        // A Ref rather than a plain pointer, so the test can ask after the screen change whether
        // the object still lives.
        model = m;
        Object::Create("Home")->AddComponent<Probe>(log, "home");
    });
    engine.GetScreens().Register(
        1, [&](Scene&) { Object::Create("Choice")->AddComponent<Probe>(log, "choice"); });
    engine.LoadScreenNow(0);
    engine.Frame(1.0 / 60);
    log.clear();

    engine.LoadScreen(1);
    EXPECT_EQ(engine.CurrentScreen(), 0); // at the end of the frame
    engine.Frame(1.0 / 60);
    EXPECT_EQ(engine.CurrentScreen(), 1);
    EXPECT_TRUE(model);
    EXPECT_EQ(engine.GetScene().Find("Home"), nullptr);
    EXPECT_NE(engine.GetScene().Find("Choice"), nullptr);
    // The old screen is updated once more before it goes. The model then logs nothing further, not
    // even OnDisable, while the new screen's component gets as far as Start but must wait a frame
    // for its first Update.
    EXPECT_EQ(log, (Log{"model:Update", "home:Update", "home:OnDisable", "home:OnDestroy", "choice:Awake",
                        "choice:OnEnable", "choice:Start"}));
}

TEST(SceneTest, SurvivorMarkedBelowAParentBecomesARoot) {
    Engine engine;
    Object* screen = Object::Create("Screen");
    Object* player = Object::Create("AudioPlayer", screen);
    // Screen roots are torn down with their subtrees on a change, so a survivor cannot stay below
    // one and is taken out of its parent at once.
    player->MarkSurvivesScreenChange();
    EXPECT_EQ(player->GetParent(), nullptr);
    EXPECT_TRUE(player->SurvivesScreenChange());
}

TEST(SceneTest, ObjectDestroyedByAnOnDestroyIsFreedInTheSameStep) {
    Engine engine;
    struct DestroysOther : Component {
        Ref<Object> other;
        // This adds to the queue while the scene is working through it, so the destruction step
        // must go on until nothing is waiting, not stop at the objects it began with.
        void OnDestroy() override { Destroy(other.Get()); }
    };
    Object* first = Object::Create("First");
    Object* second = Object::Create("Second");
    first->AddComponent<DestroysOther>()->other = second;
    Ref<Object> secondRef(second);
    Destroy(first);
    engine.Frame(1.0 / 60);
    EXPECT_FALSE(secondRef);
    EXPECT_EQ(engine.GetScene().PendingDestructionCount(), 0u);
}

// The scene keeps its list of what to start and update between frames; each
// kind of change between two frames must show in the next frame as a fresh
// walk would find it.
TEST(SceneTest, KeptUpdateListFollowsEveryKindOfChangeBetweenFrames) {
    Log log;
    Engine engine;
    Object* a = Object::Create("A");
    Object* b = Object::Create("B");
    a->AddComponent<Probe>(log, "a");
    Probe* bProbe = b->AddComponent<Probe>(log, "b");
    // Components with no Update of their own drop out of the walk unseen.
    struct Still : Component {};
    for (int i = 0; i < 20; ++i)
        Object::Create("Still", a)->AddComponent<Still>();
    // Clearing first drops what was logged between frames, such as the Awake of a new probe, so
    // the result holds one frame's entries only.
    const auto frame = [&] {
        log.clear();
        engine.Frame(1.0 / 60);
        return log;
    };
    // All starts come before the first update, instead of each component starting and updating in
    // turn. The second and third frames, with no change in between, must give the same list again.
    EXPECT_EQ(frame(), (Log{"a:Start", "b:Start", "a:Update", "b:Update"}));
    EXPECT_EQ(frame(), (Log{"a:Update", "b:Update"}));
    EXPECT_EQ(frame(), (Log{"a:Update", "b:Update"}));

    b->SetParent(a);
    Object::Create("C", a)->AddComponent<Probe>(log, "c");
    // Both b and C now stand below a, b first because it was moved there before C was made. Only C
    // is new, so moving b must not start it again.
    EXPECT_EQ(frame(), (Log{"c:Start", "a:Update", "b:Update", "c:Update"}));
    b->SetAsLastSibling();
    EXPECT_EQ(frame(), (Log{"a:Update", "c:Update", "b:Update"}));
    bProbe->SetEnabled(false);
    EXPECT_EQ(frame(), (Log{"a:Update", "c:Update"}));
    // Two changes at once: b comes back without a second Start, and C drops out because its object
    // is hidden, not its component.
    bProbe->SetEnabled(true);
    a->FindChild("C")->SetActive(false);
    EXPECT_EQ(frame(), (Log{"a:Update", "b:Update"}));
    Object* copy = Instantiate(*b);
    // The copy has already taken Awake under the name "b", but Start waits for the next frame and
    // so is logged under the new name.
    copy->GetComponent<Probe>()->name = "copy";
    log.clear();
    EXPECT_EQ(frame(), (Log{"copy:Start", "a:Update", "b:Update", "copy:Update"}));
    Destroy(b);
    // This frame still updates b before destroying it, so its entries are thrown away and the next
    // frame is the one compared.
    frame();
    EXPECT_EQ(frame(), (Log{"a:Update", "copy:Update"}));
}

TEST(SceneTest, ComponentsAreFoundByTheirClassOrAnInterfaceTheyImplement) {
    Engine engine;
    struct Named {
        virtual ~Named() = default;
        virtual const char* Name() const = 0;
    };
    struct Base : Component {};
    struct Derived final : Base, Named {
        Derived() = default;
        Derived(const Derived&) = default;
        WS_COMPONENT_COPYABLE(Derived)
        const char* Name() const override { return "derived"; }
    };
    struct Other final : Component {};
    Object* object = Object::Create("O");
    // Added ahead of the Derived component, so a look-up for Base or Named has to pass over a
    // component that does not match.
    Other* other = object->AddComponent<Other>();
    Derived* derived = object->AddComponent<Derived>();
    for (int round = 0; round < 2; ++round) { // the second round reads the remembered answers
        EXPECT_EQ(object->GetComponent<Other>(), other);
        // No plain Base was added; the Derived component answers for the class it inherits from.
        EXPECT_EQ(object->GetComponent<Base>(), derived);
        EXPECT_EQ(object->GetComponent<Derived>(), derived);
        ASSERT_NE(object->GetComponent<Named>(), nullptr);
        EXPECT_STREQ(object->GetComponent<Named>()->Name(), "derived");
        // Named is not a Component at all, so this asks whether the object behind the pointer
        // implements it. Other does not, and the answer is null rather than a failure.
        EXPECT_EQ(ComponentAs<Named>(other), nullptr);
        EXPECT_EQ(ComponentAs<Base>(static_cast<const Component*>(other)), nullptr);
    }
    EXPECT_NE(other->GetKind(), derived->GetKind());
    const Derived* copied = Instantiate(*object)->GetComponent<Derived>();
    ASSERT_NE(copied, nullptr);
    // The kind belongs to the class and not to the single component, so a copy has the same kind
    // as its original.
    EXPECT_EQ(copied->GetKind(), derived->GetKind());
}

} // namespace
} // namespace ws
