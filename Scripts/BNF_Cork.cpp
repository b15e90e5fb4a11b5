/*
 * Plays the open sort on a record of pinned words held by the level. Opening the screen writes the
 * words on the tiles, then replays the record through the board cells. Moves come back through
 * RememberNewCellForItem, which updates the record, sets the progress to 1 for a new pin, 2 for a
 * full record and 0 for an empty one, and switches the instructions. The pin that completes the
 * record leads to GameOver, which shows two buttons and queues the praise. The popovers change
 * only what is shown, while RestartGame empties the record and loads the screen again.
 */
#include "Scripts/BNF_Cork.h"

#include "Scripts/ApplicationModel.h"
#include "Scripts/AudioScript.h"
#include "Scripts/LevelNames.h"
#include "Scripts/LevelScreens.h"
#include "Scripts/ScreenObjects.h"

#include "Grabble/Scripts/DragAndDropCell.h"
#include "Grabble/Scripts/DragAndDropItem.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/core/Random.h"
#include "platform/time/DelayedCall.h"
#include "platform/time/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <algorithm>
#include <cstddef>
#include <utility>

using ScreenObjects::Show;

namespace {

constexpr const char* InstructionsCue = "Audio/General/QV_Open_Help_160";
constexpr const char* SolvedHelpCue = "Audio/General/QV_Help_Solved_50";
constexpr const char* WordMoveCue = "Audio/General/QV_Word_Move_70";
constexpr const char* RestartCue = "Audio/General/QV_Restart_100";
constexpr const char* CategoriesCue = "Audio/General/QV_Open_Categories_1_190";
constexpr const char* GoodJobCue = "Audio/General/QV_Open_Categories_2_200";
constexpr const char* PraiseCues[] = {
    "Audio/General/QV_Open_Completed_180a", "Audio/General/QV_Open_Completed_180b",
    "Audio/General/QV_Open_Completed_180c", "Audio/General/QV_Open_Completed_180d",
    "Audio/General/QV_Open_Completed_180e",
};
constexpr float PencilSwingDegrees = 10;
constexpr double PencilSwingSeconds = 0.5;

// The word a tile shows: its label, the first text on it or below it.
std::string WordOf(const DragAndDropItem& item) {
    // The text on a tile is what ties it to its word in the level; a tile without a label gives an
    // empty string.
    const ws::Text* label = ScreenObjects::LabelOf(item.GetObject());
    return label ? label->text : std::string();
}

} // namespace

void BNF_Cork::Awake() {
    level = ApplicationModel::BNF_CurrentLevel;
    if (!level || !level->OS_words || !level->OS_droppedWords) {
        ws::Log::Error("open sort: the current sorting level is not an open sort; the board stays empty");
        // A null level switches the rest off: WordIndex, RememberNewCellForItem and RestartGame
        // test this pointer alone before they touch the level's lists.
        level = nullptr;
        return;
    }

    // The title is drawn with an outline: every copy of its text changes.
    if (ws::Object* holder = title.Get()) {
        std::vector<ws::Text*> texts;
        holder->GetComponentsInChildren<ws::Text>(texts, ws::IncludeInactive::Yes);
        for (ws::Text* text : texts)
            text->text = "Binnify! " + LevelName(*level);
    }

    // The flag lives outside the screen, so opening another open sort or restarting does not speak
    // the instructions again; the help button still does.
    if (!ApplicationModel::BNF_OS_InstructionsPlayed) {
        AudioScript::PlayAudio(InstructionsCue);
        ApplicationModel::BNF_OS_InstructionsPlayed = true;
    }
    Show(instructionsLabel, level->progress == 0);
    // With sixteen words, sixteen records mean a finished board. It reopens with both buttons but
    // without praise, because GameOver runs only when a newly recorded word completes the record.
    const bool complete = level->OS_droppedWords->size() == level->OS_words->size();
    Show(restartButton, complete);
    Show(categoriesButton, complete);
    Show(restartPopover, false);
    // The tiles need their words first: a word put back is recognised by the text on its tile, and
    // a tile still carrying other text would not be found in the level.
    SetWordTiles();
    PutPinnedWordsBack();
}

