// Set-up, layout of the placed tiles, and building and checking a word.

#include "Scripts/LXC_City12.h"

#include "Grabble/Scripts/DragAndDropCell.h"
#include "Grabble/Scripts/DragAndDropItem.h"
#include "Scripts/ApplicationModel.h"
#include "Scripts/AudioScript.h"
#include "Scripts/LXC_Level.h"
#include "Scripts/LevelNames.h"
#include "Scripts/ScreenObjects.h"
#include "platform/audio/ClipLengthOr.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/time/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "tools/ClipNames.h"

#include <algorithm>

using ws::Object;
using ws::Ref;

namespace {

// The two factors multiply to 1 (1.25 x 0.8), so a full grow and shrink brings the button back to
// its starting size. Change one and the other must follow, or the button drifts a little with each
// pulse.
constexpr float PulseGrow = 1.25f;
constexpr float PulseShrink = 0.8f;
constexpr double PulseHalfSeconds = 0.5;
constexpr double WrongTileWaitSeconds = 1;
constexpr double FlightSeconds = 1.5;
// The first two wrong tiles bring the first hint; the third brings the second hint, and the rest
// of the word is filled in once that tile has flown back.
constexpr int WrongTilesBeforeAutoFill = 3;

// Returns a reference, so the empty text for an object without a label is a static that outlives
// the call.
const std::string& TextOfLabel(const Object* object) {
    static const std::string none;
    const ws::Text* label = ScreenObjects::LabelOf(object);
    return label ? label->text : none;
}

} // namespace

std::string LXC_City12::WordClip() const {
    return ClipOfCurrentWord(ClipNames::LxcKind::Word);
}

std::string LXC_City12::FirstHintClip() const {
    return ClipOfCurrentWord(ClipNames::LxcKind::FirstHint);
}

std::string LXC_City12::SecondHintClip() const {
    return ClipOfCurrentWord(ClipNames::LxcKind::SecondHint);
}

// The clip follows level->currentWord: as soon as GoToNextWord has moved that on, the same call
// names the next word's clip.
std::string LXC_City12::ClipOfCurrentWord(ClipNames::LxcKind clipKind) const {
    // A teacher's week names its clips with its own prefix.
    if (level->soundBaseUrl)
        return ClipNames::LxcClip(*level->soundBaseUrl, clipKind, level->currentWord);
    return ClipNames::LxcClip(level->weekNumber, clipKind, level->currentWord);
}

void LXC_City12::Awake() {
    // Taken before any panel flies: ResetCorrectArea puts each fresh panel at this place.
    if (Object* panel = correctArea.Get())
        correctAreaInitialPosition = panel->Transform().GetPosition();
    level = ApplicationModel::LXC_CurrentLevel;
    if (!level) {
        // The level choice always sets the level before it opens this screen.
        ws::Log::Error("the word-building screen was opened without a current level");
        // Start and PlayCurrentWord test `level` for themselves, so they do nothing on a screen
        // left like this.
        SetEnabled(false);
        return;
    }
    if (ws::Text* heading = title.Get())
        heading->text = "Lexicrane! " + LevelName(*level);

    // Slot i takes tile text i, and MoveBackLastDroppedItem relies on that same pairing to find a
    // tile's slot. With 12 slots and 10 tile texts, slots 10 and 11 are emptied and their cells
    // taken off the screen.
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i < level->tileStrings.size()) {
            if (DragAndDropItem* tile = items[i].Get())
                if (ws::Text* label = ScreenObjects::LabelOf(tile->GetObject()))
                    label->text = level->tileStrings[i];
            continue;
        }
        // A surplus slot leaves the tiles area; its tile reads nothing, so
        // no tile text can ever be found in it.
        if (DragAndDropItem* surplus = items[i].Get())
            if (ws::Text* label = ScreenObjects::LabelOf(surplus->GetObject()))
                label->text.clear();
        if (i < tileCells.size())
            if (DragAndDropCell* cell = tileCells[i].Get())
                ScreenObjects::TakeOffScreen(cell->GetObject());
    }

    // The words before the current one are built; the current word, the
    // last one included, waits empty in its window until it is built, so a
    // level left on its last word never shows that word before the child
    // builds it. A complete level shows them all.
    const int current = level->CurrentWordIndex();
    // Needed beside the index test: a complete level still has its last word as the current one,
    // and by index alone that word's window would stay empty.
    const bool complete = level->progress == 2;
    for (std::size_t i = 0; i < windows.size(); ++i) {
        ws::Text* label = ScreenObjects::LabelOf(windows[i].Get());
        if (!label)
            continue;
        // With the current word at index 3, windows 0 to 2 show their words and finishedWords ends
        // at 3, which is also the index of the window the next finished word flies to.
        const bool finished = static_cast<int>(i) < current || complete;
        label->text = finished && i < level->words.size() ? level->words[i] : std::string();
        if (finished)
            ++finishedWords;
    }
    // Comes after the count, because WindowOnView works out the window to show from finishedWords.
    if (cityChanged)
        cityChanged();

    // A level opened already complete gets the finished look without the ending's moves or sounds,
    // and its play button never starts to pulse.
    if (level->progress == 2) {
        PutTilesAway();
        ShowShipOfCompleteLevel();
        ShowLevelComplete();
        if (Object* restart = restartButton.Get())
            restart->SetActive(true);
    } else {
        ExpandPlayButton();
    }
}

