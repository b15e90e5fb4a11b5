// The keyboard focus on every screen at both screen shapes: one round of Tab
// visits every button and tile once, in reading order, with the ring whole
// on the screen; Shift+Tab goes back the same way. Screenshots show the ring
// and a picked tile.

#include "PlayFixture.h"

#include "platform/core/Math.h"
#include "platform/ui/Button.h"
#include "platform/ui/FocusNavigator.h"
#include "platform/ui/Image.h"

#include <algorithm>

namespace {

struct Shape {
    int width;
    int height;
};

class FocusOrder : public PlayFixture {
protected:
    // One round of Tab from nothing, until the first object comes again.
    std::vector<const ws::Object*> Round() {
        std::vector<const ws::Object*> seen;
        Run("key Tab");
        for (int i = 0; i < 200; ++i) {
            const ws::Object* focused = Focus().GetFocused();
            if (!focused || (!seen.empty() && focused == seen.front()))
                break;
            seen.push_back(focused);
            CheckRing();
            Run("key Tab");
        }
        return seen;
    }

    // The ring is drawn whole inside the screen, around the focused object.
    void CheckRing() {
        const ws::Object* ring = Find(ws::FocusNavigator::RingName);
        ASSERT_NE(ring, nullptr);
        const float w = static_cast<float>(Engine().ScreenWidth());
        const float h = static_cast<float>(Engine().ScreenHeight());
        std::vector<ws::Image*> bars;
        ring->GetComponentsInChildren<ws::Image>(bars);
        ASSERT_EQ(bars.size(), 8u);
        for (const ws::Image* bar : bars) {
            const ws::Rect r = bar->GetObject()->Transform().GetScreenRect();
            EXPECT_GE(r.x, -0.5f);
            EXPECT_GE(r.y, -0.5f);
            EXPECT_LE(r.x + r.w, w + 0.5f);
            EXPECT_LE(r.y + r.h, h + 0.5f);
            EXPECT_GT(r.w * r.h, 0);
        }
    }

    void Screenshot(const std::string& name) {
        if (!WordStudyConfig().screenshot)
            return;
        const std::filesystem::path folder = WS_TAPS_SCREENSHOT_DIR;
        std::filesystem::create_directories(folder);
        Run("screenshot \"" + (folder / name).string() + "\"");
    }
};

TEST_F(FocusOrder, EveryScreenAtBothShapesIsVisitedOnceInReadingOrder) {
    for (const Shape shape : {Shape{2048, 1536}, Shape{1334, 750}}) {
        for (const int screen : {0, 1, 2, 3, 4, 5, 6, 7}) {
            const std::string where = std::to_string(screen) + "_" + std::to_string(shape.width) + "x" +
                                      std::to_string(shape.height);
            SCOPED_TRACE("screen " + where);
            Start(shape.width, shape.height);
            Open(screen);
            Run("wait 3");
            EXPECT_EQ(Focus().GetFocused(), nullptr) << "the focus starts on nothing";
            const std::vector<const ws::Object*> round = Round();
            ASSERT_GE(round.size(), 2u);

            // Every shown, interactable button and every tile that can be picked is in it, once.
            std::vector<const ws::Object*> expected;
            ws::SceneQuery query(Engine().GetScene());
            for (const ws::Object* o : query.Objects()) {
                const auto* button = o->GetComponent<ws::Button>();
                const auto* item = o->GetComponent<DragAndDropItem>();
                if ((button && button->IsInteractable() && button->IsActiveAndEnabled()) ||
                    (item && item->CanBePicked()))
                    expected.push_back(o);
            }
            for (const ws::Object* o : expected)
                EXPECT_EQ(std::count(round.begin(), round.end(), o), 1) << o->GetName();
            EXPECT_EQ(round.size(), expected.size());

            // Reading order: each next object lies to the right in the same
            // row, or in a lower row.
            for (std::size_t i = 1; i < round.size(); ++i) {
                const ws::Rect a = round[i - 1]->Transform().GetScreenRect();
                const ws::Rect b = round[i]->Transform().GetScreenRect();
                const bool sameRow = b.Center().y >= a.y && b.Center().y <= a.y + a.h;
                EXPECT_TRUE((sameRow && b.Center().x > a.Center().x) || b.Center().y < a.Center().y)
                    << round[i - 1]->GetName() << " before " << round[i]->GetName();
            }

            // Shift+Tab walks the same round backwards.
            Run("key Shift+Tab");
            EXPECT_EQ(Focus().GetFocused(), round.back());
            Run("key Tab");
            // The ring in the middle of the screen's round for the picture.
            const ws::Object* middle = round[round.size() / 2];
            TabTo([&](const ws::Object& o) { return &o == middle; }, middle->GetName());
            Screenshot("focus_" + where + ".png");

            // A pointer press hides the ring; the next key shows it where it was.
            const ws::Object* last = Focus().GetFocused();
            Run("tap-at 1 1");
            EXPECT_EQ(Focus().GetFocused(), nullptr);
            Run("key Tab");
            EXPECT_EQ(Focus().GetFocused(), last);

            // On a game screen: a tile picked by a key, the focus on the cells that take it.
            const auto isTile = [](const ws::Object& o) {
                const auto* item = o.GetComponent<DragAndDropItem>();
                return item && item->CanBePicked();
            };
            if (std::none_of(round.begin(), round.end(), [&](const ws::Object* o) { return isTile(*o); }))
                continue;
            TabTo(isTile, "a tile");
            Run("key Enter");
            ASSERT_NE(Picked(), nullptr);
            TabTo([](const ws::Object& o) { return o.GetComponent<DragAndDropCell>() != nullptr; }, "a cell");
            CheckRing();
            Screenshot("picked_" + where + ".png");
        }
    }
}

} // namespace
