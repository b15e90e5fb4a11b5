#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/Sprite.h"

#include <cstddef>
#include <string>
#include <vector>

namespace ws {
class Object;
}

// A level choice: one button per level of an activity's catalogue, labelled
// with the level's week and styled by its progress when the screen is
// created. Pressing a button makes its level the activity's current one and
// opens the screen of the level's type. The activities' own choices say
// which catalogue, current level, screens and help cue are theirs.
class LevelChoiceController : public ws::Component {
public:
    // Button i stands for catalogue entry i.
    std::vector<ws::Ref<ws::Object>> levelButtons;
    ws::Sprite incompleteStateUnselected;
    ws::Sprite completeStateUnselected;
    ws::Sprite incompleteStateSelected;
    ws::Sprite completeStateSelected;

    // Bound to level button i with levelNumber i.
    void StartGame(int levelNumber);
    void DidTapHelpButton();

protected:
    struct LevelFacts {
        int weekNumber = 0;
        int progress = 0;
        int type = 0;
    };

    // `activity` begins the log lines ("sorting level choice").
    LevelChoiceController(std::string activity, std::string helpClip);

    void Awake() override;

    // The number of levels in the catalogue; 0 while there is none.
    virtual std::size_t LevelCount() const = 0;
    // Catalogue entry i, which exists.
    virtual LevelFacts Level(std::size_t i) const = 0;
    // Makes catalogue entry i, which exists, the current level.
    virtual void MakeCurrent(std::size_t i) = 0;
    // The screen of a level type; -1 for a type without one.
    virtual int ScreenFor(int type) const = 0;

private:
    std::string activity;
    std::string helpClip;
};
