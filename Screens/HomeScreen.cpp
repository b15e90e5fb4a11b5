/*
 * Builds the home screen in code and starts the services the whole app shares. BuildHomeScreen
 * first makes sure those services exist, then lays a canvas with its background, navigation bar,
 * two activity cards and an info button, and finally a hidden popover. Sizes and positions come
 * from the HomeDesigns table: a part is made first, then handed to Home with a small function that
 * picks its frame or font out of the row for the layout class. Button presses reach the
 * HomeScreenController on the canvas through a Ref.
 */
#include "Screens/AppScreens.h"
#include "Screens/PlatformParts.h"
#include "Screens/ScreenParts.h"
#include "Screens/Shapes.h"

#include "Scripts/ApplicationModel.h"
#include "Scripts/AudioScript.h"
#include "Scripts/AudioSource.h"
#include "Scripts/FocusSpeech.h"
#include "Scripts/HomeScreenController.h"

#include "platform/core/Object.h"
#include "platform/core/Ref.h"
#include "platform/core/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

using namespace ScreenParts;

namespace {

// The home screen's design by layout class: the two activity cards side by
// side in landscape, one above the other upright; larger on a phone.
struct HomeDesign {
    ws::Vec2 cardSize;
    // Indexed by the `place` given to MakeActivityCard: 0 is the word-building card, 1 the sorting
    // card.
    ws::Vec2 cardCentres[2];
    // Offset from the card's bottom edge, so a negative value hangs the caption below the picture.
    float captionY;
    // May be wider than the card, but side by side it must stay under the distance between the
    // centres: on a landscape tablet they are 740 apart, so captions of 700 leave 40 between them.
    ws::Vec2 captionSize;
    int captionFontSize;
    float infoButtonSize;
    // The info popover.
    ws::Vec2 infoCard;
    // Like infoTextY, measured from the info card's top edge, negative downwards.
    float infoTitleY;
    int infoTitleFontSize;
    float infoTextY;
    ws::Vec2 infoTextSize;
    int infoTextFontSize;
    float dismissSize;
};

// clang-format off
constexpr PerClass<HomeDesign> HomeDesigns = {{
    // card size, the two cards' centres, caption y, size and font, info button
    // info card, its title y and font, its text y, size and font, dismiss button
    {{640, 520}, {{-370, 90}, {370, 90}}, -150, {700, 130}, 104, 150,
     {1200, 800}, -80, 84, -205, {960, 390}, 42, 160},                   // landscape tablet
    {{760, 618}, {{-470, 40}, {470, 40}}, -170, {860, 150}, 124, 230,
     {2000, 1160}, -70, 110, -200, {1800, 640}, 72, 230},                // landscape phone
    {{800, 650}, {{0, 400}, {0, -420}}, -150, {860, 130}, 110, 150,
     {1400, 1100}, -80, 84, -205, {1200, 620}, 48, 170},                 // portrait tablet
    {{1000, 812}, {{0, 560}, {0, -560}}, -175, {1100, 160}, 132, 230,
     {1440, 1400}, -90, 104, -230, {1160, 900}, 70, 240},                // portrait phone
}};
// clang-format on

const Design<HomeDesign> Home(HomeDesigns);

// Makes the named survivor unless an earlier visit of the home screen did.
template <class Make>
void EnsureSurvivor(const char* name, Make&& make) {
    // Survivors are looked for among the current scene's roots. With no current scene the loop is
    // skipped and the object is made.
    ws::Scene* scene = ws::Scene::Current();
    for (std::size_t i = 0; scene && i < scene->GetRootCount(); ++i) {
        const ws::Object* root = scene->GetRoot(i);
        // Both tests count: a root that merely shares the name but goes away with its screen does
        // not stop the survivor from being made.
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

    // The literal positions and sizes in this function are those of the landscape tablet row; the
    // Home calls supply the values for the other classes.
    ws::Object* card = MakeBox("InfoCard", popover, {0.5f, 0.5f}, {0, 30}, {1200, 800});
    Home.Place(card, [](const HomeDesign& d) { return Frame{{0.5f, 0.5f}, {0, 30}, d.infoCard}; });
    AddImage(card, "Home/InfoPopover");

    ws::Object* title = MakeBox("InfoTitle", card, {0.5f, 1}, {0, -80}, {840, 120});
    Home.Place(title, [](const HomeDesign& d) {
        // The width follows the card and the height follows the font: on a portrait phone 1440 -
        // 240 = 1200 wide and 1.4 * 104 = 145.6 high.
        return Frame{{0.5f, 1}, {0, d.infoTitleY}, {d.infoCard.x - 240, 1.4f * d.infoTitleFontSize}};
    });
    AddLabel(title, "About Word Study", 84, Purple);
    Home.Font(title, [](const HomeDesign& d) { return d.infoTitleFontSize; });

    ws::Object* body = MakeBox("InfoText", card, {0.5f, 1}, {0, -205}, {960, 390});
    Home.Place(body, [](const HomeDesign& d) { return Frame{{0.5f, 1}, {0, d.infoTextY}, d.infoTextSize}; });
    ws::Text* text = AddLabel(body,
                              "A reading game for children aged five to eight.\n"
                              "In Lexicrane! they build words from letters. "
                              "In Binnify! they sort words by their spelling.\n"
                              "Every word is spoken. Tap the question mark to hear what to do.",
                              42, Navy, ws::TextAnchor::UpperCenter, BodyFont);
    // The paragraphs are broken only by the two newlines in the string, so the longer ones need
    // wrapping to stay within the box's width.
    text->horizontalOverflow = ws::HorizontalWrapMode::Wrap;
    Home.Font(body, [](const HomeDesign& d) { return d.infoTextFontSize; });

    // Escape closes the popover as this button does.
    ws::Button* infoDismissButton = MakePictureButton(
        "InfoDismissButton", card, {0.5f, 0}, {0, -60}, {160, 160}, "Home/InfoDismissButton",
        "Home/InfoDismissButton_Pressed", CallOn(home, &HomeScreenController::DidTapDismissInfoButton));
    infoDismissButton->cancels = true;
    Home.Place(infoDismissButton->GetObject(), [](const HomeDesign& d) {
        // Hangs below the card's bottom edge by three eighths of its size: 160 gives -60, as in
        // the call above, and 240 gives -90.
        return Frame{{0.5f, 0}, {0, -d.dismissSize * 0.375f}, {d.dismissSize, d.dismissSize}};
    });
    popover->SetActive(false);
}

// `place` must be 0 or 1, as it indexes cardCentres; `screen` is the number passed to LoadGame
// when the card is pressed.
ws::Button* MakeActivityCard(const char* name, const char* sprite, const char* pressed, const char* label,
                             ws::Object* canvas, int place, int screen,
                             const ws::Ref<HomeScreenController>& home) {
    ws::Button* card = MakePictureButton(name, canvas, {0.5f, 0.5f}, {}, {}, sprite, pressed, [home, screen] {
        // The press comes long after this function has returned, so the Ref is captured by value
        // and a controller that is gone makes the press do nothing.
        if (HomeScreenController* owner = home.Get())
            owner->LoadGame(screen);
    });
    Home.Place(card->GetObject(), [place](const HomeDesign& d) {
        return Frame{{0.5f, 0.5f}, d.cardCentres[place], d.cardSize};
    });
    // A child of the card's button, so it moves with the card and its frame is relative to it.
    ws::Object* caption = MakeBox(std::string(name) + "Caption", card->GetObject(), {0.5f, 0}, {}, {});
    Home.Place(caption, [](const HomeDesign& d) { return Frame{{0.5f, 0}, {0, d.captionY}, d.captionSize}; });
    MakeOutlinedLabel(std::string(name) + "Label", caption, label, 104, White, Navy, 7);
    Home.Font(caption, [](const HomeDesign& d) { return d.captionFontSize; });
    return card;
}

} // namespace

// Called at the start of BuildJarsScreen too, so either screen can be the first one opened.
// Repeated calls add nothing, because EnsureSurvivor finds the objects by name.
void EnsureAppServices() {
    EnsureSurvivor("ApplicationModel", [](ws::Object& object) { object.AddComponent<ApplicationModel>(); });
    EnsureSurvivor("AudioPlayer", [](ws::Object& object) {
        object.AddComponent<AudioSource>();
        object.AddComponent<AudioScript>();
        object.AddComponent<FocusSpeech>();
    });
    // The name is the only key, so a service named like an existing survivor would not be added.
    for (const PlatformService& service : PlatformServices())
        EnsureSurvivor(service.name, service.add);
}

void BuildHomeScreen(ws::Scene&) {
    EnsureAppServices();

    ws::Object* canvas = MakeCanvas("HomeScreen");
    // Sits on the canvas itself, and must exist before the buttons, whose callbacks capture a Ref
    // to it.
    auto* controller = canvas->AddComponent<HomeScreenController>();
    const ws::Ref<HomeScreenController> home(controller);

    AddCoverBackground(canvas, "Home/Background", {2732, 1536});
    BuildNavigationBar(canvas, "Word Study", CallOn(home, &HomeScreenController::DidTapHelpButton));

    // The two numbers are the card's place in the design, then the screen it loads.
    MakeActivityCard("WordBuildingButton", "Home/WordBuildingButton", "Home/WordBuildingButton_Pressed",
                     "Lexicrane!", canvas, 0, 1, home);
    MakeActivityCard("SortingButton", "Home/SortingButton", "Home/SortingButton_Pressed", "Binnify!", canvas,
                     1, 2, home);

    ws::Button* info =
        MakePictureButton("InfoButton", canvas, {1, 0}, {-40, 40}, {150, 150}, "Home/InfoButton",
                          "Home/InfoButton_Pressed", CallOn(home, &HomeScreenController::DidTapInfoButton));
    Home.Place(info->GetObject(), [](const HomeDesign& d) {
        // Anchored to the bottom right corner, so -40 and 40 both lead inwards.
        return Frame{{1, 0}, {-40, 40}, {d.infoButtonSize, d.infoButtonSize}};
    });

    // Comes last so that the popover is drawn over the cards and the info button, and its dimmer
    // takes taps ahead of them.
    BuildInfoPopover(canvas, *controller);
}