void LXC_City12::Start() {
    if (!level)
        return;
    // The flag is kept in ApplicationModel rather than in this screen, so opening another level
    // does not bring the spoken instructions again while it stays set.
    if (!ApplicationModel::LXC_InstructionsPlayed) {
        AudioScript::PlayAudio(ClipNames::GeneralCue("LXC_Help_40"));
        ApplicationModel::LXC_InstructionsPlayed = true;
    }
}

// Entry to the pulse chain. GrowPlayButton and ContractPlayButton then call each other from their
// tweens' completion, so only this method needs to check that no chain is running.
void LXC_City12::ExpandPlayButton() {
    if (pulseRunning)
        return;
    GrowPlayButton();
}

void LXC_City12::GrowPlayButton() {
    Object* button = playButton.Get();
    // The wish to stop is read only here, at the start of a cycle. A pulse stopped halfway
    // therefore still shrinks back, and the button rests at its normal size.
    if (!playButtonShouldPulsate || !button) {
        pulseRunning = false;
        return;
    }
    pulseRunning = true;
    const ws::Vec3 scale = button->Transform().localScale;
    // The tween may finish after the controller is gone, so the callback holds a Ref and asks it
    // again instead of capturing `this`.
    const Ref<LXC_City12> self(this);
    ws::ScaleTo(*button, {PulseGrow * scale.x, PulseGrow * scale.y, 0}, PulseHalfSeconds,
                {.onComplete = [self] {
                    if (LXC_City12* controller = self.Get())
                        controller->ContractPlayButton();
                }});
}

void LXC_City12::ContractPlayButton() {
    Object* button = playButton.Get();
    if (!button) {
        pulseRunning = false;
        return;
    }
    const ws::Vec3 scale = button->Transform().localScale;
    const Ref<LXC_City12> self(this);
    ws::ScaleTo(*button, {PulseShrink * scale.x, PulseShrink * scale.y, 0}, PulseHalfSeconds,
                {.onComplete = [self] {
                    if (LXC_City12* controller = self.Get())
                        controller->GrowPlayButton();
                }});
}

void LXC_City12::EnableDroppingAreaInfoLabel() {
    // A complete level takes no more tiles: its build area asks for none.
    if (level && level->progress == 2)
        return;
    if (ws::Text* info = ScreenObjects::LabelOf(buildArea.Get()))
        info->SetEnabled(true);
}

