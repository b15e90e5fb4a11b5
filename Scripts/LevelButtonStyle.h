#pragma once

#include "platform/core/Math.h"
#include "platform/ui/Sprite.h"

#include <string>

namespace ws {
class Object;
}

// The looks of a level-choice button for a started and for a completed level.
struct LevelButtonLooks {
    ws::Sprite incompleteStateUnselected;
    ws::Sprite completeStateUnselected;
    ws::Sprite incompleteStateSelected;
    ws::Sprite completeStateSelected;
};

// The label colour of started and completed levels.
inline const ws::Color LevelStartedLabelColor = ws::Color::Rgb255(10, 132, 199);

// Labels a level-choice button with its level's name ("Week 8", or a
// teacher's title) and progress, and for
// a started (1) or completed (2) level sets the label colour, the picture and
// the pressed look; the highlighted, selected and disabled looks are cleared.
// A level not started (0) only gets its label; any other progress leaves the
// button as designed. The label is the first text on the button or below it,
// the picture the first image found the same way.
void StyleLevelButton(ws::Object& button, const std::string& name, int progress, const LevelButtonLooks& looks);
