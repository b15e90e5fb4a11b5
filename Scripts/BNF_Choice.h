#pragma once

#include "Scripts/LevelChoiceController.h"
#include "Scripts/LevelScreens.h"

// The sorting level choice: the levels of BNF_Levels. Pressing a button
// makes its level BNF_CurrentLevel and opens the closed sort or the open
// sort, by the level's type.
class BNF_Choice final : public LevelChoiceController {
public:
    BNF_Choice();

protected:
    std::size_t LevelCount() const override;
    LevelFacts Level(std::size_t i) const override;
    void MakeCurrent(std::size_t i) override;
    int ScreenFor(int type) const override { return LevelScreens::ForSorting(type); }
    int CurrentIndex() const override;
};
