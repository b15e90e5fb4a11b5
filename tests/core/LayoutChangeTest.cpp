// Layout classes from the screen's size and pixel ratio, and what a change of
// screen size does at the next frame.

#include "platform/core/Engine.h"
#include "platform/core/LayoutReceiver.h"
#include "platform/core/Object.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ws {
namespace {

// Width and height are in device pixels; dividing by the ratio gives the CSS pixels that the class
// is chosen by.
struct ClassCase {
    int width;
    int height;
    float ratio;
    LayoutClass expected;
};

TEST(LayoutClassTest, ShapeAndCssSizeChooseTheClass) {
    // The longer side gives the shape, and the short side divided by the ratio tells phone from
    // tablet. 2340x1080 at 3 has a short side of 360 and is a phone, while 2560x1080 at 1 has 1080
    // and is a tablet despite its similar shape. 1198 at 2 gives 599, just below the limit. A
    // ratio of 0 counts as 1, so 750 stays 750 and makes a tablet.
    const ClassCase cases[] = {
        {2048, 1536, 1, LayoutClass::LandscapeTablet},
        {1334, 750, 2, LayoutClass::LandscapePhone},
        {750, 1334, 2, LayoutClass::PortraitPhone},
        {2340, 1080, 3, LayoutClass::LandscapePhone},
        {1080, 2340, 3, LayoutClass::PortraitPhone},
        {1536, 2048, 2, LayoutClass::PortraitTablet},
        {768, 1024, 1, LayoutClass::PortraitTablet},
        {2560, 1080, 1, LayoutClass::LandscapeTablet},
        // A short side of exactly 600 CSS pixels is a tablet's; a square counts as landscape.
        {1200, 1800, 2, LayoutClass::PortraitTablet},
        {1198, 1800, 2, LayoutClass::PortraitPhone},
        {500, 500, 1, LayoutClass::LandscapePhone},
        {1334, 750, 0, LayoutClass::LandscapeTablet},
    };
    for (const ClassCase& c : cases)
        EXPECT_EQ(LayoutClassFor(c.width, c.height, c.ratio), c.expected)
            << c.width << "x" << c.height << "@" << c.ratio;
}

TEST(LayoutClassTest, TheDesignUnitFollowsTheShortSide) {
    Engine engine;
    engine.SetScreenSize(2732, 1536);
    EXPECT_FLOAT_EQ(engine.ScaleFactor(), 1);
    // The short side is now the width: 768 / 1536 = 0.5. Going by the height would give 1024 /
    // 1536, about 0.67.
    engine.SetScreenSize(768, 1024);
    EXPECT_FLOAT_EQ(engine.ScaleFactor(), 0.5f);
    engine.SetPixelRatio(2);
    // The same 768 pixels at a ratio of 2 are 384 CSS pixels, below 600, so the class changes
    // although the size did not.
    EXPECT_EQ(engine.GetLayoutClass(), LayoutClass::PortraitPhone);
    engine.SetPixelRatio(-3);
    EXPECT_FLOAT_EQ(engine.PixelRatio(), 1) << "a ratio that is no ratio counts as 1";
}

using Log = std::vector<std::string>;

// The pass is a field rather than a fixed answer, so one class can stand in for receivers of
// either pass.
struct Receiver : Component, LayoutReceiver {
    Log* log = nullptr;
    Pass pass = Pass::Content;
    std::string name;
    Pass LayoutPass() const override { return pass; }
    void OnLayoutChanged() override { log->push_back(name); }
};

struct Gestures : PointerInputPhase {
    Log* log;
    explicit Gestures(Log& l) : log(&l) {}
    void ProcessPointerInput() override { log->push_back("input"); }
    void EndGesturesForLayoutChange() override { log->push_back("end gestures"); }
};

class LayoutChangeTest : public testing::Test {
protected:
    // The fixture's members are destroyed in reverse order, the engine first, so the input phase
    // and the log it points to are still there and need no detaching.
    LayoutChangeTest() : input(log) {
        engine.SetPointerInput(&input);
        engine.GetScreens().Register(0, [this](Scene&) {
            Object* root = Object::Create("Root");
            // The content receiver sits on the root, ahead of both frames receivers in the tree.
            // Since it is expected last, the pass must count for more than the place in the tree.
            Add(root, "content", LayoutReceiver::Pass::Content);
            Object* hidden = Object::Create("Hidden", root);
            hidden->SetActive(false);
            Add(hidden, "hidden frames", LayoutReceiver::Pass::Frames);
            Add(Object::Create("Child", root), "frames", LayoutReceiver::Pass::Frames);
        });
    }
    // The fields are set once AddComponent has returned; nothing reads them before a layout change
    // is announced in a frame.
    void Add(Object* object, const char* name, LayoutReceiver::Pass pass) {
        auto* receiver = object->AddComponent<Receiver>();
        receiver->log = &log;
        receiver->name = name;
        receiver->pass = pass;
    }

    Log log;
    Gestures input;
    Engine engine;
};

TEST_F(LayoutChangeTest, ANewSizeReachesEveryReceiverAtTheNextFrameFramesFirst) {
    engine.LoadScreenNow(0);
    engine.Frame(0);
    EXPECT_EQ(log, (Log{"input"})) << "a screen built at a size is told nothing";
    log.clear();

    engine.SetScreenSize(1536, 2048);
    EXPECT_TRUE(log.empty()) << "nothing happens before the next frame";
    engine.Frame(1.0 / 60);
    // Gestures end before a receiver moves anything, and the frame's own input is read only after
    // the new layout stands. The receiver on the hidden object is told too, so it is not left with
    // an old layout when shown later.
    EXPECT_EQ(log, (Log{"end gestures", "hidden frames", "frames", "content", "input"}));
    log.clear();

    engine.SetScreenSize(1536, 2048);
    engine.Frame(1.0 / 60);
    EXPECT_EQ(log, (Log{"input"})) << "the same size again changes nothing";
    log.clear();

    // 1536 / 2 = 768 is still a tablet's short side, so the layout class stays the same. A new
    // ratio alone is enough to tell the receivers.
    engine.SetPixelRatio(2);
    engine.Frame(1.0 / 60);
    EXPECT_EQ(log, (Log{"end gestures", "hidden frames", "frames", "content", "input"}));
}

TEST_F(LayoutChangeTest, ASizeSetBeforeAScreenOpensIsTheOneItIsBuiltAt) {
    engine.SetScreenSize(750, 1334);
    engine.LoadScreenNow(0);
    engine.Frame(0);
    // The size was changed before the screen existed, so the first frame must not take it for a
    // change still to be announced.
    EXPECT_EQ(log, (Log{"input"}));
}

} // namespace
} // namespace ws