// Only hides the label. It comes back through EnableDroppingAreaInfoLabel, when the last placed
// tile has flown away or the next word begins.
void LXC_City12::UpdateDropAreaInfoLabel() {
    if (droppedCells.empty())
        return;
    if (ws::Text* info = ScreenObjects::LabelOf(buildArea.Get()))
        info->SetEnabled(false);
}

// Works in two passes: cells that no longer hold a tile leave the list and the screen, then the
// remaining ones are set side by side in list order, which is the order of the word.
void LXC_City12::UpdateDroppedCellsWidth() {
    UpdateDropAreaInfoLabel();
    std::vector<Ref<DragAndDropCell>> kept;
    for (const Ref<DragAndDropCell>& ref : droppedCells) {
        DragAndDropCell* cell = ref.Get();
        if (!cell)
            continue;
        if (cell->GetObject()->GetComponentInChildren<DragAndDropItem>())
            kept.push_back(ref);
        else
            ScreenObjects::TakeOffScreen(cell->GetObject());
    }
    droppedCells = std::move(kept);
    // Each cell starts where the one before it ends: tiles 80, 50 and 60 wide stand at x = 220,
    // 300 and 350.
    float x = firstTileOffset;
    for (const Ref<DragAndDropCell>& ref : droppedCells) {
        DragAndDropCell* cell = ref.Get();
        if (!cell)
            continue;
        Object* cellObject = cell->GetObject();
        ws::RectTransform& frame = cellObject->Transform();
        const DragAndDropItem* tile = cellObject->GetComponentInChildren<DragAndDropItem>();
        const ws::Text* label = tile ? ScreenObjects::LabelOf(tile->GetObject()) : nullptr;
        const float w = label ? label->GetPreferredWidth() : 0;
        frame.SetSize({w, frame.GetSize().y});
        frame.SetLocalPosition({x, 0, 0});
        x += w;
    }
}

