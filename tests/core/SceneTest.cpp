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
    Object::Create("Cell", hidden)->SetTag("Board");
    Object* later = Object::Create("Cell");
    later->SetTag("Board");

    Scene& scene = engine.GetScene();
    EXPECT_EQ(scene.Find("Cell"), shown);
    EXPECT_EQ(scene.Find("Hidden"), nullptr);
    std::vector<Object*> tagged;
    scene.FindAllWithTag("Board", tagged);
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
    EXPECT_EQ(log, (Log{"model:Update", "home:Update", "home:OnDisable", "home:OnDestroy", "choice:Awake",
                        "choice:OnEnable", "choice:Start"}));
}

TEST(SceneTest, SurvivorMarkedBelowAParentBecomesARoot) {
    Engine engine;
    Object* screen = Object::Create("Screen");
    Object* player = Object::Create("AudioPlayer", screen);
    player->MarkSurvivesScreenChange();
    EXPECT_EQ(player->GetParent(), nullptr);
    EXPECT_TRUE(player->SurvivesScreenChange());
}

TEST(SceneTest, ObjectDestroyedByAnOnDestroyIsFreedInTheSameStep) {
    Engine engine;
    struct DestroysOther : Component {
        Ref<Object> other;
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

} // namespace
} // namespace ws
