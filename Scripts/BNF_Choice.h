#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/Sprite.h"

#include <vector>

namespace ws {
class Object;
}

// The sorting level choice: one button per level of BNF_Levels, labelled with
// the level's week and styled by its progress when the screen is created.
// Pressing a button makes its level the current one and opens the closed
// sort or the open sort, by the level's type.
class BNF_Choice final : public ws::Component {
public:
    BNF_Choice() = default;

    // Button i stands for catalogue entry i.
    std::vector<ws::Ref<ws::Object>> levelButtons;
    ws::Sprite incompleteStateUnselected;
    ws::Sprite completeStateUnselected;
    ws::Sprite incompleteStateSelected;
    ws::Sprite completeStateSelected;

    // Bound to level button i with levelNumber i.
    void StartGame(int levelNumber);
    void DidTapHelpButton();

    // The screen of a level type: 3 (open sort) -> 5, 4 (closed sort) -> 4; -1 for any other.
    static int ScreenForType(int type);

protected:
    void Awake() override;
};
