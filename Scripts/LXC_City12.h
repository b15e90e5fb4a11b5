#pragma once

#include "Grabble/Scripts/WordBuildingDropTarget.h"
#include "platform/core/Component.h"
#include "platform/core/LayoutReceiver.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/time/Routine.h"
#include "platform/time/Sequence.h"
#include "tools/ClipNames.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace ws {
class Object;
class Text;
} // namespace ws

class DragAndDropCell;
class DragAndDropItem;
class LXC_Level;

// The word-building screen: the child hears a word, drags letter-pattern
// tiles onto the build area left to right, and every tile is checked as it
// lands. A wrong tile brings a spoken hint and flies back to its slot; after
// the third wrong tile the rest of the word fills itself in. A finished word
// flies into its window; after the last one the level is complete and the
// plane or harbour ending plays, then praise.
//
// One controller serves the screens of 12, 16 and 20 words; they differ only
// in their design (windows, tile slots, the pictures of the ending). It sits
// on the object named "LXC_City12Controller", where the drop cells find it,
// and changes the current level's record in place.
class LXC_City12 final : public ws::Component, public WordBuildingDropTarget, public ws::LayoutReceiver {
public:
    enum class WordBuildStatus { Wrong = 0, Incomplete = 1, Complete = 2 };

    LXC_City12() = default;

    // The screen design's objects. Only `correctArea` is replaced, by a fresh
    // panel after every finished word.
    ws::Ref<ws::Text> title;
    ws::Ref<ws::Object> tilesArea;
    // Its label (the first text on it or below it) is the drop-area info
    // label; the cells of the placed tiles are appended to its children.
    ws::Ref<ws::Object> buildArea;
    ws::Ref<ws::Object> correctArea;
    ws::Ref<ws::Object> windowsArea;
    std::vector<ws::Ref<ws::Object>> windows;
    ws::Ref<ws::Object> playButton;
    ws::Ref<ws::Object> planeImage;
    // Shown once the tiles are away, where they stood (the design draws it
    // only where the ground would otherwise be bare).
    ws::Ref<ws::Object> parkImage;
    ws::Ref<ws::Object> restartButton;
    ws::Ref<ws::Object> restartPopover;
    ws::Ref<ws::Object> craneImage;
    ws::Ref<ws::Object> dotsImage;
    ws::Ref<ws::Object> shipImage;
    ws::Ref<ws::Object> sealImage;
    ws::Ref<ws::Object> wavesImage;
    ws::Ref<ws::Object> leftSplash1Image;
    ws::Ref<ws::Object> leftSplash2Image;
    ws::Ref<ws::Object> rightSplash1Image;
    ws::Ref<ws::Object> rightSplash2Image;
    ws::Ref<ws::Object> greatWorkImage;
    // Where the ship and the crane end in the harbour ending: undrawn boxes
    // of the pictures' size and reference point, scaled as they end, placed
    // by the design for the screen's shape.
    ws::Ref<ws::Object> shipEnd;
    ws::Ref<ws::Object> craneEnd;
    // One tile item per slot, in slot order; tileCells[i] holds items[i].
    std::vector<ws::Ref<DragAndDropItem>> items;
    std::vector<ws::Ref<DragAndDropCell>> tileCells;
    // Template of the cell made for every tile placed in the build area.
    ws::Ref<DragAndDropCell> CellPrefab;
    // Lays the city out again when a finished word starts its flight: a
    // city shown a page at a time turns to the page of that word's window
    // (WindowOnView). The windows of a page not shown are hidden, and the
    // words resting over them with them.
    std::function<void()> cityChanged;
    // `droppableCell`, the build area's drop cell, comes with WordBuildingDropTarget.

    // Called by the build area's drop cell (manualDrop true) and by auto-fill.
    void DropItemOnBuildArea(DragAndDropItem& item, bool manualDrop) override;
    // Lays the placed tiles out side by side, 220 design units from the
    // build area's reference point, each as wide as its text.
    void UpdateDroppedCellsWidth() override;

    // Button actions of the screen design.
    void PlayCurrentWord();
    void DisplayRestartPopover();
    void DismissRestartScreen();
    void RestartLevel();
    void DidTapHelpButton();

