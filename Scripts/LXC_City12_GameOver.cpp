// A finished word flying into its window, progress, the two endings, restart
// and help.

#include "Grabble/Scripts/DragAndDropItem.h"
#include "Scripts/ApplicationModel.h"
#include "Scripts/AudioScript.h"
#include "Scripts/LXC_City12.h"
#include "Scripts/LXC_Level.h"
#include "Scripts/LevelScreens.h"
#include "Scripts/ScreenObjects.h"
#include "platform/audio/ClipLengthOr.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/time/DelayedCall.h"
#include "platform/time/Sequence.h"
#include "platform/time/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "tools/ClipNames.h"

#include <utility>
#include <vector>

using ws::Object;
using ws::Ref;

namespace {

constexpr double PanelFlightSeconds = 1.5;
// As long as the panel's flight, so the ending begins when the last word reaches its window.
// Change the two together.
constexpr float GameOverDelay = 1.5f;
// The tag by which ClearScreenForGameOver finds the word panels it has to hide.
constexpr const char* CorrectAreaTag = "CorrectArea";

} // namespace

// Runs once the finished word has been spoken. It empties the build area, sends the panel with the
// word to its window and moves the level on to the next word while the panel is still in the air.
// The landing callback then prepares the screen for that next word.
ws::Routine LXC_City12::DisplayFormedWord(float delayTime) {
    co_await ws::Wait(static_cast<double>(delayTime));
    // Only permits the pulse; ResetCorrectArea starts it. After the last word GoToNextWord takes
    // the permission back at the end of this same call.
    playButtonShouldPulsate = true;
    level->progress = 1;
    ClearDroppingZone();
    Object* panel = correctArea.Get();
    // The index and the panel's text are both taken before GoToNextWord, at the end, changes
    // currentWord.
    const int index = level->CurrentWordIndex();
    Object* window = index >= 0 && static_cast<std::size_t>(index) < windows.size()
                         ? windows[static_cast<std::size_t>(index)].Get()
                         : nullptr;
    if (panel && window) {
        if (ws::Text* label = ScreenObjects::LabelOf(panel))
            label->text = level->currentWord;
        // The panel takes over the window's colours, background and text, so that it matches the
        // window it comes to rest on.
        ws::Image* panelImage = ScreenObjects::ImageOf(panel);
        const ws::Image* windowImage = ScreenObjects::ImageOf(window);
        if (panelImage && windowImage)
            panelImage->color = windowImage->color;
        ws::Text* panelLabel = ScreenObjects::LabelOf(panel);
        const ws::Text* windowLabel = ScreenObjects::LabelOf(window);
        if (panelLabel && windowLabel)
            panelLabel->color = windowLabel->color;
        panel->SetActive(true);
        // Set before cityChanged, because WindowOnView then names this word's window. With 6 words
        // finished it gives 6 during the flight, and after landing 7 - 1, again 6, so the page
        // does not turn as the panel lands.
        panelFlying = true;
        if (cityChanged)
            cityChanged();
        // Read after cityChanged, which may have moved the windows to show another page.
        const ws::Vec3 target = window->Transform().GetPosition();
        const Ref<LXC_City12> self(this);
        // The callback keeps its own references to panel and window, as ResetCorrectArea makes
        // `correctArea` point to a new panel.
        const Ref<Object> flown(panel);
        const Ref<Object> over(window);
        ws::MoveTo(*panel, {target.x, target.y, 0}, PanelFlightSeconds, {.onComplete = [self, flown, over] {
            if (LXC_City12* controller = self.Get()) {
                controller->restingPanels.emplace_back(flown, over);
                // The count goes up in the same step in which panelFlying goes down, which keeps
                // WindowOnView on the same window.
                ++controller->finishedWords;
                controller->panelFlying = false;
                controller->PlaceRestingPanels();
                controller->ResetCorrectArea();
            }
        }});
    } else {
        ws::Log::Error("the word-building screen has no window for word " + std::to_string(index + 1));
        // No panel flies (a level opened on the screen of another type), but
        // the next word still waits for the flight's time: tiles switched on
        // at once would let the last word be built again before the level's
        // end, which comes first in the frame the flight would have ended.
        const Ref<LXC_City12> self(this);
        ws::Invoke(*this, PanelFlightSeconds, [self] {
            if (LXC_City12* controller = self.Get())
                controller->ResetCorrectArea();
        });
    }
    GoToNextWord(GameOverDelay);
}