// Puts a copy of the tile into a new cell at the end of the word and then judges it. The item
// passed in stays with its owner, so a slot tile can be used again for later words. BuildStatus
// decides what follows: the wrong tile's way back, waiting for the next tile, or the finished
// word.
void LXC_City12::DropItemOnBuildArea(DragAndDropItem& item, bool manualDrop) {
    Object* area = buildArea.Get();
    DragAndDropCell* prefab = CellPrefab.Get();
    if (!level || !area || !prefab)
        return;
    const ws::Text* itemLabel = ScreenObjects::LabelOf(item.GetObject());
    const float w = itemLabel ? itemLabel->GetPreferredWidth() : 0;

    Object* cellObject = ws::Instantiate(*prefab->GetObject(), nullptr);
    cellObject->SetName("PlacedTile");
    cellObject->Transform().SetPosition({0, 0, 0});
    cellObject->Transform().SetRotation(0);
    auto* cell = cellObject->GetComponent<DragAndDropCell>();
    if (!cell) {
        ws::Destroy(cellObject);
        return;
    }
    cell->cellLocation = DragAndDropCell::CellLocation::DroppableArea;
    cell->cellType = DragAndDropCell::CellType::DropOnly;
    // Only the image component is switched off; the cell object must stay active to show the tile
    // inside it.
    if (ws::Image* background = cellObject->GetComponent<ws::Image>())
        background->SetEnabled(false);
    cellObject->SetParent(area, ws::KeepWorldPosition::No);
    ws::RectTransform& frame = cellObject->Transform();
    frame.SetLocalPosition({0, 0, 0});
    frame.SetAnchors({0, 0});
    frame.pivot = {0, 0.5f};
    frame.SetSize({w, area->Transform().GetSize().y});
    // The template is hidden in the design; the placed tile is shown.
    cellObject->SetActive(true);

    Object* copy = ws::Instantiate(*item.GetObject(), cellObject);
    copy->SetActive(true);
    copy->Transform().SetLocalPosition({0, 0, 0});
    if (auto* placed = copy->GetComponent<DragAndDropItem>()) {
        placed->MakeRaycast(true);
        if (ws::Image* tileImage = copy->GetComponent<ws::Image>())
            tileImage->SetEnabled(false);
    }
    // Must come before BuildStatus, which judges the last entry of this list and takes the list's
    // length as the position in the word.
    droppedCells.emplace_back(cell);

    switch (BuildStatus()) {
    case WordBuildStatus::Wrong: {
        // Right tiles in between do not reset this count. It returns to 0 when the word is
        // complete or after auto-fill has been started, so wrong, right, wrong, wrong also leads
        // to auto-fill.
        ++nrOfWrongWords;
        // The tiles stay off through the hint and the flight back; ItemsHaveBeenMovedBack switches
        // them on again or hands over to auto-fill.
        DisableItems();
        double wait = WrongTileWaitSeconds;
        if (nrOfWrongWords < WrongTilesBeforeAutoFill) {
            AudioScript::PlayAudio(FirstHintClip());
        } else {
            const std::string hint = SecondHintClip();
            AudioScript::PlayAudio(hint);
            // The wrong tile stays in place until the longer second hint has been spoken, so the
            // tile's flight and the auto-fill do not start during it.
            wait = AudioScript::ClipLengthOr(hint, ws::ClipFallbackSeconds::SecondHint);
        }
        ws::StartRoutine(*this, MoveBackLastDroppedItem(static_cast<float>(wait)));
        break;
    }
    case WordBuildStatus::Incomplete:
        // Tiles dropped by auto-fill pass false here and land without the cue.
        if (manualDrop)
            AudioScript::PlayAudio(ClipNames::GeneralCue("Word_Move_70"));
        UpdateDroppedCellsWidth();
        break;
    case WordBuildStatus::Complete: {
        // The tiles stay off while the word is spoken and its panel flies; ResetCorrectArea
        // switches them on for the next word.
        DisableItems();
        nrOfWrongWords = 0;
        UpdateDroppedCellsWidth();
        const std::string word = WordClip();
        AudioScript::PlayAudio(word);
        const double spoken = AudioScript::ClipLengthOr(word, ws::ClipFallbackSeconds::Word);
        // The placed tiles stay in view while the word is spoken. DisplayFormedWord clears them
        // after this wait.
        ws::StartRoutine(*this, DisplayFormedWord(static_cast<float>(spoken)));
        break;
    }
    }
}

// Compares only the newest tile, since each earlier one was judged when it landed and a wrong one
// leaves the list again. For the tiles "sh", "o", "p": "sh" then "o" gives Incomplete, a third
// tile "p" gives Complete, and a third tile "t" gives Wrong. An empty list and one longer than the
// word both count as Wrong.
LXC_City12::WordBuildStatus LXC_City12::BuildStatus() const {
    const std::vector<std::string>& tiles = level->GetTilesForCurrentWord();
    const std::size_t n = droppedCells.size();
    if (n == 0 || n > tiles.size())
        return WordBuildStatus::Wrong;
    const DragAndDropCell* last = droppedCells.back().Get();
    const DragAndDropItem* tile =
        last ? last->GetObject()->GetComponentInChildren<DragAndDropItem>(ws::IncludeInactive::Yes) : nullptr;
    // The two branches differ in kind, so the result is a temporary copy, which this reference
    // keeps alive to the end of the function.
    const std::string& t = tile ? TextOfLabel(tile->GetObject()) : std::string();
    if (t != tiles[n - 1])
        return WordBuildStatus::Wrong;
    return n == tiles.size() ? WordBuildStatus::Complete : WordBuildStatus::Incomplete;
}

// Counterpart of DisableItems. As long as the level is unfinished, each path that switched the
// tiles off has to lead here in the end, or the child cannot go on building.
void LXC_City12::EnableItems() {
    for (const Ref<DragAndDropItem>& item : items)
        if (DragAndDropItem* tile = item.Get())
            tile->SetEnabled(true);
}