    void GoToNextWord(float gameOverDelay);

    // The words shown in their windows: built, and landed there.
    int FinishedWords() const { return finishedWords; }
    // The window the city keeps in view: the one a finished word flies to,
    // or else the last one filled (the first before any), so a full page
    // stays in view while the next word is built.
    int WindowOnView() const { return panelFlying ? finishedWords : std::max(0, finishedWords - 1); }

    // The level being played and the placed tiles, for the screen's tests.
    LXC_Level* GetLevel() const { return level; }
    const std::vector<ws::Ref<DragAndDropCell>>& GetDroppedCells() const { return droppedCells; }

    // Design units between the build area's reference point and the first tile.
    static constexpr float firstTileOffset = 220;

protected:
    void Awake() override;
    // After the screen's new frames: the finished words rest over their
    // windows again, and the next panel starts where the new design has it.
    void OnLayoutChanged() override;
    void Start() override;

private:
    // Play-button pulse.
    void ExpandPlayButton();
    void GrowPlayButton();
    void ContractPlayButton();
    // Drop-area info label.
    void EnableDroppingAreaInfoLabel();
    void UpdateDropAreaInfoLabel();

    // Building and checking.
    WordBuildStatus BuildStatus() const;
    void EnableItems();
    void DisableItems();
    ws::Routine MoveBackLastDroppedItem(float delayTime);
    void ItemsHaveBeenMovedBack();
    void DeleteTempItems();
    void AutoFillCorrectWord();
    void AutoFillCompleted();
    void ClearDroppingZone();
    // A copy of a slot tile, below it and at `screenPosition`, that flies
    // somewhere and is then deleted.
    ws::Object* MakeTempTile(DragAndDropItem& slotTile, ws::Vec3 screenPosition);

    // Completion and game over.
    ws::Routine DisplayFormedWord(float delayTime);
    void ResetCorrectArea();
    // Each finished word's panel over its window, as large as it, and shown
    // with it.
    void PlaceRestingPanels();
    ws::Routine GameOver(float delayTime);
    void PlaneEnding();
    void ClearScreenForGameOver();
    // The moves of the ending that started `elapsed` seconds ago: those
    // whose time has come are put where they end at once (after a change of
    // shape, where the new design has them end), the others start at their
    // times. Read from the pictures' places as the design now has them.
    void PlayEndingMoves(double elapsed);
    ws::Routine PlayCongratulatoryAudio(float delayTime);
    void DisplayGreatWorkImage();
    // The complete level's look: the play button switched off and showing
    // it, the drop hint gone (no tile will be dropped again).
    void ShowLevelComplete();
    // The tiles leave a complete level; the park shows in their place.
    void PutTilesAway();
    // A complete level opened again, without its ending, shows the ship
    // where it waits where that is on the screen, else (where it waits
    // beyond the edge, on phones and upright tablets) at its berth.
    void ShowShipOfCompleteLevel();

    std::string WordClip() const;
    std::string FirstHintClip() const;
    std::string SecondHintClip() const;
    std::string ClipOfCurrentWord(ClipNames::LxcKind clipKind) const;

    std::vector<ws::Ref<DragAndDropCell>> droppedCells;
    // The ending's moves and the clock's time when the ending started
    // (negative before).
    ws::Sequence endingMoves;
    double endingStartedAt = -1;
    ws::Vec3 correctAreaInitialPosition{};
    // Each finished word's panel and the window it rests over.
    std::vector<std::pair<ws::Ref<ws::Object>, ws::Ref<ws::Object>>> restingPanels;
    LXC_Level* level = nullptr;
    int finishedWords = 0;
    bool panelFlying = false;
    int nrOfItemsToFillCorrectWord = 0;
    int nrOfWrongWords = 0;
    std::vector<ws::Ref<DragAndDropItem>> itemsToDelete;
    bool playButtonShouldPulsate = true;
    // A pulse chain is running: a second one is never started beside it, so
    // two chains cannot read each other's mid-animation scale and make the
    // button drift in size.
    bool pulseRunning = false;
};
