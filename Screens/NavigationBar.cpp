#include "Screens/ScreenParts.h"
#include "Screens/Shapes.h"
#include "Scripts/NavigationBarController.h"

#include "platform/core/Object.h"
#include "platform/core/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

namespace ScreenParts {
namespace {

// The bar's sizes by layout class. Its buttons are a touch target a small
// finger hits (about a centimetre), inside the band above the scalloped edge.
struct BarDesign {
    float height;
    float buttonSize;
    float margin;
    float titleWidth;
    int titleFontSize;
};

// clang-format off
constexpr PerClass<BarDesign> BarDesigns = {{
    {180, 144, 30, 1400, 92},  // landscape tablet
    {260, 224, 40, 1700, 120}, // landscape phone
    {180, 144, 30, 1100, 92},  // portrait tablet
    {260, 224, 30, 1000, 96},  // portrait phone
}};
// clang-format on

} // namespace

float NavigationBarHeight() {
    return ForCurrentClass(BarDesigns).height;
}

ws::Object* BuildNavigationBar(ws::Object* canvas, const std::string& title, std::function<void()> onHelp) {
    const Design<BarDesign> design(BarDesigns);
    // Stretched along the top edge; the scallops hang below the band that
    // holds the buttons.
    ws::Object* bar = ws::Object::Create("NavigationBar", canvas);
    design.Shape(bar, [](ws::Object& o, const BarDesign& d) {
        ws::RectTransform& frame = o.Transform();
        frame.anchorMin = {0, 1};
        frame.anchorMax = {1, 1};
        frame.pivot = {0.5f, 1};
        frame.anchoredPosition = {0, 0};
        frame.sizeDelta = {0, d.height};
    });
    ws::Image* strip = AddImage(bar, "Shared/NavigationBar");
    // The bar takes taps, so a tap on it never reaches what lies beneath.
    strip->raycastTarget = true;

    auto* controller = bar->AddComponent<NavigationBarController>();
    const ws::Ref<NavigationBarController> navigation(controller);

    constexpr float top = -3;
    ws::Button* home = MakePictureButton("HomeButton", bar, {0, 1}, {}, {}, "Shared/HomeButton",
                                         "Shared/HomeButton_Pressed", [navigation] {
                                             if (NavigationBarController* owner = navigation.Get())
                                                 owner->GoToHomeScreen();
                                         });
    design.Place(home->GetObject(), [](const BarDesign& d) {
        return Frame{{0, 1}, {d.margin, top}, {d.buttonSize, d.buttonSize}};
    });
    controller->homeButton = home->GetObject();
    ws::Button* help = MakePictureButton("HelpButton", bar, {1, 1}, {}, {}, "Shared/HelpButton",
                                         "Shared/HelpButton_Pressed", std::move(onHelp));
    design.Place(help->GetObject(), [](const BarDesign& d) {
        return Frame{{1, 1}, {-d.margin, top}, {d.buttonSize, d.buttonSize}};
    });

    // The title sits in the band, between the two buttons.
    ws::Object* titleBox = MakeBox("TitleBox", bar, {0.5f, 1}, {}, {});
    design.Place(titleBox, [](const BarDesign& d) {
        return Frame{{0.5f, 1}, {0, -8}, {d.titleWidth, d.buttonSize - 4}};
    });
    MakeOutlinedLabel("Title", titleBox, title, 92, White, ws::Color::Rgb255(12, 84, 150), 4.5f);
    design.Font(titleBox, [](const BarDesign& d) { return d.titleFontSize; });
    return bar;
}

} // namespace ScreenParts
