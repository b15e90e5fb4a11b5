#pragma once

#include "Scripts/LevelChoiceController.h"
#include "Scripts/LevelScreens.h"

// The word-building level choice: the levels of LXC_Levels. Pressing a
// button makes its level LXC_CurrentLevel and opens the word-building screen
// laid out for the level's number of words.
class LXCLevelController final : public LevelChoiceController {
public:
    LXCLevelController();

protected:
    std::size_t LevelCount() const override;
    LevelFacts Level(std::size_t i) const override;
    void MakeCurrent(std::size_t i) override;
    int ScreenFor(int type) const override { return LevelScreens::ForWordBuilding(type); }
    int CurrentIndex() const override;
};