void LXC_City12::DisableItems() {
    // Switching a tile off also ends a drag in progress (the tile's own
    // disable step): a second drop cannot arrive while a hint plays, a tile
    // flies or a finished word is shown.
    for (const Ref<DragAndDropItem>& item : items)
        if (DragAndDropItem* tile = item.Get())
            tile->SetEnabled(false);
}

Object* LXC_City12::MakeTempTile(DragAndDropItem& slotTile, ws::Vec3 screenPosition) {
    Object* copy = ws::Instantiate(*slotTile.GetObject(), slotTile.GetObject());
    copy->SetName("FlyingTile");
    copy->Transform().SetPosition(screenPosition);
    if (auto* tile = copy->GetComponent<DragAndDropItem>()) {
        // The copy only flies; switched off, it cannot be dragged on the way.
        tile->SetEnabled(false);
        // This list is how the copy is found again: DeleteTempItems destroys what is in it, and
        // AutoFillCompleted drops its entries into the word in the order they were added.
        itemsToDelete.emplace_back(tile);
    }
    return copy;
}

// Waits out the hint with the wrong tile still in view, then takes it off the word and lets a copy
// fly to the slot with the same text. ItemsHaveBeenMovedBack goes on from there, whether or not
// something could fly.
ws::Routine LXC_City12::MoveBackLastDroppedItem(float delayTime) {
    co_await ws::Wait(static_cast<double>(delayTime));
    if (droppedCells.empty()) {
        EnableItems();
        co_return;
    }
    // Removed from the list before anything else happens, so that auto-fill finds only the right
    // tiles there.
    const Ref<DragAndDropCell> wrongCell = droppedCells.back();
    droppedCells.pop_back();
    DragAndDropCell* wrong = wrongCell.Get();
    Object* cellObject = wrong ? wrong->GetObject() : nullptr;
    const DragAndDropItem* wrongTile =
        cellObject ? cellObject->GetComponentInChildren<DragAndDropItem>() : nullptr;
    const std::string t = wrongTile ? TextOfLabel(wrongTile->GetObject()) : std::string();
    // Text and place are read while the cell is still in the build area; further down it is taken
    // off the screen.
    const ws::Vec3 from = wrongTile ? wrongTile->GetObject()->Transform().GetPosition() : ws::Vec3{};
    // The slot is found by the tile's text, so when two slots carry the same text the copy flies
    // to the first of them.
    const auto found = std::find(level->tileStrings.begin(), level->tileStrings.end(), t);
    const std::size_t i = static_cast<std::size_t>(found - level->tileStrings.begin());
    DragAndDropItem* slotTile =
        found != level->tileStrings.end() && i < items.size() ? items[i].Get() : nullptr;
    bool flying = false;
    if (slotTile) {
        Object* copy = MakeTempTile(*slotTile, from);
        const Ref<LXC_City12> self(this);
        ws::MoveTo(*copy, slotTile->GetObject()->Transform().GetPosition(), FlightSeconds,
                   {.onComplete = [self] {
                       if (LXC_City12* controller = self.Get())
                           controller->ItemsHaveBeenMovedBack();
                   }});
        flying = true;
    }
    if (cellObject)
        ScreenObjects::TakeOffScreen(cellObject);
    if (droppedCells.empty())
        EnableDroppingAreaInfoLabel();
    // A tile without a slot (the design lacks one) has nothing to fly; the
    // game goes on as if it had landed.
    if (!flying)
        ItemsHaveBeenMovedBack();
}

void LXC_City12::ItemsHaveBeenMovedBack() {
    // Has to come first: AutoFillCompleted drops everything in itemsToDelete into the word, and a
    // returned wrong tile left there would be dropped with the rest.
    DeleteTempItems();
    if (nrOfWrongWords >= WrongTilesBeforeAutoFill) {
        // The tiles stay off while the missing ones fly. AutoFillCorrectWord switches them on
        // itself when it finds nothing to send.
        AutoFillCorrectWord();
        nrOfWrongWords = 0;
    } else {
        EnableItems();
    }
}

