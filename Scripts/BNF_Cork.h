#pragma once

#include "Grabble/Scripts/CorkDropTarget.h"

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/Sprite.h"

#include <functional>
#include <string>
#include <vector>

namespace ws {
class Button;
class Object;
} // namespace ws

class BNF_Level;
class DragAndDropCell;
class DragAndDropItem;

// The open sort: the week's words lie in their home cells and the child pins
// each onto the cork board, in any cell, grouping them as they like. A word
// on the board shows the tack colour of its cell. A full board brings praise
// and two buttons: restart, and the categories popover, which leads to the
// good-job popover with its swinging pencil.
//
// The screen keeps no game state of its own: it works on the current sorting
// level, whose record of pinned words (word -> board cell index) rebuilds the
// board each time the screen is opened. The drag-and-drop cells find this
// controller on the object named "BNF_CorkController".
class BNF_Cork final : public ws::Component, public CorkDropTarget {
public:
    BNF_Cork() = default;

    // The holder of the title's text (every text below it reads the title).
    ws::Ref<ws::Object> title;
    ws::Ref<ws::Object> restartButton;
    ws::Ref<ws::Object> restartPopover;
    ws::Ref<ws::Object> categoriesButton;
    ws::Ref<ws::Object> instructionsLabel;
    ws::Ref<ws::Object> categoriesPopover;
    ws::Ref<ws::Object> goodJobPopover;
    std::vector<ws::Ref<ws::Button>> radioButtons;
    ws::Ref<ws::Object> nextButton;
    ws::Ref<ws::Object> pencilImage;
    ws::Sprite selectedRadioButton;
    ws::Sprite unSelectedRadioButton;
    // Entry i shows word i of the level; home cell i is its home.
    std::vector<ws::Ref<DragAndDropItem>> items;
    std::vector<ws::Ref<DragAndDropCell>> sourceCells;
    // The board cells, in the order their indices are recorded.
    std::vector<ws::Ref<DragAndDropCell>> destinationCells;
    // The catalogue entry being played; null when no open sort was chosen.
    BNF_Level* level = nullptr;
    // Told each time a word moves to another cell, as the move is recorded:
    // in a drop, or as the pinned words are put back. The tile may reach its
    // new cell only just after, within the same call. What the design places
    // by the words at home follows then.
    std::function<void()> wordMoved;

    DragAndDropCell* InitCellForWord(const std::string& word) override;
    void RememberNewCellForItem(DragAndDropCell& cell, DragAndDropItem& item) override;

    void DisplayRestartPopover();
    void RestartGame();
    void DismissRestartScreen();
    void DisplayCategoriesPopover();
    // Closes the categories popover as it stands: the choice shown in it,
    // which is stored nowhere, stays for the next opening.
    void DismissCategoriesPopover();
    void SetCategory(ws::Button* button);
    void ShowGoodJobPopover();
    void DismissGoodJobPopover();
    void DidTapHelpButton();

protected:
    void Awake() override;

private:
    void SetWordTiles();
    void PutPinnedWordsBack();
    void GameOver();
    void PlayCongratulatoryAudio();
    void RotatePencilRight();
    void RotatePencilLeft();
    void RotatePencil(float degrees, void (BNF_Cork::*next)());

    // The position of the word in the level's words, or -1.
    int WordIndex(const std::string& word) const;
    static int IndexOf(const std::vector<ws::Ref<DragAndDropCell>>& cells, const DragAndDropCell& cell);
};
