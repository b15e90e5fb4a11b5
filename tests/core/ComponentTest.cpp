/*
 * Pins down the order in which a component takes its life steps, by having Probe components append
 * entries to a log and comparing the log with an exact list. A component on a shown object takes
 * Awake and OnEnable inside AddComponent, but during a screen build these wait for the whole
 * build; Start and Update come later, from a frame or the opening of a screen. Each log is
 * declared before its engine, so it outlives the engine and whatever the engine still owns.
 */
#include "platform/core/Engine.h"
#include "tests/core/Probe.h"

#include <gtest/gtest.h>

namespace ws {
namespace {

using test::Probe;
using Log = std::vector<std::string>;

TEST(ComponentTest, ScreenBuildDefersAwakeUntilEveryObjectIsMade) {
    Log log;
    Engine engine;
    engine.GetScreens().Register(0, [&log](Scene&) {
        Object* parent = Object::Create("Parent");
        parent->AddComponent<Probe>(log, "parent");
        log.push_back("made parent");
        Object* child = Object::Create("Child", parent);
        child->AddComponent<Probe>(log, "child");
        log.push_back("made child");
    });
    engine.LoadScreenNow(0);
    // Awake and OnEnable run as a pair per component, parent before child, and Start follows only
    // when both pairs are through.
    EXPECT_EQ(log, (Log{"made parent", "made child", "parent:Awake", "parent:OnEnable", "child:Awake",
                        "child:OnEnable", "parent:Start", "child:Start"}));

    log.clear();
    engine.Frame(1.0 / 60);
    engine.Frame(1.0 / 60);
    EXPECT_EQ(log, (Log{"parent:Update", "child:Update", "parent:Update", "child:Update"}));
}

TEST(ComponentTest, LifeStepsRunInOrderFromCreationToDestruction) {
    Log log;
    Engine engine;
    Object* object = Object::Create("Probe");
    object->AddComponent<Probe>(log, "p");
    engine.Frame(1.0 / 60);
    object->SetActive(false);
    engine.Frame(1.0 / 60); // no update while hidden
    object->SetActive(true);
    engine.Frame(1.0 / 60); // Start is not repeated
    Destroy(object);
    engine.Frame(1.0 / 60);
    // The hidden frame adds nothing. The two neighbouring updates are frame three and frame four:
    // Destroy only marks the object, so it still updates in frame four before OnDisable and
    // OnDestroy.
    EXPECT_EQ(log, (Log{"p:Awake", "p:OnEnable", "p:Start", "p:Update", "p:OnDisable", "p:OnEnable",
                        "p:Update", "p:Update", "p:OnDisable", "p:OnDestroy"}));
}

TEST(ComponentTest, ComponentOfAHiddenObjectAwakesOnlyWhenShown) {
    Log log;
    Engine engine;
    Object* object = Object::Create("Hidden");
    object->SetActive(false);
    object->AddComponent<Probe>(log, "p");
    engine.Frame(1.0 / 60);
    EXPECT_TRUE(log.empty());
    object->SetActive(true);
    engine.Frame(1.0 / 60);
    EXPECT_EQ(log, (Log{"p:Awake", "p:OnEnable", "p:Start", "p:Update"}));
}

TEST(ComponentTest, DisablingAComponentStopsItsUpdatesAndCountsTheDisable) {
    Log log;
    Engine engine;
    Object* object = Object::Create("Probe");
    Probe* probe = object->AddComponent<Probe>(log, "p");
    EXPECT_EQ(probe->GetDisableCount(), 0u);
    probe->SetEnabled(false);
    engine.Frame(1.0 / 60);
    probe->SetEnabled(true);
    object->SetActive(false);
    // One disable comes from the component's own switch and one from hiding its object. Start is
    // missing from the log because the only frame ran while the probe was disabled.
    EXPECT_EQ(probe->GetDisableCount(), 2u);
    EXPECT_EQ(log, (Log{"p:Awake", "p:OnEnable", "p:OnDisable", "p:OnEnable", "p:OnDisable"}));
}

TEST(ComponentTest, ComponentAddedDuringAnUpdateStartsNextFrame) {
    Log log;
    Engine engine;
    struct Spawner : Component {
        Log* log = nullptr;
        bool spawned = false;
        void Update() override {
            if (!spawned) {
                spawned = true;
                GetObject()->AddComponent<Probe>(*log, "late");
            }
        }
    };
    Object* object = Object::Create("Spawner");
    // The log pointer is set after AddComponent returns, which is early enough because Spawner
    // reads it only in Update.
    object->AddComponent<Spawner>()->log = &log;
    engine.Frame(1.0 / 60);
    EXPECT_EQ(log, (Log{"late:Awake", "late:OnEnable"}));
    engine.Frame(1.0 / 60);
    EXPECT_EQ(log, (Log{"late:Awake", "late:OnEnable", "late:Start", "late:Update"}));
}

} // namespace
} // namespace ws