// Needs a level. With 12 words, indexes 0 to 10 move on to the following word; index 11 ends the
// level, and so does a negative index.
void LXC_City12::GoToNextWord(float gameOverDelay) {
    const int i = level->CurrentWordIndex();
    if (i >= 0 && i < static_cast<int>(level->words.size()) - 1) {
        level->currentWord = level->words[static_cast<std::size_t>(i) + 1];
        return;
    }
    // Keeps the ExpandPlayButton call in ResetCorrectArea, still to come for the last word, from
    // starting a new pulse on a finished level.
    playButtonShouldPulsate = false;
    ws::StartRoutine(*this, GameOver(gameOverDelay));
}

void LXC_City12::OnLayoutChanged() {
    if (Object* waiting = correctArea.Get())
        correctAreaInitialPosition = waiting->Transform().GetPosition();
    // Resting panels are separate objects from their windows, so they have to be moved after the
    // windows have their new frames.
    PlaceRestingPanels();
    // The designed frames put the ending's pictures back where they wait:
    // the ending goes on from where it is, in the new shape's places.
    if (endingStartedAt >= 0)
        PlayEndingMoves(ws::Engine::Current().GetClock().Now() - endingStartedAt);
    else if (level && level->progress == 2)
        ShowShipOfCompleteLevel();
}

void LXC_City12::ShowShipOfCompleteLevel() {
    Object* ship = shipImage.Get();
    const Object* berth = shipEnd.Get();
    if (!ship || !berth)
        return;
    // The designed frame has just put it where it waits, at its own size.
    ship->Transform().localScale = {1, 1, 1};
    // Measured after the scale has been reset: an earlier call may have left the berth's scale on
    // the ship, and the test would then judge the wrong size.
    const ws::Rect at = ship->Transform().GetScreenRect();
    const ws::Engine& engine = ws::Engine::Current();
    // Each edge has a pixel of tolerance: a ship at x = -0.5 still counts as on the screen and
    // stays, one at x = -40 is put at its berth.
    const bool onScreen = at.x >= -1 && at.y >= -1 &&
                          at.x + at.w <= static_cast<float>(engine.ScreenWidth()) + 1 &&
                          at.y + at.h <= static_cast<float>(engine.ScreenHeight()) + 1;
    if (onScreen)
        return;
    ship->Transform().SetPosition(berth->Transform().GetPosition());
    ship->Transform().localScale = berth->Transform().localScale;
}

void LXC_City12::PlaceRestingPanels() {
    for (const auto& [panelRef, windowRef] : restingPanels) {
        Object* panel = panelRef.Get();
        const Object* window = windowRef.Get();
        if (!panel || !window)
            continue;
        // When the city turns its page, a word goes out of view together with its window.
        panel->SetActive(window->IsActive());
        // As large as the window as the city is scaled now.
        const ws::Object* parent = panel->GetParent();
        // Panel and window can have parents of different scale, so the size is converted through
        // the scales on the screen. A window 200 wide at scale 0.5, with the panel's parent at
        // scale 1, gives a panel 100 wide. Only the x scale is read, which supposes equal scaling
        // both ways.
        const float parentScale = parent ? parent->Transform().GetLossyScale().x : 1;
        const float windowScale = window->Transform().GetLossyScale().x;
        panel->Transform().sizeDelta = window->Transform().GetSize() * (windowScale / parentScale);
        panel->Transform().SetPosition(window->Transform().GetPosition());
    }
}

// Makes the screen ready for the next word: a fresh panel at the start, the drop hint, the pulse
// and the tiles that were switched off when the word was complete.
void LXC_City12::ResetCorrectArea() {
    if (Object* flown = correctArea.Get()) {
        // The panel that flew stays over its window; a fresh hidden one waits
        // at the start for the next word.
        Object* fresh = ws::Instantiate(*flown, flown->GetParent());
        fresh->SetName(flown->GetName());
        fresh->Transform().localScale = {1, 1, 1};
        fresh->Transform().SetPosition(correctAreaInitialPosition);
        fresh->SetActive(false);
        // From here on `correctArea` means the waiting panel; the one that flew is reached through
        // restingPanels.
        correctArea = fresh;
    }
    EnableDroppingAreaInfoLabel();
    ExpandPlayButton();
    EnableItems();
}

