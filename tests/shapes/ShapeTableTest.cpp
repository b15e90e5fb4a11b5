// Every screen and popover opened through the app at every shape of the
// table: every shown object inside the screen, and touch targets, dragged
// tiles and text at least as large as a child needs, in CSS pixels. The
// smallest of each is printed per shape; the designs that do not reach a
// size yet are listed below, and nothing else may fall short.

#include "ShapeTable.h"
#include "AppScenario.h"

#include "Scripts/ApplicationModel.h"
#include "Scripts/BNF_Level.h"
#include "Scripts/LXC_Level.h"

#include "Grabble/Scripts/DragAndDropCell.h"
#include "Grabble/Scripts/DragAndDropItem.h"
#include "platform/app/SceneQuery.h"
#include "platform/ui/Button.h"
#include "platform/ui/LayerOrder.h"
#include "platform/ui/Text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace shapes {
namespace {

using ws::LayoutClass;

enum class Kind { Target, DraggedTile, Word, Label };

const char* KindName(Kind kind) {
    switch (kind) {
    case Kind::Target:
        return "target";
    case Kind::DraggedTile:
        return "dragged tile";
    case Kind::Word:
        return "word";
    case Kind::Label:
        return "label";
    }
    return "";
}

// Designs that do not reach a size yet: the class, the screen (-1: any),
// what falls short and a part of the path of the objects concerned.
struct Shortfall {
    LayoutClass layout;
    int screen;
    Kind kind;
    const char* pathPart;
};

constexpr Shortfall Known[] = {
    // The open sort's twenty-one board cells upright on a phone: 53 CSS
    // pixels high, so a pinned word dragged again is a little under 56.
    {LayoutClass::PortraitPhone, 5, Kind::DraggedTile, "CorkBoard"},
    // Sideways on a phone the open sort's cells are smaller still.
    {LayoutClass::LandscapePhone, 5, Kind::Target, "Cell"},
    {LayoutClass::LandscapePhone, 5, Kind::DraggedTile, "WordTile"},
    {LayoutClass::LandscapePhone, 5, Kind::Word, "WordTile"},
    // The words on the jars' tiles on a phone, where the jars are scaled down.
    {LayoutClass::PortraitPhone, 4, Kind::Label, "JarWords"},
    {LayoutClass::LandscapePhone, 4, Kind::Label, "JarWords"},
    // Sideways on a phone the tiles of a level whose tiles are too wide for
    // two rows at 94 units (week 22's "scribe") get a smaller font.
    {LayoutClass::LandscapePhone, -1, Kind::Word, "TileSlot"},
};

bool KnownShortfall(LayoutClass layout, int screen, Kind kind, const std::string& path) {
    return std::any_of(std::begin(Known), std::end(Known), [&](const Shortfall& s) {
        return s.layout == layout && (s.screen < 0 || s.screen == screen) && s.kind == kind &&
               path.find(s.pathPart) != std::string::npos;
    });
}

// Pictures that wait off the screen by design: the ones that rise at the
// harbour's end, and the backgrounds, which cover the screen.
bool WaitsOffScreen(const ws::Object& object) {
    const std::string& name = object.GetName();
    return name == "Background" || name == "WavesImage" || name == "SealImage" ||
           name.find("Splash") != std::string::npos;
}

bool HasAncestor(const ws::Object& object, bool (*test)(const ws::Object&)) {
    for (const ws::Object* o = &object; o; o = o->GetParent())
        if (test(*o))
            return true;
    return false;
}

struct Smallest {
    float size = 1e9f;
    std::string what;
};

class ShapeTable : public scenario::AppScenario, public ::testing::WithParamInterface<Shape> {
protected:
    void Check(const std::string& where) {
        const Shape& shape = GetParam();
        const LayoutClass layout = ClassOf(shape);
        const int screen = Screen();
        const float ratio = static_cast<float>(shape.ratio);
        const float slack = 1.0f;
        const auto note = [&](Kind kind, float size, float minimum, const ws::Object& object) {
            const std::string path = ws::SceneQuery::PathOf(object);
            const bool known = KnownShortfall(layout, screen, kind, path);
            Smallest& s = smallest[static_cast<int>(kind)];
            if (size < s.size)
                s = {size, where + ": " + path};
            Smallest& designed = smallestDesigned[static_cast<int>(kind)];
            if (!known && size < designed.size)
                designed = {size, where + ": " + path};
            if (size + 0.05f < minimum && !known)
                ADD_FAILURE() << where << ": " << KindName(kind) << " " << path << " is " << size
                              << " CSS px, under " << minimum;
        };
        ws::VisitDrawnObjects(driver->GetEngine().GetScene(), [&](ws::Layer&, ws::Object& object) {
            const ws::Rect r = object.Transform().GetScreenRect();
            if (!WaitsOffScreen(object) && object.GetParent()) {
                EXPECT_TRUE(r.x >= -slack && r.y >= -slack &&
                            r.x + r.w <= static_cast<float>(shape.width) + slack &&
                            r.y + r.h <= static_cast<float>(shape.height) + slack)
                    << where << ": " << ws::SceneQuery::PathOf(object) << " is cut off at " << r.x << ","
                    << r.y << " " << r.w << "x" << r.h;
            }
            const float side = std::min(r.w, r.h) / ratio;
            if (const auto* button = object.GetComponent<ws::Button>();
                button && button->IsActiveAndEnabled())
                note(Kind::Target, side, MinTarget, object);
            if (object.GetComponent<DragAndDropItem>())
                note(Kind::DraggedTile, side, MinDraggedTile, object);
            if (const auto* cell = object.GetComponent<DragAndDropCell>();
                cell && cell->cellType != DragAndDropCell::CellType::DragOnly)
                note(Kind::Target, side, MinTarget, object);
            const auto* text = object.GetComponent<ws::Text>();
            if (text && !text->text.empty()) {
                const bool word = HasAncestor(object, [](const ws::Object& o) {
                    const std::string& n = o.GetName();
                    return o.GetComponent<DragAndDropItem>() != nullptr || n.rfind("Window", 0) == 0 ||
                           n == "CorrectArea";
                });
                const float em = ws::SceneQuery::FontPixels(*text) / ratio;
                note(word ? Kind::Word : Kind::Label, em, word ? MinWord : MinLabel, object);
            }
        });
        if (std::getenv("WS_SHAPES_SCREENSHOTS")) {
            const std::filesystem::path folder = WS_SHAPES_SCREENSHOT_DIR;
            std::string file = where;
            std::replace(file.begin(), file.end(), ' ', '_');
            Shoot(folder / (file + "_" + NameOf(shape) + ".png"));
        }
    }

