/*
 * Plays the closed sort, in which words are dropped into labelled jars, on a list of sorted words
 * held by the level. Awake writes the words and jar labels, moves the jars into place and fills
 * them from that list. A drop goes to PlaceItemInJar: a fitting word joins the list and the jars
 * are drawn again from it, while a wrong one glides back to its cell. The last word leads to
 * GameOver, with lids, confetti cue and delayed praise. Word i, cell i and tile i belong together
 * throughout, and RestartGame empties the list before loading the screen again.
 */
#include "Scripts/BNF_Jars.h"

#include "Scripts/ApplicationModel.h"
#include "Scripts/AudioScript.h"
#include "Scripts/BNF_Level.h"
#include "Scripts/JarFitRule.h"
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
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "tools/ClipNames.h"

#include <algorithm>
#include <array>

using ScreenObjects::LabelOf;
using ScreenObjects::Show;

namespace {

std::string LabelTextOf(const ws::Object* object) {
    const ws::Text* label = LabelOf(object);
    return label ? label->text : std::string();
}

} // namespace

// The sideways move of a jar before scaling, by the number of jars in use: with three labels, jar
// 1 gets 377. A result of 0 tells LayOutJars to leave the jar where it is, which is what happens
// with five labels.
float BNF_Jars::JarMoveFor(std::size_t labelCount, std::size_t jarIndex) {
    static constexpr std::array<float, 2> two{532, 672};
    static constexpr std::array<float, 3> three{287, 377, 467};
    static constexpr std::array<float, 4> four{139, 179, 219, 259};
    switch (labelCount) {
    case 2:
        return jarIndex < two.size() ? two[jarIndex] : 0;
    case 3:
        return jarIndex < three.size() ? three[jarIndex] : 0;
    case 4:
        return jarIndex < four.size() ? four[jarIndex] : 0;
    default:
        return 0;
    }
}

// Zero without a level or labels, so that loops over the jars in use do nothing.
std::size_t BNF_Jars::LabelCount() const {
    return level && level->CS_containerLabels ? level->CS_containerLabels->size() : 0;
}

// Comparing sizes is enough because PlaceItemInJar does not add a word that is already in the
// list.
bool BNF_Jars::IsComplete() const {
    return level && level->CS_words && level->CS_pickedWords &&
           level->CS_pickedWords->size() == level->CS_words->size();
}

// Without a level this falls back to the spelling cue, so the help button has something to play.
std::string BNF_Jars::InstructionCue() const {
    return ClipNames::GeneralCue(level && CountsConsonants(*level) ? "Help_Closed_Consonants_122"
                                                                   : "Help_Closed_Spelling_120");
}

// The caller fills the list through this pointer. AddTilesToJars uses it unchecked, relying on its
// own limit of five jars; raise both together.
std::vector<ws::Ref<ws::Object>>* BNF_Jars::JarTiles(std::size_t jarIndex) {
    switch (jarIndex) {
    case 0:
        return &jar1Tiles;
    case 1:
        return &jar2Tiles;
    case 2:
        return &jar3Tiles;
    case 3:
        return &jar4Tiles;
    case 4:
        return &jar5Tiles;
    default:
        return nullptr;
    }
}

