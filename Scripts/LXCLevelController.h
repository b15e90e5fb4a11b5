#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/Sprite.h"

#include <vector>

namespace ws {
class Object;
}

// The word-building level choice: one button per level of LXC_Levels, labelled
// with the level's week and styled by its progress when the screen is
// created. Pressing a button makes its level the current one and opens the
// word-building screen laid out for the level's number of words.
class LXCLevelController final : public ws::Component {
public:
    LXCLevelController() = default;

    // Button i stands for catalogue entry i.
    std::vector<ws::Ref<ws::Object>> levelButtons;
    ws::Sprite incompleteStateUnselected;
    ws::Sprite completeStateUnselected;
    ws::Sprite incompleteStateSelected;
    ws::Sprite completeStateSelected;

    // Bound to level button i with levelNumber i.
    void StartGame(int levelNumber);
    void DidTapHelpButton();

    // The screen of a level type: 12 -> 3, 16 -> 7, 20 -> 6; -1 for any other.
    static int ScreenForType(int type);

protected:
    void Awake() override;
};
