#pragma once

#include "Grabble/Scripts/JarsDropTarget.h"

#include "platform/core/Component.h"
#include "platform/core/LayoutReceiver.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace ws {
class Object;
class Text;
} // namespace ws

class BNF_Level;
class DragAndDropCell;
class DragAndDropItem;

// The closed sort: the week's words as draggable word tiles above two to
// five jars, each labelled with a letter pattern ("oa", "o_e") or, in week
// 23, with the number of consonants between two vowels. A jar takes only a
// word that fits its label; a word that does not fit is refused with the
// week's wrong-answer cue and glides back to its place. When every word is
// in a jar the lids close, the banner shows, the confetti cue plays and the
// praise follows.
//
// The screen keeps no game state of its own: it works on the current
// sorting level's record, so leaving and coming back shows the jars as they
// were left. It sits on the object named "BNF_JarsController"; the jars'
// drop cells call PlaceItemInJar.
class BNF_Jars final : public ws::Component, public JarsDropTarget, public ws::LayoutReceiver {
public:
    // The design's jar spacing over the 390 units that JarMoveFor's moves
    // are measured in (set by the screen design for its layout class).
    float jarMoveScale = 1;
    // After the design's new frames: the jars of a level with fewer labels
    // stand centred again.
    void OnLayoutChanged() override;

    BNF_Jars() = default;

    // The parts of the screen design.
    ws::Ref<ws::Text> title;
    // Shown only while the level is complete.
    ws::Ref<ws::Object> restartButton;
    ws::Ref<ws::Object> restartPopover;
    // The completion banner.
    ws::Ref<ws::Object> yayPopover;
    // Shown while words remain to be sorted.
    ws::Ref<ws::Object> instructionsLabel;
    ws::Ref<ws::Object> wordsContainer;
    // Entry i is the word tile of the i-th word of the level; its home cell
    // is cells entry i.
    std::vector<ws::Ref<ws::Object>> items;
    std::vector<ws::Ref<ws::Object>> cells;
    // Each jar carries its drop cell and its label, the same text.
    std::vector<ws::Ref<ws::Object>> jars;
    std::vector<ws::Ref<ws::Object>> lids;
    // The images that show how many words each jar holds, bottom first.
    std::vector<ws::Ref<ws::Object>> jar1Tiles;
    std::vector<ws::Ref<ws::Object>> jar2Tiles;
    std::vector<ws::Ref<ws::Object>> jar3Tiles;
    std::vector<ws::Ref<ws::Object>> jar4Tiles;
    std::vector<ws::Ref<ws::Object>> jar5Tiles;
    // jarWords[k][t] writes on tile t of jar k the word it stands for.
    std::vector<std::vector<ws::Ref<ws::Object>>> jarWords;
    // Told each time the jars' tiles and words have been written (shown, and
    // the words read): as the screen is set up, and in the drop of each word
    // sorted, before that word leaves its home cell. What the design places
    // by the jars' contents or by the words still waiting follows then.
    std::function<void()> jarsWritten;

    // The level being played: the catalogue's own record.
    BNF_Level* level = nullptr;

    // Seconds a refused word takes to glide back to its place.
    static constexpr double MoveBackSeconds = 1.5;
    // Seconds from the confetti to the praise.
    static constexpr double PraiseDelaySeconds = 4;

    // Design units the jar at `jarIndex` moves right when the level has
    // `labelCount` labels: the jar row is designed for five jars, and fewer
    // stand centred.
    static float JarMoveFor(std::size_t labelCount, std::size_t jarIndex);

    bool PlaceItemInJar(DragAndDropItem& item, DragAndDropCell& jar, ws::Vec3 droppedPosition) override;

    // Bound to the screen's buttons.
    void DisplayRestartPopover();
    void RestartGame();
    void DismissRestartScreen();
    void DidTapHelpButton();

protected:
    void Awake() override;

private:
    void SetWordTiles();
    void AddTilesToJars();
    bool ItemTextFitsToJarText(const std::string& itemText, const std::string& jarText) const;
    void MoveBackDroppedItemFromPosition(DragAndDropItem& item, ws::Vec3 position);
    void GameOver();
    void ShowJarLids();
    void PlayCongratulatoryAudio();

    void LayOutJars();
    std::vector<ws::Ref<ws::Object>>* JarTiles(std::size_t jarIndex);
    std::size_t LabelCount() const;
    bool IsComplete() const;
    std::string InstructionCue() const;
};