void BNF_Jars::Awake() {
    level = ApplicationModel::BNF_CurrentLevel;
    if (!level || !level->CS_words || !level->CS_containerLabels) {
        ws::Log::Error("closed sort: the current sorting level is no closed sort");
        // With the level null, layout changes and drops are ignored; the methods behind them test
        // this pointer and then use the word list directly.
        level = nullptr;
        return;
    }
    // A record whose list was never made counts as nothing sorted yet.
    if (!level->CS_pickedWords)
        level->CS_pickedWords.emplace();

    if (ws::Text* text = title.Get()) {
        // An outlined title is its face and copies of it around, under one
        // holder: all of them read the title.
        const std::string heading = "Binnify! " + LevelName(*level);
        // Taken before anything is overwritten. Only texts that read the same as the title are
        // treated as its copies, so another text under the holder keeps its own wording.
        const std::string before = text->text;
        if (const ws::Object* holder = text->GetObject()->GetParent())
            for (std::size_t i = 0; i < holder->GetChildCount(); ++i)
                if (ws::Text* copy = holder->GetChild(i)->GetComponent<ws::Text>();
                    copy && copy->text == before)
                    copy->text = heading;
        text->text = heading;
    }

    // Two flags, because the two kinds of level have different instructions: having heard the
    // spelling one must not silence the consonant one.
    if (CountsConsonants(*level)) {
        if (!ApplicationModel::BNF_CS_ConsonantsPlayed) {
            AudioScript::PlayAudio(InstructionCue());
            ApplicationModel::BNF_CS_ConsonantsPlayed = true;
        }
    } else if (!ApplicationModel::BNF_CS_SpellingPlayed) {
        AudioScript::PlayAudio(InstructionCue());
        ApplicationModel::BNF_CS_SpellingPlayed = true;
    }

    // A level finished earlier opens in its final look, with lids on and words hidden, but without
    // the confetti cue and praise that GameOver plays.
    const bool complete = IsComplete();
    Show(restartButton, complete);
    Show(yayPopover, complete);
    if (complete)
        ShowJarLids();
    Show(instructionsLabel, !complete);
    Show(wordsContainer, !complete);
    Show(restartPopover, false);

    SetWordTiles();

    const std::size_t labels = LabelCount();
    for (std::size_t k = labels; k < jars.size(); ++k)
        Show(jars[k], false);
    // These labels must be in place before AddTilesToJars runs, since it finds the jar of a sorted
    // word by the text on the jar.
    for (std::size_t k = 0; k < labels && k < jars.size(); ++k)
        if (ws::Text* label = LabelOf(jars[k].Get()))
            label->text = (*level->CS_containerLabels)[k];
    if (labels > jars.size())
        ws::Log::Error("closed sort: " + std::to_string(jars.size()) + " jars for " + std::to_string(labels) +
                       " labels");
    LayOutJars();
    AddTilesToJars();
}

// Without a level no jar was moved in Awake, so none is moved here either.
void BNF_Jars::OnLayoutChanged() {
    if (level)
        LayOutJars();
}

void BNF_Jars::LayOutJars() {
    const float s = ws::Engine::Current().ScaleFactor();
    const std::size_t labels = LabelCount();
    for (std::size_t k = 0; k < labels && k < jars.size(); ++k) {
        ws::Object* jar = jars[k].Get();
        const float move = JarMoveFor(labels, k);
        if (!jar || move == 0)
            continue;
        ws::Vec3 position = jar->Transform().GetPosition();
        // The move is added to the jar's present position, so a second call without the layout
        // having reset the jar would shift it twice. With three labels, jar 1, a jarMoveScale of 1
        // and a scale factor of 0.5, it is 377 * 1 * 0.5 = 188.5.
        position.x += move * jarMoveScale * s;
        jar->Transform().SetPosition(position);
    }
}

void BNF_Jars::SetWordTiles() {
    const auto& words = *level->CS_words;
    const std::vector<std::string>& picked = *level->CS_pickedWords;
    if (cells.size() < words.size() || items.size() < cells.size())
        ws::Log::Error("closed sort: " + std::to_string(cells.size()) + " cells and " +
                       std::to_string(items.size()) + " word tiles for " + std::to_string(words.size()) +
                       " words");
    // Counts sorted words and missing tiles too, so that a word keeps its cell and tile however
    // many others are already in the jars.
    std::size_t i = 0;
    for (const auto& entry : words) {
        if (i >= cells.size() || i >= items.size())
            break;
        const std::string& word = entry.first;
        if (std::find(picked.begin(), picked.end(), word) != picked.end()) {
            // A sorted word is in its jar: neither it nor its tile shows.
            Show(cells[i], false);
            Show(items[i], false);
        } else if (ws::Object* tile = items[i].Get()) {
            if (DragAndDropItem* item = tile->GetComponent<DragAndDropItem>()) {
                if (ws::Text* label = LabelOf(tile))
                    label->text = word;
                item->sound = level->soundBaseUrl + word;
            }
        }
        ++i;
    }
    // Hides what the level does not need: with 12 words and 18 cells, cells 12 to 17 and their
    // tiles go.
    for (std::size_t j = words.size(); j < cells.size(); ++j) {
        if (j < items.size())
            Show(items[j], false);
        Show(cells[j], false);
    }
}

