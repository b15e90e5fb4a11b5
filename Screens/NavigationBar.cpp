#include "Screens/ScreenParts.h"
#include "Scripts/NavigationBarController.h"

#include "platform/core/Object.h"
#include "platform/core/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

namespace ScreenParts {

ws::Object* BuildNavigationBar(ws::Object* canvas, const std::string& title, std::function<void()> onHelp) {
    // Stretched along the top edge; the scallops hang below the band that
    // holds the buttons.
    ws::Object* bar = ws::Object::Create("NavigationBar", canvas);
    ws::RectTransform& frame = bar->Transform();
    frame.anchorMin = {0, 1};
    frame.anchorMax = {1, 1};
    frame.pivot = {0.5f, 1};
    frame.anchoredPosition = {0, 0};
    frame.sizeDelta = {0, NavigationBarHeight};
    ws::Image* strip = AddImage(bar, "Shared/NavigationBar");
    // The bar takes taps, so a tap on it never reaches what lies beneath.
    strip->raycastTarget = true;

    auto* controller = bar->AddComponent<NavigationBarController>();
    const ws::Ref<NavigationBarController> navigation(controller);

    // 144 units: a touch target a small finger hits (about a centimetre on a
    // tablet), still inside the band above its scalloped edge.
    constexpr float buttonSize = 144;
    constexpr float margin = 30;
    constexpr float top = -3;
    ws::Button* home = MakePictureButton("HomeButton", bar, {0, 1}, {margin, top}, {buttonSize, buttonSize},
                                         "Shared/HomeButton", "Shared/HomeButton_Pressed", [navigation] {
                                             if (NavigationBarController* owner = navigation.Get())
                                                 owner->GoToHomeScreen();
                                         });
    controller->homeButton = home->GetObject();
    MakePictureButton("HelpButton", bar, {1, 1}, {-margin, top}, {buttonSize, buttonSize},
                      "Shared/HelpButton", "Shared/HelpButton_Pressed", std::move(onHelp));

    // The title sits in the band, between the two buttons.
    ws::Object* titleBox = MakeBox("TitleBox", bar, {0.5f, 1}, {0, -8}, {1400, 140});
    MakeOutlinedLabel("Title", titleBox, title, 92, White, ws::Color::Rgb255(12, 84, 150), 4.5f);
    return bar;
}

} // namespace ScreenParts