void LXC_City12::DeleteTempItems() {
    for (const Ref<DragAndDropItem>& ref : itemsToDelete) {
        if (DragAndDropItem* tile = ref.Get()) {
            Object* object = tile->GetObject();
            ScreenObjects::TakeOffScreen(object);
            ws::Destroy(object);
        }
    }
    itemsToDelete.clear();
}

// Sends a copy of each tile text not yet placed from its slot to the build area, all at the same
// time. With "sh" placed of "sh", "o", "p", copies of "o" and "p" set off and the counter stands
// at 2. They become part of the word only when the last one has landed.
void LXC_City12::AutoFillCorrectWord() {
    nrOfItemsToFillCorrectWord = 0;
    std::vector<std::string> placed;
    for (const Ref<DragAndDropCell>& ref : droppedCells)
        if (const DragAndDropCell* cell = ref.Get())
            if (const auto* tile = cell->GetObject()->GetComponentInChildren<DragAndDropItem>())
                placed.push_back(TextOfLabel(tile->GetObject()));
    const DragAndDropCell* target = droppableCell.Get();
    const ws::Vec3 to = target ? target->GetObject()->Transform().GetPosition() : ws::Vec3{};
    const Ref<LXC_City12> self(this);
    // Goes through the tiles in word order, and itemsToDelete keeps that order for the drops in
    // AutoFillCompleted.
    for (const std::string& t : level->GetTilesForCurrentWord()) {
        if (std::find(placed.begin(), placed.end(), t) != placed.end())
            continue;
        for (const Ref<DragAndDropItem>& ref : items) {
            DragAndDropItem* slotTile = ref.Get();
            if (!slotTile || TextOfLabel(slotTile->GetObject()) != t)
                continue;
            Object* copy = MakeTempTile(*slotTile, slotTile->GetObject()->Transform().GetPosition());
            ++nrOfItemsToFillCorrectWord;
            ws::MoveTo(*copy, to, FlightSeconds, {.onComplete = [self] {
                if (LXC_City12* controller = self.Get())
                    controller->AutoFillCompleted();
            }});
        }
    }
    // Nothing to fly (a design without the word's tiles): the tiles come back
    // rather than stay switched off for good.
    if (nrOfItemsToFillCorrectWord == 0)
        EnableItems();
}

// Called once per landed copy. With two on the way, the first call only lowers the counter to 1
// and the second carries on with both tiles.
void LXC_City12::AutoFillCompleted() {
    if (--nrOfItemsToFillCorrectWord > 0)
        return;
    nrOfItemsToFillCorrectWord = 0;
    // A copy of the list, so that nothing a drop sets going can change it under the loop.
    const std::vector<Ref<DragAndDropItem>> arrived = itemsToDelete;
    for (const Ref<DragAndDropItem>& ref : arrived)
        if (DragAndDropItem* tile = ref.Get())
            DropItemOnBuildArea(*tile, false);
    // Only after the drops, because DropItemOnBuildArea makes its placed tiles from these objects.
    DeleteTempItems();
    // A design without the word's last tiles (a level opened on the screen of
    // another type) leaves the word unfinished: the child builds on, rather
    // than face tiles switched off for good. A finished or wrong word goes on
    // by its own routine.
    if (droppedCells.empty() || BuildStatus() == WordBuildStatus::Incomplete)
        EnableItems();
}

// The list must be empty before the next word starts, since its length tells BuildStatus which
// tile of the word is due.
void LXC_City12::ClearDroppingZone() {
    for (const Ref<DragAndDropCell>& ref : droppedCells)
        if (DragAndDropCell* cell = ref.Get())
            ScreenObjects::TakeOffScreen(cell->GetObject());
    droppedCells.clear();
}

void LXC_City12::PlayCurrentWord() {
    if (!level)
        return;
    ws::Log::Debug(level->currentWord);
    // The child has found the button. A pulse under way finishes first, and DisplayFormedWord
    // allows the pulse again for the next word.
    playButtonShouldPulsate = false;
    AudioScript::PlayAudio(WordClip());
}
