#include "tests/render/DemoScreen.h"

#include "platform/core/Engine.h"
#include "platform/ui/EventSystem.h"
#include "tests/render/RenderTestSupport.h"

namespace ws {
namespace {

using test::PixelIs;

class DemoScreenTest : public testing::Test {
protected:
    DemoScreenTest() {
        engine.SetScreenSize(1024, 768);
        engine.GetScreens().Register(0, BuildDemoScreen);
        engine.LoadScreenNow(0);
    }

    Engine engine;
    EventSystem events{engine};
    OffscreenRenderer out{1024, 768, test::RenderTestAssets()};
};

TEST_F(DemoScreenTest, PicturesTextsAndTheOverlayAreDrawnWhereTheLayoutPutsThem) {
    out.Draw(engine.GetScene());
    // Design units are half a pixel on this screen.
    EXPECT_TRUE(PixelIs(out, 10, 10, 218, 236, 255));
    // The overlay badge in the top-right corner.
    EXPECT_TRUE(PixelIs(out, 880, 700, 255, 140, 0));
    // The ball at design (0, -400) from the centre.
    EXPECT_TRUE(PixelIs(out, 522, 174, 232, 93, 117));
    // The star at (500, -250), tinted green.
    EXPECT_TRUE(PixelIs(out, 762, 259, 120, 172, 28, 12));
    // The card at (-500, 0) is white inside its border.
    EXPECT_TRUE(PixelIs(out, 160, 440, 255, 255, 255));
}

TEST_F(DemoScreenTest, DraggingTheBallMovesItsPicture) {
    engine.Frame(1.0 / 60);
    const Vec2 start{512, 184};
    events.InjectPress(0, start);
    engine.Frame(1.0 / 60);
    for (int step = 1; step <= 8; ++step) {
        events.InjectMove(0,
                          start + Vec2{-30.0f * static_cast<float>(step), 40.0f * static_cast<float>(step)});
        engine.Frame(1.0 / 60);
    }
    events.InjectRelease(0, start + Vec2{-240, 320});
    engine.Frame(1.0 / 60);
    out.Draw(engine.GetScene());

    EXPECT_TRUE(PixelIs(out, 512 - 240 + 10, 184 + 320 - 10, 232, 93, 117));
    EXPECT_TRUE(PixelIs(out, 522, 174, 218, 236, 255));
}

} // namespace
} // namespace ws
