/*
 * Tests whether the app's model, scene and drag state agree with one another, and answers with a
 * sentence about the first thing that does not; an empty string means that nothing was found.
 * Check first runs the properties that must hold at any moment, even in mid-animation, and goes on
 * to the stricter ones only when the scheduler has nothing left to finish. The helpers at the top
 * judge a single level record or row of tiles, and the member functions set these against the
 * scene. Controllers are looked up by object name, so the checks of a screen that is not in the
 * scene pass without looking at anything.
 */
#include "SoakInvariants.h"

#include "Grabble/Scripts/DragAndDropCell.h"
#include "Grabble/Scripts/DragAndDropItem.h"
#include "Scripts/ApplicationModel.h"
#include "Scripts/BNF_Cork.h"
#include "Scripts/BNF_Jars.h"
#include "Scripts/JarFitRule.h"
#include "Scripts/LXC_City12.h"
#include "Scripts/LXC_Data.h"

#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/time/Scheduler.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <vector>

namespace soak {
namespace {

// AnyPointerDown and DescribeState ask about these ids alone. A pointer with another id would
// count as lifted, and CheckDragState would then report its drag as going on with no finger down.
constexpr int Pointers[] = {0, 1, 2, ws::EventSystem::MousePointerId};
// Checks between two looks at the draw of every word-building level.
constexpr long DrawCheckInterval = 64;
// Local units a seated tile may stray from its cell's origin (float rounding of a finished glide).
constexpr float SeatTolerance = 0.05f;

// The result refers to the label's own text, or to one shared empty string when the object is null
// or has no label, so it must not be kept beyond the life of the label. Inactive labels are
// included so that a hidden tile can still be named in a message.
const std::string& WordOf(const ws::Object* object) {
    static const std::string none;
    const ws::Text* label =
        object ? object->GetComponentInChildren<ws::Text>(ws::IncludeInactive::Yes) : nullptr;
    return label ? label->text : none;
}

template <class T>
std::vector<T*> ShownComponents(const ws::Scene& scene) {
    // One vector is handed to each root in turn, so that the finds of the whole scene gather in
    // it.
    std::vector<T*> found;
    for (std::size_t i = 0; i < scene.GetRootCount(); ++i)
        scene.GetRoot(i)->GetComponentsInChildren<T>(found);
    return found;
}

// A tile inside another tile is a copy in flight (a wrong tile flying back,
// or auto-fill), not a tile that a cell holds.
bool IsFlyingCopy(const DragAndDropItem& item) {
    // The walk starts at the parent, as the item itself would otherwise count as its own enclosing
    // tile, and goes up to the root because a copy may sit deeper than a direct child.
    for (const ws::Object* o = item.GetObject()->GetParent(); o; o = o->GetParent())
        if (o->GetComponent<DragAndDropItem>())
            return true;
    return false;
}

// Null covers both a missing object and an object without the controller; callers take either as
// "this screen is not here" and skip their check.
template <class Controller>
Controller* FindController(const ws::Scene& scene, const char* name) {
    ws::Object* object = scene.Find(name);
    return object ? object->GetComponent<Controller>() : nullptr;
}

// Puts one space between parts, for messages only: "c", "a", "t" gives "c a t".
std::string Join(const std::vector<std::string>& parts) {
    std::string all;
    for (const std::string& part : parts)
        all += (all.empty() ? "" : " ") + part;
    return all;
}

std::string WeekName(const char* activity, int week) {
    return std::string(activity) + " week " + std::to_string(week);
}

std::string CheckWordBuildingLevel(const LXC_Level& level) {
    const std::string where = WeekName("word building", level.weekNumber);
    if (level.progress < 0 || level.progress > 2)
        return where + ": progress " + std::to_string(level.progress);
    // Comes before the two tests below because they call front() and back(), which need a list
    // that is not empty; a current word found in the list guarantees that.
    if (level.CurrentWordIndex() < 0)
        return where + ": current word \"" + level.currentWord + "\" is not among its words";
    // Progress 0 ties the level to its first word and progress 2 to its last. At progress 1 any
    // word of the list is accepted.
    if (level.progress == 0 && level.currentWord != level.words.front())
        return where + ": not started, yet asking \"" + level.currentWord + "\"";
    if (level.progress == 2 && level.currentWord != level.words.back())
        return where + ": complete, yet asking \"" + level.currentWord + "\"";
    return {};
}

// The words and the tiles of a word-building level change only when it is
// restarted: checked less often, as they cost more.
std::string CheckWordBuildingDraw(const LXC_Level& level, std::size_t row) {
    // `row` is the level's index in ApplicationModel::LXC_Levels and also picks its entry in
    // LXC_Data::Tiles, so both tables have to keep the same order.
    const std::string where = WeekName("word building", level.weekNumber);
    if (static_cast<int>(level.words.size()) != level.type)
        return where + ": " + std::to_string(level.words.size()) + " words for type " +
               std::to_string(level.type);
    // A set drops duplicates, so a smaller size than the list's means that some word occurs more
    // than once.
    const std::set<std::string> distinct(level.words.begin(), level.words.end());
    if (distinct.size() != level.words.size())
        return where + ": a word is asked twice: " + Join(level.words);
    // A level without its allWords list fails at its first word instead of being skipped.
    for (const std::string& word : level.words)
        if (!level.allWords || !level.allWords->contains(word))
            return where + ": \"" + word + "\" is no word of the level";
    // Both lists are copied and sorted, so only their order may differ: "a b b" matches "b a b"
    // but not "a a b". Sorting the copies leaves the level's own tile order, which the screen
    // uses, untouched.
    std::vector<std::string> tiles = level.tileStrings;
    std::vector<std::string> table = LXC_Data::Tiles[row];
    std::sort(tiles.begin(), tiles.end());
    std::sort(table.begin(), table.end());
    if (tiles != table)
        return where + ": the tiles are no shuffle of its tile set: " + Join(level.tileStrings);
    return {};
}

// Which list is set decides the kind of level: CS_words makes it a closed sort, otherwise OS_words
// makes it an open sort. With neither set, only the range of the progress is checked.
std::string CheckSortingLevel(const BNF_Level& level) {
    if (level.progress < 0 || level.progress > 2)
        return WeekName("sorting", level.weekNumber) + ": progress " + std::to_string(level.progress);
    if (level.CS_words) {
        const std::string where = WeekName("closed sort", level.weekNumber);
        if (!level.CS_pickedWords)
            return where + ": no list of sorted words";
        // Each word is looked for in the rest of the list after it, so every pair is compared
        // once.
        const std::vector<std::string>& picked = *level.CS_pickedWords;
        for (auto word = picked.begin(); word != picked.end(); ++word)
            if (std::find(word + 1, picked.end(), *word) != picked.end())
                return where + ": a word is sorted twice: " + Join(picked);
        for (const std::string& word : picked)
            if (!level.CS_words->contains(word))
                return where + ": \"" + word + "\" sorted, but no word of the level";
        // Progress follows from the count alone: with 12 words, 0 sorted asks for 0, 5 for 1 and
        // 12 for 2. Equal sizes do mean that every word is sorted, because repeated and foreign
        // words were turned away above.
        const int expected = picked.empty() ? 0 : picked.size() == level.CS_words->size() ? 2 : 1;
        if (level.progress != expected)
            return where + ": progress " + std::to_string(level.progress) + " with " +
                   std::to_string(picked.size()) + " of " + std::to_string(level.CS_words->size()) +
                   " words sorted";
        return {};
    }
    if (level.OS_words) {
        const std::string where = WeekName("open sort", level.weekNumber);
        if (!level.OS_droppedWords)
            return where + ": no record of pinned words";
        // Board cells already claimed by an earlier word; a board cell can hold one word, so a
        // second claim is an error.
        std::vector<int> cells;
        for (const auto& [word, cell] : *level.OS_droppedWords) {
            if (std::find(level.OS_words->begin(), level.OS_words->end(), word) == level.OS_words->end())
                return where + ": \"" + word + "\" pinned, but no word of the level";
            // Stored cell numbers count from 0. This message prints the stored value as it is,
            // while the one about two words on a cell adds 1.
            if (cell < 0)
                return where + ": \"" + word + "\" pinned on board cell " + std::to_string(cell);
            if (std::find(cells.begin(), cells.end(), cell) != cells.end())
                return where + ": two words name board cell " + std::to_string(cell + 1);
            cells.push_back(cell);
        }
        const std::size_t pinned = level.OS_droppedWords->size();
        // Looser than the closed sort: with 3 of 8 words pinned, progress 1 and 2 both pass and
        // only 0 fails. An empty board still needs 0 and a full one 2.
        const bool agrees = pinned == 0                        ? level.progress == 0
                            : pinned == level.OS_words->size() ? level.progress == 2
                                                               : level.progress >= 1;
        if (!agrees)
            return where + ": progress " + std::to_string(level.progress) + " with " +
                   std::to_string(pinned) + " words pinned";
    }
    return {};
}

// The texts of the placed tiles, left to right.
std::vector<std::string> PlacedTiles(const LXC_City12& city) {
    std::vector<std::string> placed;
    for (const ws::Ref<DragAndDropCell>& ref : city.GetDroppedCells()) {
        const DragAndDropCell* cell = ref.Get();
        const DragAndDropItem* tile =
            cell ? cell->GetObject()->GetComponentInChildren<DragAndDropItem>(ws::IncludeInactive::Yes)
                 : nullptr;
        // A cell without a tile gets a marker instead of being left out, so that the tiles after a
        // gap keep their positions and the comparison with the word fails at the gap.
        placed.push_back(tile ? WordOf(tile->GetObject()) : "<empty cell>");
    }
    return placed;
}

// Empty when `placed` begins the current word's tiles without reaching its end.
std::string CheckBeginningOfWord(const LXC_City12& city, const LXC_Level& level) {
    const std::vector<std::string> placed = PlacedTiles(city);
    const std::vector<std::string>& tiles = level.GetTilesForCurrentWord();
    // For the tiles "c", "a", "t", nothing placed, "c" and "c a" pass, while "a" and the full "c a
    // t" fail. The size test has to come first, as std::equal would otherwise read past the end of
    // `tiles`.
    const bool beginning =
        placed.size() < tiles.size() && std::equal(placed.begin(), placed.end(), tiles.begin());
    if (beginning)
        return {};
    return "word building: the placed tiles \"" + Join(placed) + "\" are no beginning of \"" + Join(tiles) +
           "\" (" + level.currentWord + ")";
}

// One tile that is both switched on and active is enough. CheckWordBuilding uses this to tell
// whether the child can play on, and CheckAtRest to find a dead end.
bool TilesDraggable(const LXC_City12& city) {
    for (const ws::Ref<DragAndDropItem>& ref : city.items)
        if (const DragAndDropItem* tile = ref.Get();
            tile && tile->IsEnabled() && tile->GetObject()->IsActive())
            return true;
    return false;
}

// A reference to nothing counts as hidden, so a missing object passes where it should be hidden
// and fails where it should show.
bool Shown(const ws::Ref<ws::Object>& object) {
    const ws::Object* o = object.Get();
    return o && o->IsActive();
}

} // namespace

SoakInvariants::SoakInvariants(ws::Engine& e, ws::Scheduler& s, ws::EventSystem& ev)
    : engine(e), scheduler(s), events(ev) {
}

bool SoakInvariants::AnyPointerDown() const {
    return std::any_of(std::begin(Pointers), std::end(Pointers),
                       [this](int id) { return events.IsPointerDown(id); });
}

bool SoakInvariants::IsAtRest() const {
    if (scheduler.RoutineCount() > 0 || scheduler.PendingCallCount() > 0)
        return false;
    // The play button pulses and the pencil swings for as long as their
    // screen lasts; every other animation ends.
    std::size_t endless = 0;
    // An object that is not on the current screen adds nothing. With one pulse on the play button,
    // a total of 1 tween is rest, while a total of 2 means that something else still moves.
    for (const char* name : {"PlayButton", "Pencil"})
        if (const ws::Object* object = engine.GetScene().Find(name))
            endless += scheduler.TweenCountOn(*object);
    return scheduler.TweenCount() == endless;
}

// Returns the first broken property, or an empty string. The order of the lists below decides
// which one is reported when several break at once.
std::string SoakInvariants::Check() {
    ++checks;
    // Cleared first, so that a failure among the checks for any moment does not leave the answer
    // of the previous call behind.
    atRest = false;
    // The braced list is built before the loop starts, so all five checks run on every call and
    // the loop only picks the first message.
    for (std::string broken :
         {CheckDragState(), CheckModel(), CheckCells(), CheckWordBuilding(), CheckOpenSort()})
        if (!broken.empty())
            return broken;
    atRest = IsAtRest();
    if (!atRest)
        return {};
    // These two expect finished glides and settled screens, so they are called only past the test
    // for rest; in mid-animation they would report ordinary movement as broken.
    for (std::string broken : {CheckAtRest(), CheckClosedSort()})
        if (!broken.empty())
            return broken;
    return {};
}

// Puts the scheduler's counts, the drag, the pointers and the word-building screen into text for a
// failure report. It judges nothing and changes neither `checks` nor `atRest`.
std::string SoakInvariants::DescribeState() const {
    const ws::Scene& scene = engine.GetScene();
    std::string state = "routines " + std::to_string(scheduler.RoutineCount()) + ", delayed calls " +
                        std::to_string(scheduler.PendingCallCount()) + ", tweens " +
                        std::to_string(scheduler.TweenCount()) + "; ";
    const DragAndDropItem* dragged = DragAndDropItem::draggedItem.Get();
    state += dragged ? "dragging \"" + WordOf(dragged->GetObject()) + "\"" : std::string("no drag");
    std::string down;
    for (int id : Pointers)
        if (events.IsPointerDown(id))
            down += " " + std::to_string(id);
    state += down.empty() ? ", no pointer down" : ", pointers down:" + down;
    if (const LXC_City12* city = FindController<LXC_City12>(scene, "LXC_City12Controller")) {
        if (const LXC_Level* level = city->GetLevel()) {
            // The word's index is raised by 1 for reading, so the first of five words shows as
            // "word 1 of 5". Tiles switched off or hidden are listed too, with a mark, as they
            // often explain why play has stopped.
            state +=
                "\nword building week " + std::to_string(level->weekNumber) + ", progress " +
                std::to_string(level->progress) + ", word " + std::to_string(level->CurrentWordIndex() + 1) +
                " of " + std::to_string(level->words.size()) + " \"" + level->currentWord + "\" (" +
                Join(level->GetTilesForCurrentWord()) + "), placed: " + Join(PlacedTiles(*city)) + "\ntiles:";
            for (const ws::Ref<DragAndDropItem>& ref : city->items)
                if (const DragAndDropItem* tile = ref.Get())
                    state += " " + WordOf(tile->GetObject()) + (tile->IsEnabled() ? "" : "(off)") +
                             (tile->GetObject()->IsActive() ? "" : "(hidden)");
        }
    }
    return state;
}

// The drag state lives in static members of DragAndDropItem, one set for the whole app, so it has
// to agree with itself whichever screen is open.
std::string SoakInvariants::CheckDragState() const {
    const ws::Scene& scene = engine.GetScene();
    int icons = 0;
    for (std::size_t i = 0; i < scene.GetRootCount(); ++i) {
        const ws::Object* root = scene.GetRoot(i);
        if (root->GetName() != "DragAndDropCanvas")
            continue;
        // An icon whose destruction is pending can still be among the children; counting it would
        // report two icons when one drag follows another closely.
        for (std::size_t k = 0; k < root->GetChildCount(); ++k)
            if (const ws::Object* child = root->GetChild(k);
                child->GetName() == "Content" && !child->IsDestroyPending())
                ++icons;
    }
    if (icons > 1)
        return std::to_string(icons) + " drag icons";
    const bool dragging = static_cast<bool>(DragAndDropItem::draggedItem);
    // The flag has to be set exactly while an item is dragged. Left set after a drag, it would
    // disagree with the empty draggedItem and is reported here.
    if (DragAndDropItem::dragDisabled != dragging)
        return std::string("dragDisabled is ") + (DragAndDropItem::dragDisabled ? "true" : "false") +
               (dragging ? " during a drag" : " with no item dragged");
    // Only this direction is checked: a drag without an icon passes, but an icon or a leftover
    // `content` without a drag does not.
    if (!dragging && (icons > 0 || DragAndDropItem::content))
        return "a drag icon with no item dragged";
    if (const DragAndDropItem* picked = DragAndDropItem::pickedItem.Get();
        picked && (!picked->IsEnabled() || !picked->GetObject()->IsActive()))
        return "the picked tile \"" + WordOf(picked->GetObject()) + "\" is switched off or hidden";
    // Some pointer has to hold the dragged item. Which one it is does not matter here, so any
    // finger that is down satisfies the test.
    if (const DragAndDropItem* dragged = DragAndDropItem::draggedItem.Get(); dragged && !AnyPointerDown())
        return "a drag goes on with every finger lifted: \"" + WordOf(dragged->GetObject()) + "\"";
    return {};
}

std::string SoakInvariants::CheckModel() const {
    // Both level lists may be unset, and are then skipped. All levels are checked, not just the
    // one on screen, so damage to another level's record is found too.
    if (ApplicationModel::LXC_Levels)
        for (std::size_t row = 0; row < ApplicationModel::LXC_Levels->size(); ++row) {
            const LXC_Level& level = (*ApplicationModel::LXC_Levels)[row];
            if (std::string broken = CheckWordBuildingLevel(level); !broken.empty())
                return broken;
            // `checks` is raised before this runs, so the draw is looked at on the 64th, 128th and
            // so on, for every level within the same check.
            if (checks % DrawCheckInterval == 0)
                if (std::string broken = CheckWordBuildingDraw(level, row); !broken.empty())
                    return broken;
        }
    if (ApplicationModel::BNF_Levels)
        for (const BNF_Level& level : *ApplicationModel::BNF_Levels)
            if (std::string broken = CheckSortingLevel(level); !broken.empty())
                return broken;
    return {};
}

std::string SoakInvariants::CheckCells() const {
    std::map<const DragAndDropCell*, std::vector<std::string>> held;
    // Copies in flight and items that belong to no cell are left out; what remains must be at most
    // one item per cell, even while tiles are moving.
    for (const DragAndDropItem* item : ShownComponents<DragAndDropItem>(engine.GetScene()))
        if (!IsFlyingCopy(*item))
            if (const DragAndDropCell* cell = item->GetCell())
                held[cell].push_back(WordOf(item->GetObject()));
    for (const auto& [cell, items] : held)
        if (items.size() > 1)
            return "cell \"" + cell->GetObject()->GetName() + "\" holds " + std::to_string(items.size()) +
                   " items: " + Join(items);
    return {};
}

std::string SoakInvariants::CheckWordBuilding() const {
    const LXC_City12* city = FindController<LXC_City12>(engine.GetScene(), "LXC_City12Controller");
    const LXC_Level* level = city ? city->GetLevel() : nullptr;
    // Without a level, or with its controller switched off, the screen makes no promises yet.
    if (!level || !city->IsEnabled())
        return {};
    // A complete level offers the restart and no longer speaks its word.
    const bool complete = level->progress == 2;
    if (Shown(city->restartButton) != complete)
        return std::string("word building: the restart button ") +
               (complete ? "hides on a complete level" : "shows") + " at progress " +
               std::to_string(level->progress);
    const ws::Object* play = city->playButton.Get();
    const ws::Button* button =
        play ? play->GetComponentInChildren<ws::Button>(ws::IncludeInactive::Yes) : nullptr;
    // The button has to be on exactly when the level is not complete, so equal values are the
    // broken case. A play button that is missing is not reported.
    if (button && button->IsEnabled() == complete)
        return std::string("word building: the play button is ") + (complete ? "on" : "off") +
               " at progress " + std::to_string(level->progress);
    // While every tile is off or hidden, the placed row may rightly hold a whole word, which
    // CheckBeginningOfWord would refuse. The row is judged only once a tile can be dragged again.
    if (!TilesDraggable(*city))
        return {};
    return CheckBeginningOfWord(*city, *level);
}

std::string SoakInvariants::CheckOpenSort() const {
    const BNF_Cork* cork = FindController<BNF_Cork>(engine.GetScene(), "BNF_CorkController");
    if (!cork || !cork->level || !cork->level->OS_droppedWords)
        return {};
    const BNF_Level& level = *cork->level;
    const std::size_t pinned = level.OS_droppedWords->size();
    // Checked in one direction only: a full board must show both buttons, but either may also show
    // earlier.
    if (pinned == level.OS_words->size() && (!Shown(cork->restartButton) || !Shown(cork->categoriesButton)))
        return "open sort: the board is full, yet the restart or categories button is hidden";
    if (Shown(cork->instructionsLabel) != (pinned == 0))
        return std::string("open sort: the instructions ") +
               (pinned == 0 ? "hide on an empty board" : "show") + " with " + std::to_string(pinned) +
               " words pinned";
    const bool dragging = static_cast<bool>(DragAndDropItem::draggedItem);
    // One index ties the lists together: items[i] is the tile of OS_words[i] and sourceCells[i]
    // its home. The loop ends with the shorter of words and items.
    for (std::size_t i = 0; i < level.OS_words->size() && i < cork->items.size(); ++i) {
        const std::string& word = (*level.OS_words)[i];
        const DragAndDropItem* tile = cork->items[i].Get();
        const DragAndDropCell* at = tile ? tile->GetCell() : nullptr;
        const int* recorded = level.OS_droppedWords->find(word);
        // A recorded word belongs on the board cell of that number, any other in its home cell.
        // For the word at index 2, record 5 asks for destinationCells[5], "board cell 6" in the
        // message, and no record for sourceCells[2]. A record out of range, including a negative
        // one that turns huge in the cast, gives null, so a tile that lies in any cell is
        // reported.
        const DragAndDropCell* expected =
            recorded ? (static_cast<std::size_t>(*recorded) < cork->destinationCells.size()
                            ? cork->destinationCells[static_cast<std::size_t>(*recorded)].Get()
                            : nullptr)
                     : (i < cork->sourceCells.size() ? cork->sourceCells[i].Get() : nullptr);
        if (at != expected)
            return "open sort: \"" + word + "\" lies in " + (at ? at->GetObject()->GetName() : "no cell") +
                   " but its record names " +
                   (recorded ? "board cell " + std::to_string(*recorded + 1) : std::string("its home cell"));
        // Between drags a word shows its tack exactly while it is pinned, in
        // the colour its board cell is tagged with.
        const ws::Object* tack = tile && !dragging ? tile->GetObject()->FindChild("Tack") : nullptr;
        const ws::Image* pin = tack ? tack->GetComponent<ws::Image>() : nullptr;
        // `pin` is null during a drag and for a missing tile, so this line also guards the use of
        // `tile` after it.
        if (!pin || !tile->GetObject()->IsActive())
            continue;
        if (pin->IsEnabled() != static_cast<bool>(recorded))
            return "open sort: \"" + word + "\" " +
                   (recorded ? "is pinned without its tack" : "shows a tack at home");
        if (recorded && at) {
            const std::string& tag = at->GetObject()->GetTag();
            // Four tags are matched by name, and every other tag, even an empty one, expects the
            // magenta tack.
            const ws::Sprite& expectedTack = tag == "GreenTack"    ? cork->greenTack
                                             : tag == "BlueTack"   ? cork->blueTack
                                             : tag == "OrangeTack" ? cork->orangeTack
                                             : tag == "RedTack"    ? cork->redTack
                                                                   : cork->magentaTack;
            if (pin->sprite != expectedTack)
                return "open sort: \"" + word + "\" on " + at->GetObject()->GetName() + " (" + tag +
                       ") shows the tack " + pin->sprite.name;
        }
    }
    return {};
}

// Called only at rest, because what it compares, such as hidden tiles, lids and the finished
// state, is settled only when the animations have ended.
std::string SoakInvariants::CheckClosedSort() const {
    const BNF_Jars* jars = FindController<BNF_Jars>(engine.GetScene(), "BNF_JarsController");
    if (!jars || !jars->level || !jars->level->CS_pickedWords)
        return {};
    const BNF_Level& level = *jars->level;
    const std::vector<std::string>& picked = *level.CS_pickedWords;
    const bool complete = picked.size() == level.CS_words->size();
    // The finished state shows exactly on a complete level.
    if (Shown(jars->restartButton) != complete || Shown(jars->yayPopover) != complete ||
        Shown(jars->wordsContainer) == complete || Shown(jars->instructionsLabel) == complete)
        return std::string("closed sort: the ") + (complete ? "complete" : "unfinished") +
               " level shows the wrong parts of its finished state";
    // A lid is closed when its object is active. Only as many lids are looked at as the level has
    // container labels; lids beyond that are ignored.
    for (std::size_t k = 0; k < jars->lids.size() && k < level.CS_containerLabels->size(); ++k)
        if (const ws::Object* lid = jars->lids[k].Get(); lid && lid->IsSelfActive() != complete)
            return "closed sort: lid " + std::to_string(k + 1) +
                   (complete ? " open on a complete level" : " closed");
    // The tile and home cell of a word are found by its position in the iteration order of
    // CS_words, so items and cells must be laid out in that same order.
    std::size_t i = 0;
    for (const auto& [word, value] : *level.CS_words) {
        if (i >= jars->items.size() || i >= jars->cells.size())
            break;
        const ws::Object* tile = jars->items[i].Get();
        const ws::Object* home = jars->cells[i].Get();
        ++i;
        const bool sorted = std::find(picked.begin(), picked.end(), word) != picked.end();
        const bool shown = tile && tile->IsActive();
        if (sorted && shown)
            return "closed sort: \"" + word + "\" is sorted, yet its tile shows";
        // On a complete level the container of the words is hidden and its tiles with it, so a
        // tile that does not show is an error only before that.
        if (!sorted && !complete && !shown)
            return "closed sort: \"" + word + "\" is not sorted, yet its tile is gone";
        if (shown && tile->GetParent() != home)
            return "closed sort: \"" + word + "\" is not in its home cell";
        const DragAndDropItem* item = tile ? tile->GetComponent<DragAndDropItem>() : nullptr;
        if (shown && (!item || !item->IsEnabled()))
            return "closed sort: \"" + word + "\" cannot be dragged";
    }
    // One jar tile per sorted word, as far as the jars have tiles.
    std::size_t shownJarTiles = 0;
    std::size_t capacity = 0;
    for (const std::vector<ws::Ref<ws::Object>>* tiles :
         {&jars->jar1Tiles, &jars->jar2Tiles, &jars->jar3Tiles, &jars->jar4Tiles, &jars->jar5Tiles}) {
        // One capacity, that of the jar with the most tiles, serves as the limit for every label
        // below.
        capacity = std::max(capacity, tiles->size());
        for (const ws::Ref<ws::Object>& ref : *tiles)
            if (const ws::Object* t = ref.Get(); t && t->IsSelfActive())
                ++shownJarTiles;
    }
    // Counts the sorted words per label. A word that fits several labels is counted for each of
    // them, as it is expected in each of those jars.
    std::map<std::string, std::size_t> perLabel;
    for (const std::string& word : picked)
        for (const std::string& label : *level.CS_containerLabels)
            if (JarFitRule::Fits(word, level.CS_words->at(word), label))
                ++perLabel[label];
    // With a capacity of 6, labels with 4 and 8 words expect 4 + 6 = 10 tiles. Only the total is
    // compared, not the tiles of each jar.
    std::size_t expected = 0;
    for (const auto& [label, count] : perLabel)
        expected += std::min(count, capacity);
    if (shownJarTiles != expected)
        return "closed sort: " + std::to_string(shownJarTiles) + " jar tiles show for " +
               std::to_string(picked.size()) + " sorted words";
    return {};
}

std::string SoakInvariants::CheckAtRest() const {
    const ws::Scene& scene = engine.GetScene();
    const bool fingersUp = !AnyPointerDown();
    // Set by any tile that is switched on or, failing that, by any button that can be pressed; if
    // it stays false the child has nothing left to do.
    bool offersSomething = false;
    for (const DragAndDropItem* item : ShownComponents<DragAndDropItem>(scene)) {
        const ws::Object* object = item->GetObject();
        // No animation that could carry a copy is running at this point, so one that still exists
        // was left behind.
        if (IsFlyingCopy(*item))
            return "a flying copy of \"" + WordOf(object) + "\" outlived its flight";
        const ws::Object* parent = object->GetParent();
        if (!parent || !parent->GetComponent<DragAndDropCell>())
            return "tile \"" + WordOf(object) + "\" (" + object->GetName() + ") lies in no cell";
        // The position is relative to the cell, so a seated tile is near (0, 0). Each axis is
        // tested separately: 0.03 off passes, 0.08 does not.
        const ws::Vec3 local = object->Transform().GetLocalPosition();
        if (std::abs(local.x) > SeatTolerance || std::abs(local.y) > SeatTolerance)
            return "tile \"" + WordOf(object) + "\" is stuck off its cell " + parent->GetName() + " at (" +
                   std::to_string(local.x) + ", " + std::to_string(local.y) + ")";
        // Such a tile has its picture and text switched off while it is dragged, so only the item
        // now being dragged may look like that.
        if (item->removeSourceItemOnPick && item != DragAndDropItem::draggedItem.Get()) {
            const ws::Image* own = object->GetComponent<ws::Image>();
            const ws::Text* label = object->GetComponentInChildren<ws::Text>(ws::IncludeInactive::Yes);
            if ((own && !own->IsEnabled()) || (label && !label->IsEnabled()))
                return "tile \"" + WordOf(object) + "\" stays lifted out of its cell after its drag";
        }
        // A tile that is switched off still had to be seated and visible above, but it neither
        // counts as something to do nor has to accept touches.
        if (!item->IsEnabled())
            continue;
        offersSomething = true;
        // Tested only with all pointers lifted, since a press or drag under way may have turned
        // touch off on the tiles for its duration.
        if (const ws::Image* own = object->GetComponent<ws::Image>(); fingersUp && own && !own->raycastTarget)
            return "tile \"" + WordOf(object) + "\" in " + parent->GetName() + " can no longer be touched";
    }
    if (!offersSomething)
        for (const ws::Button* button : ShownComponents<ws::Button>(scene))
            if (button->IsEnabled() && button->IsInteractable())
                offersSomething = true;
    if (!offersSomething)
        return "a dead end: no button and no tile to drag";

    // Stricter than the general dead end: on an unfinished word a button alone is not enough,
    // because the level can only go on by dragging a tile. A complete level is exempt, as it
    // offers the restart button.
    if (const LXC_City12* city = FindController<LXC_City12>(scene, "LXC_City12Controller")) {
        const LXC_Level* level = city->GetLevel();
        if (level && city->IsEnabled() && level->progress != 2) {
            if (!TilesDraggable(*city))
                return "word building: a dead end, every tile switched off on \"" + level->currentWord + "\"";
            if (std::string broken = CheckBeginningOfWord(*city, *level); !broken.empty())
                return broken;
        }
    }
    return {};
}

} // namespace soak