void BNF_Cork::SetWordTiles() {
    const std::vector<std::string>& words = *level->OS_words;
    // Stops at the shorter of the two lists. An unassigned tile is skipped without shifting the
    // others, so tile i keeps word i.
    for (std::size_t i = 0; i < words.size() && i < items.size(); ++i) {
        DragAndDropItem* item = items[i].Get();
        if (!item)
            continue;
        if (ws::Text* label = item->GetObject()->GetComponentInChildren<ws::Text>(ws::IncludeInactive::Yes))
            label->text = words[i];
        // The word is appended to the base as it stands, with nothing put between them.
        item->sound = level->soundBaseUrl + words[i];
    }
}

void BNF_Cork::PutPinnedWordsBack() {
    // A copy: each word put back is reported through RememberNewCellForItem,
    // which writes the record being walked.
    const auto pinned = *level->OS_droppedWords;
    for (const auto& [word, index] : pinned) {
        const int k = WordIndex(word);
        const bool onBoard = index >= 0 && static_cast<std::size_t>(index) < destinationCells.size();
        const bool known = k >= 0 && static_cast<std::size_t>(k) < items.size();
        const ws::Ref<DragAndDropCell> cell =
            onBoard ? destinationCells[static_cast<std::size_t>(index)] : nullptr;
        const ws::Ref<DragAndDropItem> item = known ? items[static_cast<std::size_t>(k)] : nullptr;
        if (cell && item) {
            cell->AddItem(item.Get());
            DragAndDropItem::SetTackImageForItemAndCell(item.Get(), cell.Get());
        }
        // The record follows what the board shows: a word that could not be
        // put back (no such word or cell, or the cell taken by another word)
        // is at home, or is no word of this level.
        const DragAndDropItem* placed = item.Get();
        if (!placed || !cell || placed->GetCell() != cell.Get()) {
            ws::Log::Error("open sort: the pinned word \"" + word + "\" on board cell " +
                           std::to_string(index) + " cannot be put back; it is left off the board");
            level->OS_droppedWords->erase(word);
        }
    }
    // When no recorded word could be put back, the level counts as not started, just as when the
    // child takes the last word home.
    if (level->OS_droppedWords->empty() && level->progress != 0) {
        level->progress = 0;
        Show(instructionsLabel, true);
    }
}

// The result also serves as the index of the word's tile and home cell. The first match wins, so a
// level must not list a word twice.
int BNF_Cork::WordIndex(const std::string& word) const {
    if (!level)
        return -1;
    const std::vector<std::string>& words = *level->OS_words;
    const auto found = std::find(words.begin(), words.end(), word);
    return found == words.end() ? -1 : static_cast<int>(found - words.begin());
}

// Compares by identity, not by content. The -1 lets the caller tell a board cell from a home cell
// by trying one list after the other.
int BNF_Cork::IndexOf(const std::vector<ws::Ref<DragAndDropCell>>& cells, const DragAndDropCell& cell) {
    for (std::size_t i = 0; i < cells.size(); ++i)
        if (cells[i] == &cell)
            return static_cast<int>(i);
    return -1;
}

// Null when there is no level, the word is not in it, or it has no home cell; the caller has to
// allow for that.
DragAndDropCell* BNF_Cork::InitCellForWord(const std::string& word) {
    const int k = WordIndex(word);
    if (k < 0 || static_cast<std::size_t>(k) >= sourceCells.size())
        return nullptr;
    return sourceCells[static_cast<std::size_t>(k)].Get();
}

// The cue and the hook come before any check, so they also answer moves that are not recorded. A
// listener that reads the record from the hook sees it as it was before this move.
void BNF_Cork::RememberNewCellForItem(DragAndDropCell& cell, DragAndDropItem& item) {
    AudioScript::PlayAudio(WordMoveCue);
    if (wordMoved)
        wordMoved();
    if (!level)
        return;
    const std::string word = WordOf(item);
    if (WordIndex(word) < 0) {
        ws::Log::Error("open sort: the tile \"" + word + "\" is not a word of week " +
                       std::to_string(level->weekNumber) + "; it is not recorded");
        return;
    }
    OrderedMap<std::string, int>& pinned = *level->OS_droppedWords;

    if (const int d = IndexOf(destinationCells, cell); d >= 0) {
        if (int* recorded = pinned.find(word)) {
            // Moved or swapped between board cells: the record follows the
            // word, so that no two words name one cell and every word comes
            // back where the child left it.
            *recorded = d;
            return;
        }
        pinned[word] = d;
        // Reached only by a word new to the board. With sixteen words, the first fifteen pins give
        // progress 1; the sixteenth makes the sizes equal, gives 2 and ends the game.
        if (pinned.size() < level->OS_words->size()) {
            Show(instructionsLabel, false);
            level->progress = 1;
        } else {
            level->progress = 2;
            GameOver();
        }
        return;
    }
    // Erasing a word that was not pinned, as in a move between two home cells, leaves the record
    // as it is. A cell in neither list changes no record.
    if (IndexOf(sourceCells, cell) >= 0) {
        pinned.erase(word);
        if (pinned.empty()) {
            Show(instructionsLabel, true);
            level->progress = 0;
        }
    }
}