ws::Routine LXC_City12::GameOver(float delayTime) {
    co_await ws::Wait(static_cast<double>(delayTime));
    if (Object* restart = restartButton.Get())
        restart->SetActive(true);
    // Written into the level's own record, so opening the level again shows it complete. It also
    // stops EnableDroppingAreaInfoLabel from bringing the drop hint back.
    level->progress = 2;
    ShowLevelComplete();
    PutTilesAway();
    // Types 12 and 20 end with the plane; others, such as 16, end in the harbour. PlayEndingMoves
    // makes the same choice, so the two conditions must stay alike.
    if (level->type == 12 || level->type == 20)
        PlaneEnding();
    else
        ClearScreenForGameOver();
}

void LXC_City12::PlaneEnding() {
    const std::string propeller = ClipNames::GeneralCue("LXC_Propeller_63");
    AudioScript::PlayOneShot(propeller);
    const double p = AudioScript::ClipLengthOr(propeller, ws::ClipFallbackSeconds::Propeller);
    // From now on OnLayoutChanged sees that an ending is running and resumes it from the time
    // passed since this moment.
    endingStartedAt = ws::Engine::Current().GetClock().Now();
    PlayEndingMoves(0);
    // The praise comes in while the plane is still flying: with a clip of 10 seconds the plane
    // moves from second 2 to second 10 and the praise starts at second 6.
    ws::StartRoutine(*this, PlayCongratulatoryAudio(static_cast<float>(0.6 * p)));
}

// The harbour ending: the city and its words disappear first, then the pictures move. The moves
// can be planned again after a change of shape, but the picture at 5.5 seconds and the praise at
// 8.5 are set here once and keep their times.
void LXC_City12::ClearScreenForGameOver() {
    AudioScript::PlayOneShot(ClipNames::GeneralCue("LXC_Horn-Splash_67"));
    for (const Ref<Object>& hidden : {dotsImage, windowsArea, buildArea})
        if (Object* object = hidden.Get())
            object->SetActive(false);
    std::vector<Object*> panels;
    // Each finished word left a panel of its own over its window, so they are gathered by tag
    // across the scene rather than through a single field.
    if (ws::Scene* scene = ws::Scene::Current())
        scene->FindAllWithTag(CorrectAreaTag, panels);
    for (Object* panel : panels)
        panel->SetActive(false);

    endingStartedAt = ws::Engine::Current().GetClock().Now();
    PlayEndingMoves(0);

    const Ref<LXC_City12> self(this);
    // The same moment at which the seal and the waves begin to rise in PlayEndingMoves. The praise
    // follows after the splashes, which come to rest at second 7.
    ws::Invoke(*this, 5.5, [self] {
        if (LXC_City12* controller = self.Get())
            controller->DisplayGreatWorkImage();
    });
    ws::StartRoutine(*this, PlayCongratulatoryAudio(8.5f));
}

void LXC_City12::PlayEndingMoves(double elapsed) {
    // The old sequence still aims at places of the former shape, so it is dropped and built anew.
    endingMoves.Kill();
    endingMoves = ws::Sequence{};
    // A move whose time has come (after a change of shape) is where it
    // ends; the engine has already landed one that was under way.
    const auto due = [elapsed](double at) {
        // The first test matters at the start, when `elapsed` is 0: without it the moves due at 0
        // would count as past, and ship and crane would jump to their ends instead of sailing
        // there.
        return elapsed > 0 && elapsed >= at;
    };
    // Start times count from the beginning of the ending and are shortened by the time already
    // gone. Resumed after 3 seconds, a move set for 0 is put at its end at once, and one set for
    // 5.5 starts 2.5 seconds from now.
    const auto move = [this, elapsed, due](double at, Object& object, ws::Vec3 position, double seconds) {
        if (due(at))
            object.Transform().SetPosition(position);
        else
            endingMoves.Insert(at - elapsed, ws::TweenRequest::Move(object, position, seconds));
    };
    const auto scale = [this, elapsed, due](double at, Object& object, ws::Vec3 to, double seconds) {
        if (due(at))
            object.Transform().localScale = to;
        else
            endingMoves.Insert(at - elapsed, ws::TweenRequest::Scale(object, to, seconds));
    };
    const float sf = ws::Engine::Current().ScaleFactor();
    if (level->type == 12 || level->type == 20) {
        // The plane takes off after two seconds and flies off the left edge.
        if (Object* plane = planeImage.Get()) {
            const std::string propeller = ClipNames::GeneralCue("LXC_Propeller_63");
            const double p = AudioScript::ClipLengthOr(propeller, ws::ClipFallbackSeconds::Propeller);
            const ws::Vec3 start = plane->Transform().GetPosition();
            const float screenWidth = static_cast<float>(ws::Engine::Current().ScreenWidth());
            const float planeWidth = plane->Transform().GetSize().x;
            // Far enough to leave the screen wherever the plane waits on it. From x = 800 on a
            // screen 1000 wide, with a plane of 200 design units at scale factor 2, it flies to
            // 800 - 1000 - 400 = -600. Take-off and flight together last 2 + 0.8 x the clip's
            // length.
            move(2, *plane, {start.x - screenWidth - planeWidth * sf, start.y, 0}, 0.8 * p);
        }
    } else {
        // The ship sails to its berth and the crane moves far off as they
        // shrink; then the seal and the waves rise to the bottom edge and the
        // splashes above it.
        for (const auto& [picture, end] : {std::pair{shipImage, shipEnd}, std::pair{craneImage, craneEnd}}) {
            Object* object = picture.Get();
            const Object* mark = end.Get();
            if (!object || !mark)
                continue;
            const ws::Vec3 at = mark->Transform().GetPosition();
            // Move and scale share start and length, so each picture reaches its place and its
            // final size together, at second 4.
            move(0, *object, {at.x, at.y, 0}, 4);
            scale(0, *object, mark->Transform().localScale, 4);
        }
        // Only the height changes; each picture keeps the x the design gave it.
        for (const Ref<Object>& rising : {sealImage, wavesImage})
            if (Object* object = rising.Get())
                move(5.5, *object, {object->Transform().GetPosition().x, 0, 0}, 1);
        for (const Ref<Object>& splash :
             {leftSplash1Image, leftSplash2Image, rightSplash1Image, rightSplash2Image})
            if (Object* object = splash.Get())
                move(6, *object, {object->Transform().GetPosition().x, 70 * sf, 0}, 1);
    }
    // Started only after all moves have been inserted, those with a start time still ahead
    // included.
    endingMoves.Play();
}