// Draws all the jars afresh from the sorted list, so the same code serves opening the screen and
// each accepted drop.
void BNF_Jars::AddTilesToJars() {
    const std::size_t labels = std::min(LabelCount(), jars.size());
    // The words in each jar, in the order they went in: one jar tile each,
    // from the bottom up, reading its word.
    std::array<std::vector<const std::string*>, 5> inJar;
    // The pointers refer to strings inside the sorted list, which therefore must not change until
    // the tiles below are written.
    for (const std::string& word : *level->CS_pickedWords)
        for (std::size_t k = 0; k < labels && k < inJar.size(); ++k)
            if (ItemTextFitsToJarText(word, LabelTextOf(jars[k].Get())))
                inJar[k].push_back(&word);
    for (std::size_t k = 0; k < labels && k < inJar.size(); ++k) {
        std::vector<ws::Ref<ws::Object>>& tiles = *JarTiles(k);
        // With three words and six tiles, tiles 0 to 2 show and 3 to 5 are hidden. A word beyond
        // the last tile is not drawn, though it still counts as sorted.
        for (std::size_t t = 0; t < tiles.size(); ++t) {
            const bool filled = t < inJar[k].size();
            Show(tiles[t], filled);
            // A jar may have fewer word labels than tiles; such a tile is shown or hidden without
            // a text.
            if (k >= jarWords.size() || t >= jarWords[k].size())
                continue;
            if (ws::Text* word = LabelOf(jarWords[k][t].Get()))
                word->text = filled ? *inJar[k][t] : std::string();
            Show(jarWords[k][t], filled);
        }
    }
    // Called once the jars and their texts are complete, so a listener sees the final state.
    if (jarsWritten)
        jarsWritten();
}

// Looks up the jar label stored for the word, such as "ow" for "know", and leaves the decision to
// JarFitRule. A word the level does not have fits no jar.
bool BNF_Jars::ItemTextFitsToJarText(const std::string& itemText, const std::string& jarText) const {
    const std::string* value = level ? level->CS_words->find(itemText) : nullptr;
    if (!value) {
        ws::Log::Error("closed sort: \"" + itemText + "\" is no word of this level");
        return false;
    }
    return JarFitRule::Fits(itemText, *value, jarText);
}

// Returns true only if the jar takes the word. `droppedPosition` is where the tile of a wrong
// answer starts its way home; a word already counted is turned away without cue or glide.
bool BNF_Jars::PlaceItemInJar(DragAndDropItem& item, DragAndDropCell& jar, ws::Vec3 droppedPosition) {
    if (!level)
        return false;
    const std::string word = LabelTextOf(item.GetObject());
    const std::string jarLabel = LabelTextOf(jar.GetObject());
    std::vector<std::string>& picked = *level->CS_pickedWords;
    // A word is counted once: should a counted word ever come back, the jar
    // does not take it again, or the level would complete early.
    if (std::find(picked.begin(), picked.end(), word) != picked.end()) {
        ws::Log::Error("closed sort: \"" + word + "\" is sorted already");
        return false;
    }
    if (ItemTextFitsToJarText(word, jarLabel)) {
        AudioScript::PlayAudio(ClipNames::GeneralCue("Word_Move_70"));
        // The word must be in the list before the jars are drawn, because they are drawn from the
        // list alone.
        picked.push_back(word);
        AddTilesToJars();
        // With 18 words, the first sets progress 1, the next sixteen leave it there, and the
        // eighteenth sets 2 and ends the game.
        if (picked.size() == 1)
            level->progress = 1;
        if (picked.size() == level->CS_words->size()) {
            level->progress = 2;
            GameOver();
        }
        return true;
    }
    // A clip named by the level itself takes precedence over the one derived from the week number.
    AudioScript::PlayAudio(level->wrongAnswerClip.empty()
                               ? ClipNames::ClosedSortWrongAnswer(level->weekNumber)
                               : level->wrongAnswerClip);
    MoveBackDroppedItemFromPosition(item, droppedPosition);
    return false;
}

