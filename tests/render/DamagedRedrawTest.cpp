#include "platform/core/Engine.h"
#include "platform/render/OffscreenRenderer.h"
#include "platform/time/Scheduler.h"
#include "platform/time/Tween.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Text.h"
#include "tests/render/DemoScreen.h"
#include "tests/render/RenderTestSupport.h"

#include <gtest/gtest.h>

namespace ws {
namespace {

using test::FirstDifference;

// A scripted drag of the ball while the star turns, the tinted star moves
// and grows, a label changes and the badge goes and comes back: every
// frame drawn only in its damaged rectangles equals the whole frame.
TEST(DamagedRedraw, FramesDrawnInTheirDamagedRectanglesEqualWholeFramesPixelForPixel) {
    Engine engine;
    engine.SetScreenSize(800, 600);
    Scheduler scheduler;
    scheduler.Install(engine);
    EventSystem events{engine};
    OffscreenRenderer whole{800, 600, test::RenderTestAssets()};
    OffscreenRenderer damaged{800, 600, test::RenderTestAssets()};
    ASSERT_TRUE(whole.IsReady() && damaged.IsReady());
    damaged.GetRenderer()->SetRedrawPolicy(SdlRenderer::RedrawPolicy::Damage);
    engine.GetScreens().Register(0, BuildDemoScreen);
    engine.LoadScreenNow(0);
    Scene& scene = engine.GetScene();

    Object* star = scene.Find("Star");
    Object* tinted = scene.Find("TintedStar");
    Object* badge = scene.Find("Badge");
    ASSERT_TRUE(star && tinted && badge);
    RotateTo(*star, 105, 0.5);
    MoveTo(*tinted, tinted->Transform().GetPosition() + Vec3{-120, 40, 0}, 0.4);
    ScaleTo(*tinted, {1.4f, 1.4f, 1}, 0.4);

    // The ball's centre, design (0, -400) from the middle, in screen pixels.
    const Vec2 ball{400, 300 - 400 * 600.0f / 1536};
    int partialFrames = 0;
    int unchangedFrames = 0;
    for (int frame = 0; frame < 60; ++frame) {
        if (frame == 2)
            events.InjectPress(0, ball);
        else if (frame > 2 && frame <= 30)
            events.InjectMove(
                0, ball + Vec2{-7.5f * static_cast<float>(frame - 2), 3.0f * static_cast<float>(frame - 2)});
        else if (frame == 31)
            events.InjectRelease(0, ball + Vec2{-210, 84});
        if (frame == 35)
            scene.Find("CardLabel")->GetComponent<Text>()->text = "dog";
        if (frame == 38 || frame == 42)
            badge->SetActive(frame == 42);
        engine.Frame(1.0 / 60);
        whole.Draw(scene);
        damaged.Draw(scene);
        const SdlRenderer& renderer = *damaged.GetRenderer();
        partialFrames += renderer.LastFrameDrew() && !renderer.LastDamage().empty() ? 1 : 0;
        unchangedFrames += renderer.LastFrameDrew() ? 0 : 1;
        ASSERT_EQ("", FirstDifference(whole, damaged)) << "frame " << frame;
    }
    // The comparison means something only if most frames were partial.
    EXPECT_GT(partialFrames, 30);
    EXPECT_GT(unchangedFrames, 5);
}

} // namespace
} // namespace ws