    void Start() {
        const Shape& shape = GetParam();
        pixelRatio = shape.ratio;
        StartApp(WordStudyConfig(), 11, shape.width, shape.height);
    }

    // Every page of the level choice that is open.
    void CheckPages(const std::string& where) {
        Check(where);
        for (int page = 2; Shown("NextPageButton") && page < 10; ++page) {
            Run("tap NextPageButton");
            Check(where + " page " + std::to_string(page));
        }
    }

    void Report() {
        std::printf("%s (%s):", NameOf(GetParam()).c_str(), ws::LayoutClassName(ClassOf(GetParam())));
        for (int k = 0; k < 4; ++k)
            std::printf(" smallest %s %.1f (%s);", KindName(static_cast<Kind>(k)),
                        static_cast<double>(smallest[k].size), smallest[k].what.c_str());
        std::printf("\n  outside the listed shortfalls:");
        for (int k = 0; k < 4; ++k) {
            if (smallestDesigned[k].what.empty())
                std::printf(" no %s;", KindName(static_cast<Kind>(k)));
            else
                std::printf(" smallest %s %.1f (%s);", KindName(static_cast<Kind>(k)),
                            static_cast<double>(smallestDesigned[k].size), smallestDesigned[k].what.c_str());
        }
        std::printf("\n");
    }

    Smallest smallest[4];
    Smallest smallestDesigned[4];
};

TEST_P(ShapeTable, EveryScreenAndPopoverFitsAndIsLargeEnough) {
    Start();
    Run("wait 1");
    Check("home");
    Run("tap InfoButton");
    Check("home info");
    Run("tap InfoDismissButton");

    // Word building: the three screens, playing and finished with the
    // restart popover open.
    for (const int button : {1, 2, 4}) {
        Run("tap WordBuildingButton");
        Run("wait 0.5");
        if (button == 1)
            CheckPages("word-building choice");
        Run("load 1");
        Run("tap LevelButton" + std::to_string(button));
        Run("wait 2");
        const std::string where = "word building " + std::to_string(Screen());
        Check(where);
        ApplicationModel::LXC_CurrentLevel->progress = 2;
        Run("load " + std::to_string(Screen()));
        Run("wait 1");
        Run("tap RestartButton");
        Check(where + " restart");
        Run("tap RestartCancelButton");
        ApplicationModel::LXC_CurrentLevel->progress = 0;
        Run("tap HomeButton");
    }

    Run("tap SortingButton");
    Run("wait 0.5");
    CheckPages("sorting choice");

    // The closed sort, playing and with every word sorted.
    Run("load 4");
    Run("wait 1");
    Check("closed sort");
    BNF_Level* closed = ApplicationModel::BNF_CurrentLevel;
    ASSERT_NE(closed, nullptr);
    for (const auto& [word, value] : *closed->CS_words)
        closed->CS_pickedWords->push_back(word);
    Run("load 4");
    Run("wait 1");
    Check("closed sort sorted");
    Run("tap RestartButton");
    Check("closed sort restart");
    Run("tap RestartCancelButton");

    // The open sort, empty and with every word pinned, and its popovers.
    ApplicationModel::BNF_CurrentLevel = nullptr;
    Run("load 5");
    Run("wait 1");
    Check("open sort");
    BNF_Level* open = ApplicationModel::BNF_CurrentLevel;
    ASSERT_NE(open, nullptr);
    int cell = 0;
    for (const std::string& word : *open->OS_words)
        (*open->OS_droppedWords)[word] = cell++;
    open->progress = 2;
    Run("load 5");
    Run("wait 1");
    Check("open sort full");
    Run("tap CategoriesButton");
    Run("tap Category2");
    Check("open sort categories");
    Run("tap NextButton");
    Run("wait 0.3");
    Check("open sort good job");
    Run("tap GoodJobCloseButton");
    Run("tap RestartButton");
    Check("open sort restart");
    Run("tap RestartCancelButton");
    Report();
}

INSTANTIATE_TEST_SUITE_P(Shapes, ShapeTable, ::testing::ValuesIn(TheShapes),
                         [](const ::testing::TestParamInfo<Shape>& param) {
                             std::string name = NameOf(param.param);
                             std::replace(name.begin(), name.end(), '@', '_');
                             return name;
                         });

} // namespace
} // namespace shapes
