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
//
// A catalogue longer than one page of buttons is shown page by page: page k
// holds the buttons of entries k * levelsPerPage onwards. The screen opens on
// the page of the activity's current level, so a child coming back from a
// game sees the week just played.
class LevelChoiceController : public ws::Component {
public:
    // Button i stands for catalogue entry i. A child object of a button named
    // TeacherMarkName shows only on the button of a teacher's week.
    std::vector<ws::Ref<ws::Object>> levelButtons;
    static constexpr const char* TeacherMarkName = "TeacherMark";
    ws::Sprite incompleteStateUnselected;
    ws::Sprite completeStateUnselected;
    ws::Sprite incompleteStateSelected;
    ws::Sprite completeStateSelected;

    // The pages of buttons, in order, one shown at a time; none or one when
    // every button fits on one page.
    std::vector<ws::Ref<ws::Object>> levelPages;
    std::size_t levelsPerPage = 1;
    // Shown only where there is a page to go to.
    ws::Ref<ws::Object> previousPageButton;
    ws::Ref<ws::Object> nextPageButton;
    // One dot per page; the shown page's dot has the first look.
    std::vector<ws::Ref<ws::Object>> pageDots;
    ws::Sprite shownPageDot;
    ws::Sprite otherPageDot;

    // Bound to level button i with levelNumber i.
    void StartGame(int levelNumber);
    void DidTapHelpButton();
    void DidTapPreviousPageButton();
    void DidTapNextPageButton();

    // The page shown, from 0.
    std::size_t ShownPage() const { return shownPage; }

protected:
    struct LevelFacts {
        // "Week 8", or a teacher's title.
        std::string name;
        int progress = 0;
        int type = 0;
        bool teachers = false;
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
    // The catalogue index of the activity's current level; -1 while there is none.
    virtual int CurrentIndex() const = 0;

    // The position of `level` in `catalogue`; -1 when it is not one of its entries.
    template <class Level>
    static int IndexOf(const std::vector<Level>& catalogue, const Level* level) {
        for (std::size_t i = 0; i < catalogue.size(); ++i)
            if (&catalogue[i] == level)
                return static_cast<int>(i);
        return -1;
    }

private:
    void ShowPage(std::size_t page);

    std::string activity;
    std::string helpClip;
    std::size_t shownPage = 0;
};