// Finds the word's place in the level's list, because that index leads to both the tile and its
// home cell. Nothing moves if either is missing.
void BNF_Jars::MoveBackDroppedItemFromPosition(DragAndDropItem& item, ws::Vec3 position) {
    const std::string word = LabelTextOf(item.GetObject());
    std::size_t i = 0;
    for (const auto& entry : *level->CS_words) {
        if (entry.first == word)
            break;
        ++i;
    }
    if (i >= items.size() || i >= cells.size())
        return;
    ws::Object* tile = items[i].Get();
    ws::Object* home = cells[i].Get();
    if (!tile || !home)
        return;
    // The tile glides over the other words: its cell is drawn after theirs.
    home->SetAsLastSibling();
    // A tile refused again while it still glides starts over from the new
    // release point.
    ws::KillTweens(*tile);
    tile->Transform().SetPosition(position);
    // The word is back in its cell, which therefore hides its slot; while the
    // word is still on its way the slot shows where it is going, not a hole.
    // The drop's own handling sets the slot's look after this, so the slot is
    // shown by a call that runs once that handling is over.
    const ws::Ref<DragAndDropCell> landing(home->GetComponent<DragAndDropCell>());
    // Refs are captured instead of pointers, since the cell may be gone by the time the call runs.
    ws::Invoke(*this, 0, [landing] {
        DragAndDropCell* cell = landing.Get();
        ws::Image* slot = cell ? cell->GetObject()->GetComponent<ws::Image>() : nullptr;
        if (slot)
            slot->color = cell->empty;
    });
    const ws::Ref<ws::Object> glider(tile);
    ws::TweenOptions options;
    // The glide ends on the cell's origin exactly, whatever the screen did
    // meanwhile, so the tile never stays off its cell.
    options.onComplete = [glider, landing] {
        if (ws::Object* arrived = glider.Get())
            arrived->Transform().SetLocalPosition({0, 0, 0});
        if (DragAndDropCell* cell = landing.Get())
            cell->UpdateBackgroundState();
    };
    ws::MoveTo(*tile, home->Transform().GetPosition(), MoveBackSeconds, std::move(options));
}

// Brings a running screen to the same look Awake gives a finished level, and adds the sounds.
void BNF_Jars::GameOver() {
    Show(restartButton, true);
    Show(yayPopover, true);
    ShowJarLids();
    Show(instructionsLabel, false);
    Show(wordsContainer, false);
    AudioScript::PlayAudio(ClipNames::GeneralCue("Closed_Confetti_135"));
    const ws::Ref<BNF_Jars> self(this);
    // PlayAudio stops the current clip, so praise started at once would cut off the confetti cue.
    // If the screen is gone after the delay, nothing is said.
    ws::Invoke(*this, PraiseDelaySeconds, [self] {
        if (BNF_Jars* screen = self.Get())
            screen->PlayCongratulatoryAudio();
    });
}

void BNF_Jars::ShowJarLids() {
    for (const ws::Ref<ws::Object>& lid : lids)
        Show(lid, true);
}

void BNF_Jars::PlayCongratulatoryAudio() {
    static constexpr std::array<const char*, 5> praise{"Closed_Completed_140a", "Closed_Completed_140b",
                                                       "Closed_Completed_140c", "Closed_Completed_140d",
                                                       "Closed_Completed_140e"};
    // The upper bound is tied to the five clip names above; change both together.
    AudioScript::PlayAudio(ClipNames::GeneralCue(praise[static_cast<std::size_t>(ws::Random::Range(0, 5))]));
}

void BNF_Jars::DisplayRestartPopover() {
    AudioScript::PlayAudio(ClipNames::GeneralCue("Restart_100"));
    Show(restartPopover, true);
}

void BNF_Jars::DismissRestartScreen() {
    Show(restartPopover, false);
}

// The list is emptied before the load because the new screen reads it in Awake; otherwise the
// finished jars would come back.
void BNF_Jars::RestartGame() {
    if (level) {
        level->CS_pickedWords = std::vector<std::string>{};
        level->progress = 0;
    }
    ws::Engine::Current().LoadScreen(LevelScreens::ClosedSort);
}

// Progress 2 means that all words are sorted; before that, or without a level, the instructions
// are repeated.
void BNF_Jars::DidTapHelpButton() {
    if (level && level->progress == 2)
        AudioScript::PlayAudio(ClipNames::GeneralCue("Help_Solved_50"));
    else
        AudioScript::PlayAudio(InstructionCue());
}