void BNF_Cork::GameOver() {
    Show(restartButton, true);
    Show(categoriesButton, true);
    // After the handling of the drop that filled the board, so that the
    // praise replaces that drop's move cue.
    const ws::Ref<BNF_Cork> self(this);
    // The Ref is looked up again when the call runs, since the screen may have been closed by
    // then.
    ws::Invoke(*this, 0, [self] {
        if (BNF_Cork* cork = self.Get())
            cork->PlayCongratulatoryAudio();
    });
}

void BNF_Cork::PlayCongratulatoryAudio() {
    // The bounds are tied by hand to the five entries of PraiseCues; change them together.
    AudioScript::PlayAudio(PraiseCues[ws::Random::Range(0, 5)]);
}

void BNF_Cork::DisplayCategoriesPopover() {
    AudioScript::PlayAudio(CategoriesCue);
    Show(categoriesPopover, true);
}

// Repaints the whole group, so the earlier choice loses its mark without having been remembered. A
// null button would leave them all unselected.
void BNF_Cork::SetCategory(ws::Button* button) {
    Show(nextButton, true);
    for (const ws::Ref<ws::Button>& radio : radioButtons) {
        ws::Button* choice = radio.Get();
        if (!choice)
            continue;
        if (ws::Image* image = choice->GetObject()->GetComponent<ws::Image>())
            image->sprite = choice == button ? selectedRadioButton : unSelectedRadioButton;
    }
}

void BNF_Cork::ShowGoodJobPopover() {
    AudioScript::PlayAudio(GoodJobCue);
    Show(categoriesPopover, false);
    Show(goodJobPopover, true);
    // Shown a second time, the pencil swings on in one chain, not two.
    if (ws::Object* pencil = pencilImage.Get())
        ws::KillTweens(*pencil);
    RotatePencilRight();
}

// Each swing names the opposite one as its successor, so the two keep calling each other until the
// tween is killed or the pencil or this controller is gone.
void BNF_Cork::RotatePencilRight() {
    RotatePencil(-PencilSwingDegrees, &BNF_Cork::RotatePencilLeft);
}

void BNF_Cork::RotatePencilLeft() {
    RotatePencil(PencilSwingDegrees, &BNF_Cork::RotatePencilRight);
}

// `next` runs when the turn completes. Without a pencil no tween starts, so nothing calls `next`
// and the chain ends here.
void BNF_Cork::RotatePencil(float degrees, void (BNF_Cork::*next)()) {
    ws::Object* pencil = pencilImage.Get();
    if (!pencil)
        return;
    const ws::Ref<BNF_Cork> self(this);
    ws::TweenOptions options;
    options.onComplete = [self, next] {
        if (BNF_Cork* cork = self.Get())
            (cork->*next)();
    };
    ws::RotateTo(*pencil, degrees, PencilSwingSeconds, std::move(options));
}

void BNF_Cork::DismissCategoriesPopover() {
    Show(categoriesPopover, false);
}

// Only hides the popover; the pencil's chain is not stopped here, which is why ShowGoodJobPopover
// kills it before starting another.
void BNF_Cork::DismissGoodJobPopover() {
    Show(goodJobPopover, false);
}

void BNF_Cork::DisplayRestartPopover() {
    Show(restartPopover, true);
    AudioScript::PlayAudio(RestartCue);
}

void BNF_Cork::DismissRestartScreen() {
    Show(restartPopover, false);
}

// The record has to be emptied before the load, because the new screen builds its board from it in
// Awake. Without a level the screen is just loaded again.
void BNF_Cork::RestartGame() {
    if (level) {
        level->OS_droppedWords = OrderedMap<std::string, int>();
        level->progress = 0;
    }
    ws::Engine::Current().LoadScreen(LevelScreens::OpenSort);
}

// Without a level, or before the board has been filled, the instructions are repeated.
void BNF_Cork::DidTapHelpButton() {
    AudioScript::PlayAudio(level && level->progress == 2 ? SolvedHelpCue : InstructionsCue);
}
