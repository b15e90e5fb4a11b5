#include "Screens/AppScreens.h"
#include "Screens/PlatformParts.h"
#include "Screens/ScreenParts.h"

#include "Scripts/ApplicationModel.h"
#include "Scripts/AudioScript.h"
#include "Scripts/AudioSource.h"
#include "Scripts/HomeScreenController.h"

#include "platform/core/Object.h"
#include "platform/core/Ref.h"
#include "platform/core/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

using namespace ScreenParts;

namespace {

// Makes the named survivor unless an earlier visit of the home screen did.
template <class Make>
void EnsureSurvivor(const char* name, Make&& make) {
    ws::Scene* scene = ws::Scene::Current();
    for (std::size_t i = 0; scene && i < scene->GetRootCount(); ++i) {
        const ws::Object* root = scene->GetRoot(i);
        if (root->SurvivesScreenChange() && root->GetName() == name)
            return;
    }
    ws::Object* object = ws::Object::Create(name);
    make(*object);
    object->MarkSurvivesScreenChange();
}

void BuildInfoPopover(ws::Object* canvas, HomeScreenController& controller) {
    const ws::Ref<HomeScreenController> home(&controller);

    // The dimmed screen behind the card takes every tap, so nothing behind
    // the popover can be pressed while it is shown.
    ws::Object* popover = MakeStretched("InfoPopover", canvas);
    ws::Image* dimmer = AddImage(popover, {});
    dimmer->color = ws::Color::Rgb255(20, 24, 60, 150);
    controller.infoPopover = popover;

    ws::Object* card = MakeBox("InfoCard", popover, {0.5f, 0.5f}, {0, 30}, {1200, 800});
    AddImage(card, "Home/InfoPopover");

    ws::Object* title = MakeBox("InfoTitle", card, {0.5f, 1}, {0, -80}, {840, 120});
    AddLabel(title, "About Word Study", 84, Purple);

    ws::Object* body = MakeBox("InfoText", card, {0.5f, 1}, {0, -205}, {960, 390});
    ws::Text* text = AddLabel(body,
                              "A reading game for children aged five to eight.\n"
                              "In Lexicrane! they build words from letters. "
                              "In Binnify! they sort words by their spelling.\n"
                              "Every word is spoken. Tap the question mark to hear what to do.",
                              42, Navy, ws::TextAnchor::UpperCenter, BodyFont);
    text->horizontalOverflow = ws::HorizontalWrapMode::Wrap;

    // Escape closes the popover as this button does.
    ws::Button* infoDismissButton = MakePictureButton(
        "InfoDismissButton", card, {0.5f, 0}, {0, -60}, {160, 160}, "Home/InfoDismissButton",
        "Home/InfoDismissButton_Pressed", CallOn(home, &HomeScreenController::DidTapDismissInfoButton));
    infoDismissButton->cancels = true;
    popover->SetActive(false);
}

ws::Button* MakeActivityCard(const char* name, const char* sprite, const char* pressed, const char* label,
                             ws::Object* canvas, float x, int screen,
                             const ws::Ref<HomeScreenController>& home) {
    ws::Button* card =
        MakePictureButton(name, canvas, {0.5f, 0.5f}, {x, 90}, {640, 520}, sprite, pressed, [home, screen] {
            if (HomeScreenController* owner = home.Get())
                owner->LoadGame(screen);
        });
    ws::Object* caption =
        MakeBox(std::string(name) + "Caption", card->GetObject(), {0.5f, 0}, {0, -150}, {700, 130});
    MakeOutlinedLabel(std::string(name) + "Label", caption, label, 104, White, Navy, 7);
    return card;
}

} // namespace

void EnsureAppServices() {
    EnsureSurvivor("ApplicationModel", [](ws::Object& object) { object.AddComponent<ApplicationModel>(); });
    EnsureSurvivor("AudioPlayer", [](ws::Object& object) {
        object.AddComponent<AudioSource>();
        object.AddComponent<AudioScript>();
    });
    for (const PlatformService& service : PlatformServices())
        EnsureSurvivor(service.name, service.add);
}

void BuildHomeScreen(ws::Scene&) {
    EnsureAppServices();

    ws::Object* canvas = MakeCanvas("HomeScreen");
    auto* controller = canvas->AddComponent<HomeScreenController>();
    const ws::Ref<HomeScreenController> home(controller);

    AddCoverBackground(canvas, "Home/Background", {2732, 1536});
    BuildNavigationBar(canvas, "Word Study", CallOn(home, &HomeScreenController::DidTapHelpButton));

    MakeActivityCard("WordBuildingButton", "Home/WordBuildingButton", "Home/WordBuildingButton_Pressed",
                     "Lexicrane!", canvas, -370, 1, home);
    MakeActivityCard("SortingButton", "Home/SortingButton", "Home/SortingButton_Pressed", "Binnify!", canvas,
                     370, 2, home);

    MakePictureButton("InfoButton", canvas, {1, 0}, {-40, 40}, {150, 150}, "Home/InfoButton",
                      "Home/InfoButton_Pressed", CallOn(home, &HomeScreenController::DidTapInfoButton));

    BuildInfoPopover(canvas, *controller);
}
