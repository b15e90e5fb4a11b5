/*
 * Builds small scenes in code for tests of clicks, drags, drops and scene queries. Config
 * registers the two builders as screens 0 and 1, takes over the audio output and supplies the
 * clips. The components placed by the builders write a debug log line for what reaches them, and
 * sound goes through the one static audio pointer they share. Tests look objects up by name, path,
 * text and order, so a change to a builder can change what they expect.
 */
#pragma once

#include "platform/app/AppConfig.h"
#include "platform/audio/AudioOutput.h"
#include "platform/audio/ClipStore.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/time/Routine.h"
#include "platform/ui/Image.h"
#include "platform/ui/Layer.h"
#include "platform/ui/PointerHandlers.h"
#include "platform/ui/Text.h"

#include <string>

namespace ws::test {

// Screens for driving the headless driver in tests. Screen 0: a play
// button that speaks and opens screen 1, two word tiles in a tiles area, a
// drop cell, a word nested deep in a shelf and a hidden popover, on a
// design-unit layer; a second layer
// with a higher sort order holds a banner. Screen 1: a lone label.
struct TestApp {
    // Null until the useAudioOutput callback from Config has run, so the handlers check it and a
    // scene works without sound.
    static inline AudioOutput* audio = nullptr;

    struct PlayButton : Component, PointerClickHandler {
        void OnPointerClick(const PointerEventData&) override {
            Log::Debug("clicked play");
            if (audio)
                audio->Play("Audio/Test/Play");
            Engine::Current().LoadScreen(1);
        }
    };

    struct Tile : Component, BeginDragHandler, DragHandler, EndDragHandler {
        void OnBeginDrag(const PointerEventData&) override { Log::Debug("begin drag " + Label()); }
        // Moves are not logged, so a drag leaves one begin line and one end line however many
        // moves lie between.
        void OnDrag(const PointerEventData&) override {}
        void OnEndDrag(const PointerEventData&) override { Log::Debug("drag end " + Label()); }
        // Looks for the text on the tile's own object, where Word puts it, and gives an empty
        // string if there is none.
        std::string Label() const {
            const Text* label = GetObject()->GetComponent<Text>();
            return label ? label->text : std::string();
        }
    };

    // Handles the drop and sends its notice once the frame has been drawn.
    struct Cell : Component, DropHandler {
        void OnDrop(const PointerEventData& event) override {
            // The cast drops the fraction, so 812.7 is logged as 812.
            Log::Debug("drop at " + std::to_string(static_cast<int>(event.position.x)));
            if (audio)
                audio->PlayOneShot("Audio/Test/Drop");
            StartRoutine(*this, Notice());
        }
        Routine Notice() {
            co_await EndOfFrame();
            Log::Debug("end-of-drop notice");
        }
    };

    struct RandomSpeaker : Component {
        void Start() override { Log::Debug("random " + std::to_string(Random::Range(0, 1000000))); }
    };

    // The position is the offset of the box's centre from its parent's centre: the play button,
    // 200 by 100 at {0, 0}, has its corner at 924, 718 when the screen's centre is 1024, 768.
    static Object* Box(const char* name, Object* parent, Vec2 position, Vec2 size) {
        Object* object = Object::Create(name, parent);
        object->Transform().anchoredPosition = position;
        object->Transform().sizeDelta = size;
        return object;
    }

    // Every word shares the name and tag "Tile", so only its text or its match number tells it
    // from another.
    static Object* Word(const char* text, Object* parent, Vec2 position) {
        Object* tile = Box("Tile", parent, position, {120, 80});
        tile->SetTag("Tile");
        tile->AddComponent<Image>()->sprite = "Art/Test/Tile";
        tile->AddComponent<Text>()->text = text;
        tile->AddComponent<Tile>();
        return tile;
    }

    static void BuildHome(Scene&) {
        Object* canvas = Object::Create("Canvas");
        canvas->AddComponent<Layer>();
        canvas->AddComponent<RandomSpeaker>();
        Object* play = Box("PlayButton", canvas, {0, 0}, {200, 100});
        play->SetTag("Nav");
        play->AddComponent<Image>();
        play->AddComponent<PlayButton>();
        Object* tiles = Box("TilesArea", canvas, {-600, -400}, {600, 200});
        // "ir" is made before "b", which makes "b" the match for Tile#2.
        Word("ir", tiles, {-100, 0});
        Word("b", tiles, {100, 0});
        Object* cell = Box("DroppableCell", canvas, {600, 400}, {300, 200});
        cell->AddComponent<Image>();
        cell->AddComponent<Cell>();
        // A word four levels below the canvas, for scoped selectors.
        Object* shelf = Box("Shelf", canvas, {600, -400}, {300, 100});
        Object* slot = Box("Slot", Box("Row", shelf, {0, 0}, {300, 100}), {0, 0}, {300, 100});
        Box("ShelfWord", slot, {0, 0}, {200, 80})->AddComponent<Text>()->text = "sh";
        Object* popover = Box("InfoPopover", canvas, {0, 300}, {400, 300});
        // The text is there so that a query which ignored the inactive state would find it.
        popover->AddComponent<Text>()->text = "hidden words";
        popover->SetActive(false);

        // Made before the bottom layer though it sorts above it, so going by creation order
        // instead of sortOrder would show.
        Object* top = Object::Create("TopLayer");
        top->AddComponent<Layer>()->sortOrder = 5;
        Box("Banner", top, {0, 600}, {800, 100})->AddComponent<Text>()->text = "Week 6";
        Object* below = Object::Create("BottomLayer");
        below->AddComponent<Layer>()->sortOrder = -1;
        // Shares its name with the banner in TopLayer, so the first and second match reveal the
        // layer order.
        Box("Banner", below, {0, -600}, {800, 100});
        Object::Create("LXC_City12Controller"); // under no layer
    }

    static void BuildChoice(Scene&) {
        Object* canvas = Object::Create("Canvas");
        canvas->AddComponent<Layer>();
        Box("LevelButton1", canvas, {0, 0}, {300, 100})->AddComponent<Text>()->text = "Week 6";
    }

    static AppConfig Config() {
        AppConfig config;
        config.registerScreens = [](Screens& screens) {
            screens.Register(0, BuildHome);
            screens.Register(1, BuildChoice);
        };
        config.useAudioOutput = [](AudioOutput* output) {
            audio = output;
        };
        config.loadClips = [] {
            // The keys must be the names the handlers play; only lengths are given, no sound data.
            return ClipStore::FromLengths({{"Audio/Test/Play", 1.5}, {"Audio/Test/Drop", 0.5}});
        };
        return config;
    }
};

} // namespace ws::test