void LXC_City12::PutTilesAway() {
    if (Object* tiles = tilesArea.Get())
        tiles->SetActive(false);
    if (Object* park = parkImage.Get())
        park->SetActive(true);
}

void LXC_City12::ShowLevelComplete() {
    if (ws::Button* button = ScreenObjects::ButtonOf(playButton.Get())) {
        // Switched off first, then shown so: a button that is switched off
        // drops its looks, one that is not interactable shows its off look.
        button->SetEnabled(false);
        button->SetInteractable(false);
    }
    // Stays hidden, as EnableDroppingAreaInfoLabel does nothing once the level's progress is 2.
    if (ws::Text* info = ScreenObjects::LabelOf(buildArea.Get()))
        info->SetEnabled(false);
}

void LXC_City12::DisplayGreatWorkImage() {
    if (Object* picture = greatWorkImage.Get())
        picture->SetActive(true);
}

ws::Routine LXC_City12::PlayCongratulatoryAudio(float delayTime) {
    co_await ws::Wait(static_cast<double>(delayTime));
    static constexpr const char* praise[] = {"LXC_Completed_68a", "LXC_Completed_68b", "LXC_Completed_68c",
                                             "LXC_Completed_68d", "LXC_Completed_68e"};
    // The 5 is the number of clips in the list above; a clip added there needs it raised as well.
    AudioScript::PlayOneShot(ClipNames::GeneralCue(praise[ws::Random::Range(0, 5)]));
}

void LXC_City12::DisplayRestartPopover() {
    if (Object* popover = restartPopover.Get()) {
        // Moved to the end of its siblings so that it is drawn over them.
        popover->SetAsLastSibling();
        popover->SetActive(true);
    }
    AudioScript::PlayOneShot(ClipNames::GeneralCue("Restart_100"));
}

void LXC_City12::DismissRestartScreen() {
    if (Object* popover = restartPopover.Get())
        popover->SetActive(false);
}

// Resets the level's record and loads the screen anew instead of tidying up the present one. The
// record has to be finished before the load, since Awake fills tiles and windows from it.
void LXC_City12::RestartLevel() {
    if (!level)
        return;
    level->progress = 0;
    level->SetRandomTiles();
    level->SetRandomWords();
    const int screen = LevelScreens::ForWordBuilding(level->type);
    // A negative index means there is no screen for this type; the record is then reset but the
    // present screen stays.
    if (screen >= 0)
        ws::Engine::Current().LoadScreen(screen);
}

void LXC_City12::DidTapHelpButton() {
    if (!level)
        return;
    // A complete level has nothing left to build, so it gets a help cue of its own instead of the
    // building instructions.
    AudioScript::PlayAudio(ClipNames::GeneralCue(level->progress == 2 ? "Help_Solved_50" : "LXC_Help_40"));
}
