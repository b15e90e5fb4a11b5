#include "Screens/AppScreens.h"
#include "Screens/JarWordsPopover.h"
#include "Screens/ScreenParts.h"
#include "Screens/Shapes.h"

#include "Scripts/ApplicationModel.h"
#include "Scripts/BNF_Data.h"
#include "Scripts/BNF_Jars.h"
#include "Scripts/ContentRules.h"
#include "Scripts/JarFitRule.h"
#include "Scripts/LevelNames.h"
#include "Scripts/OnTouchScript.h"

#include "Grabble/Scripts/DragAndDropCell.h"
#include "Grabble/Scripts/DragAndDropItem.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/core/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/FontMetrics.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>

using namespace ScreenParts;

namespace {

// The design of the closed sort by layout class, in design units (y up). The
// jar row is designed for five jars; the controller moves the jars of a
// level with fewer labels so that they stand centred. A jar is drawn at its
// design size and scaled as a whole.
struct JarsDesign {
    // Above zero: the panel shows only this many of the words still to
    // sort, each sorted word's place taken by the next one waiting.
    int wordsShown;
    // Every part is placed from this anchor: the middle of the screen, or
    // upright on a phone the top edge (words) and the bottom edge (jars).
    ws::Vec2 wordsAnchor;
    float instructionsY;
    ws::Vec2 instructionsSize;
    int instructionsFontSize;
    float panelTop;
    int columns;
    ws::Vec2 tileSize;
    ws::Vec2 tileGap;
    int tileFontSize;
    ws::Vec2 jarsAnchor;
    float jarY;
    float jarSpacing;
    float jarScale;
    ws::Vec2 bannerCentre;
    ws::Vec2 bannerSize;
    int bannerFontSize;
    ws::Vec2 restartCentre;
    float restartSize;
    ws::Vec2 popoverCardSize;
    int questionFontSize;
    int detailFontSize;
    float popoverButtonSize;
    float popoverButtonsX;
    // The words written on the jar tiles, before the jar's scale.
    int jarWordFontSize;
    // The jar tiles, before the jar's scale: the step from one to the next
    // and their height.
    float jarTileStep;
    float jarTileHeight;
    // Above zero: the tiles are thin strips, and only the word sorted last
    // is written, on a card this wide lying on top of them, at this font
    // (or smaller for a week of long words).
    float lastWordCardWidth;
    int lastWordFontSize;
};

// The parts of a jar, from its bottom edge, at its design size.
struct JarParts {
    static constexpr ws::Vec2 jarSize{340, 700};
    // Each jar tile reads the word it stands for where the jar is large
    // enough: eight of them (the fullest jar of the content) below the label.
    static constexpr float jarTileBottom = 44;
    static constexpr float jarTileWidth = 262;
    // The card of the word sorted last, where only that word is written.
    static constexpr float lastWordCardHeight = 130;
    static constexpr float widestLastWordCard = 480;
    static constexpr float jarLabelY = 506;
    static constexpr ws::Vec2 jarLabelSize{250, 112};
    static constexpr int jarLabelFontSize = 86;
    static constexpr float lidY = 646;
    static constexpr ws::Vec2 lidSize{310, 112};
    // Around the panel's grid of words.
    static constexpr ws::Vec2 panelPad{30, 15};
};

constexpr ws::Vec2 Middle{0.5f, 0.5f};

// clang-format off
constexpr PerClass<JarsDesign> Designs = {{
    // Landscape tablet: as it always was.
    {0, Middle, 538, {1900, 80}, 50, 505, 6, {300, 140}, {20, 18}, 64,
     Middle, -370, 390, 1,
     {-80, 262}, {1240, 400}, 84, {800, 262}, 190,
     {1200, 800}, 80, 52, 190, 210, 36, 50, 46, 0, 0},
    // Landscape phone: one line of instructions, two rows of five words at a
    // time above the jars, as large as a child reads their labels, on cards
    // that hold the widest word a week may have at that size. The jars show
    // their last word large on a card over thin tiles.
    {10, Middle, 463, {2640, 90}, 70, 412, 5, {480, 240}, {16, 12}, 94,
     Middle, -385, 360, 0.8f,
     {-120, 130}, {1600, 440}, 100, {1000, 130}, 210,
     {1600, 1100}, 90, 70, 210, 260, 36, 30, 26, 420, 100},
    // Portrait tablet: four columns of words, the jars below them.
    {0, Middle, 760, {1460, 130}, 46, 680, 4, {330, 140}, {20, 18}, 64,
     Middle, -720, 300, 0.8f,
     {0, 279}, {1240, 400}, 84, {0, -280}, 170,
     {1200, 800}, 80, 52, 190, 210, 41, 50, 46, 0, 0},
    // Portrait phone: three columns of large words hanging from the top, the jars on the bottom edge.
    {0, {0.5f, 1}, -390, {1480, 220}, 70, -525, 3, {470, 240}, {20, 18}, 96,
     {0.5f, 0}, 334, 300, 0.84f,
     {0, 200}, {1400, 450}, 104, {0, -250}, 220,
     {1440, 1100}, 84, 70, 220, 260, 36, 30, 26, 320, 100},
}};
// clang-format on

const Design<JarsDesign> Shapes(Designs);

// The fullest jar any week may have stays below its label, in every class.
constexpr bool FullJarsClearTheirLabels() {
    for (const JarsDesign& d : Designs) {
        const float lastCard = d.lastWordCardWidth > 0 ? JarParts::lastWordCardHeight : d.jarTileHeight;
        const float top = JarParts::jarTileBottom +
                          static_cast<float>(ContentRules::MostWordsInOneJar - 1) * d.jarTileStep + lastCard;
        if (top > JarParts::jarLabelY - JarParts::jarLabelSize.y / 2)
            return false;
    }
    return true;
}
static_assert(FullJarsClearTheirLabels(), "the jar tiles of a full jar reach its label");

// What the closed-sort content asks of the design: home cells for the
// longest word list, the most jars of a week, and jar tiles for the
// fullest jar.
struct ContentNeeds {
    std::size_t words = 0;
    std::size_t jars = 0;
    std::size_t wordsInOneJar = 0;
};

ContentNeeds ReadContentNeeds(const BNF_Level* level) {
    ContentNeeds needs;
    const auto consider = [&needs](const std::vector<std::string>* labels,
                                   const OrderedMap<std::string, std::string>& words) {
        needs.words = std::max(needs.words, words.size());
        if (!labels)
            return;
        needs.jars = std::max(needs.jars, labels->size());
        for (const std::string& label : *labels) {
            std::size_t fitting = 0;
            for (const auto& [word, value] : words)
                fitting += JarFitRule::Fits(word, value, label) ? 1 : 0;
            needs.wordsInOneJar = std::max(needs.wordsInOneJar, fitting);
        }
    };
    for (std::size_t row = 0; row < BNF_Data::CS_LevelWords.size(); ++row)
        consider(row < BNF_Data::CS_ContainerLabels.size() ? &BNF_Data::CS_ContainerLabels[row] : nullptr,
                 BNF_Data::CS_LevelWords[row]);
    // A teacher's week is checked to fit the screen, and counts as well.
    if (level && level->CS_words)
        consider(level->CS_containerLabels, *level->CS_words);
    return needs;
}

// The level this screen plays: the current sorting level, or, when the
// screen is opened without a closed sort chosen, the first closed sort.
BNF_Level* ClosedSortToPlay() {
    ApplicationModel::SetLevels();
    BNF_Level* current = ApplicationModel::BNF_CurrentLevel;
    if (current && current->CS_words && current->CS_containerLabels)
        return current;
    for (BNF_Level& level : *ApplicationModel::BNF_Levels)
        if (level.CS_words && level.CS_containerLabels) {
            ws::Log::Debug("closed sort: no closed sort was chosen; week " +
                           std::to_string(level.weekNumber) + " opens");
            ApplicationModel::BNF_CurrentLevel = &level;
            return &level;
        }
    return nullptr;
}

// A font for the week's words: `fontSize`, or smaller for a week whose
// longest word would not fit a card of `width`, so that all its words are
// written alike.
int WordFontSizeFor(int fontSize, float width) {
    const BNF_Level* level = ApplicationModel::BNF_CurrentLevel;
    if (!level || !level->CS_words)
        return fontSize;
    return FontSizeToFit(BodyFont, fontSize, width - 24, level->CS_words->Keys());
}

std::size_t RowsOf(std::size_t count, int columns) {
    return std::max<std::size_t>(1, (count + static_cast<std::size_t>(columns) - 1) /
                                        static_cast<std::size_t>(columns));
}

ws::Vec2 GridSize(const JarsDesign& d, std::size_t rows) {
    const float columns = static_cast<float>(d.columns);
    return ws::Vec2{columns * d.tileSize.x + (columns - 1) * d.tileGap.x,
                    static_cast<float>(rows) * d.tileSize.y + static_cast<float>(rows - 1) * d.tileGap.y};
}

// The places the panel shows: a place for each word, or as many as the
// class shows at a time.
std::size_t PlacesShown(const JarsDesign& d, std::size_t wordCount) {
    return d.wordsShown > 0 ? std::min(wordCount, static_cast<std::size_t>(d.wordsShown)) : wordCount;
}

// The middle of place `i` in the panel, its rows centred in it.
ws::Vec2 PlaceCentre(const JarsDesign& d, std::size_t i, std::size_t wordCount) {
    const std::size_t columns = static_cast<std::size_t>(d.columns);
    const std::size_t rows = RowsOf(PlacesShown(d, wordCount), d.columns);
    const ws::Vec2 block = GridSize(d, rows);
    const std::size_t column = i % columns;
    const std::size_t row = std::min(i / columns, rows);
    return {-block.x / 2 + d.tileSize.x / 2 + static_cast<float>(column) * (d.tileSize.x + d.tileGap.x),
            block.y / 2 - d.tileSize.y / 2 - static_cast<float>(row) * (d.tileSize.y + d.tileGap.y)};
}

// Where the class shows only some of the words still to sort (wordsShown),
// each place of the panel holds one of them, in the words' order; a sorted
// word's place goes to the next word waiting, and the place stays empty
// once none waits. Nothing changes while a word is dragged, so a refused
// word glides back to the place it came from. Where the class shows every
// word, every cell stands in its own place.
//
// The places change only when a word is sorted (which the controller tells)
// or the layout changes; they are given out at the first frame after that
// with no word dragged.
class WaitingWords final : public ws::Component, public ws::LayoutReceiver {
public:
    std::vector<ws::Ref<ws::Object>> cells;
    std::size_t wordCount = 0;

    Pass LayoutPass() const override { return Pass::Content; }
    // The class's places differ: the words take them again from the first.
    void OnLayoutChanged() override {
        placeOf.assign(cells.size(), -1);
        changed = true;
        Update();
    }
    // A word was sorted: it leaves its cell later in the same drop.
    void OnWordSorted() { changed = true; }

protected:
    // Before the screen is first drawn, after the controller has hidden the
    // sorted words.
    void Start() override { OnLayoutChanged(); }
    void Update() override {
        if (!changed)
            return;
        const ws::EventSystem* events = ws::EventSystem::Current();
        if (events && events->IsDragging())
            return;
        changed = false;
        const JarsDesign& d = Shapes.Now();
        placeOf.resize(cells.size(), -1);
        hidden.resize(cells.size(), false);
        if (d.wordsShown <= 0) {
            // Every cell in its own place (its frame puts it there).
            for (std::size_t i = 0; i < cells.size(); ++i)
                if (ws::Object* cell = cells[i].Get(); cell && hidden[i]) {
                    cell->SetActive(true);
                    ApplyFrame(*cell, Frame{Middle, PlaceCentre(d, i, wordCount), d.tileSize});
                    hidden[i] = false;
                }
            return;
        }
        const std::size_t places = PlacesShown(d, wordCount);
        std::vector<bool> taken(places, false);
        const bool waiting = AnyWaiting();
        for (std::size_t i = 0; i < cells.size(); ++i) {
            ws::Object* cell = cells[i].Get();
            if (!cell || placeOf[i] < 0)
                continue;
            // A place whose word was sorted goes to the next word waiting.
            if (static_cast<std::size_t>(placeOf[i]) >= places || (!HoldsWord(*cell) && waiting)) {
                placeOf[i] = -1;
                Hide(i, *cell);
            } else {
                taken[static_cast<std::size_t>(placeOf[i])] = true;
            }
        }
        std::size_t next = 0;
        for (std::size_t i = 0; i < cells.size(); ++i) {
            ws::Object* cell = cells[i].Get();
            if (!cell || placeOf[i] >= 0 || !HoldsWord(*cell))
                continue;
            while (next < places && taken[next])
                ++next;
            if (next >= places) {
                Hide(i, *cell);
                continue;
            }
            placeOf[i] = static_cast<int>(next);
            taken[next] = true;
            ApplyFrame(*cell, Frame{Middle, PlaceCentre(d, next, wordCount), d.tileSize});
            if (!cell->IsSelfActive())
                cell->SetActive(true);
            hidden[i] = false;
        }
    }

private:
    static bool HoldsWord(const ws::Object& cell) {
        const auto* item = cell.GetComponentInChildren<DragAndDropItem>(ws::IncludeInactive::Yes);
        return item && item->GetObject()->IsSelfActive();
    }
    bool AnyWaiting() const {
        for (std::size_t j = 0; j < cells.size(); ++j)
            if (const ws::Object* cell = cells[j].Get(); cell && placeOf[j] < 0 && HoldsWord(*cell))
                return true;
        return false;
    }
    void Hide(std::size_t i, ws::Object& cell) {
        if (cell.IsSelfActive()) {
            cell.SetActive(false);
            hidden[i] = true;
        }
    }

    std::vector<int> placeOf;
    // Cells this component hid, shown again where every word has its place.
    std::vector<bool> hidden;
    // The places are to be given out again.
    bool changed = false;
};

// Lays out the tiles of a jar that the controller shows, one for each word
// the jar holds, with the words written on them. Where the class writes
// only the word sorted last (lastWordCardWidth), the tiles are thin strips
// and that word lies on a card on top of them. It acts when the controller
// has written the jars and when the layout changes.
class JarFill final : public ws::Component, public ws::LayoutReceiver {
public:
    std::vector<ws::Ref<ws::Object>> tiles;
    std::vector<ws::Ref<ws::Object>> words;
    ws::Ref<ws::Object> card;

    Pass LayoutPass() const override { return Pass::Content; }
    void OnLayoutChanged() override {
        shownTiles = -1;
        LayOut();
    }
    // The controller has written every jar's tiles and words.
    void OnJarsWritten() {
        if (IsActiveAndEnabled())
            LayOut();
    }

protected:
    void Start() override { OnLayoutChanged(); }

private:
    void LayOut() {
        int filled = 0;
        for (const ws::Ref<ws::Object>& tile : tiles)
            if (const ws::Object* t = tile.Get(); t && t->IsSelfActive())
                ++filled;
        const JarsDesign& d = Shapes.Now();
        const bool onlyLast = d.lastWordCardWidth > 0;
        if (filled == shownTiles) {
            // The controller shows the words of every jar it writes; the
            // class may write only the last.
            for (std::size_t t = 0; t < words.size(); ++t)
                if (ws::Object* word = words[t].Get(); word && onlyLast && word->IsSelfActive())
                    word->SetActive(false);
            return;
        }
        shownTiles = filled;
        for (std::size_t t = 0; t < tiles.size(); ++t) {
            const float bottom = JarParts::jarTileBottom + static_cast<float>(t) * d.jarTileStep;
            const ws::Vec2 size{JarParts::jarTileWidth, d.jarTileHeight};
            if (ws::Object* tile = tiles[t].Get())
                ApplyFrame(*tile, Frame{{0.5f, 0}, {0, bottom + size.y / 2}, size, Middle});
            ws::Object* word = t < words.size() ? words[t].Get() : nullptr;
            if (!word)
                continue;
            ApplyFrame(*word, Frame{{0.5f, 0}, {0, bottom + size.y / 2 + 2}, size, Middle});
            // The controller writes every word; the tiles show them where
            // the class writes more than the last.
            word->SetActive(!onlyLast && static_cast<int>(t) < filled);
        }
        ws::Object* lastCard = card.Get();
        if (!lastCard)
            return;
        const ws::Object* last = filled > 0 && static_cast<std::size_t>(filled) <= words.size()
                                     ? words[static_cast<std::size_t>(filled - 1)].Get()
                                     : nullptr;
        const ws::Text* lastText = last ? last->GetComponent<ws::Text>() : nullptr;
        lastCard->SetActive(onlyLast && lastText);
        if (!onlyLast || !lastText)
            return;
        const float bottom = JarParts::jarTileBottom + static_cast<float>(filled - 1) * d.jarTileStep;
        const float width = LastWordCardWidth(d);
        ApplyFrame(*lastCard, Frame{{0.5f, 0},
                                    {0, bottom + JarParts::lastWordCardHeight / 2},
                                    {width, JarParts::lastWordCardHeight},
                                    Middle});
        if (ws::Text* text = lastCard->GetComponentInChildren<ws::Text>()) {
            text->text = lastText->text;
            // Wider margins than the waiting cards: the card is narrower
            // and its words sit close to the glass of the next jar.
            text->fontSize = WordFontSizeFor(d.lastWordFontSize, width - 24);
        }
    }

    // The design's card is as wide as five jars leave room for; the jars of
    // a week with fewer labels stand further apart (BNF_Jars::JarMoveFor),
    // and their cards take part of the room between them.
    static float LastWordCardWidth(const JarsDesign& d) {
        const BNF_Level* level = ApplicationModel::BNF_CurrentLevel;
        const std::size_t labels =
            level && level->CS_containerLabels ? level->CS_containerLabels->size() : JarColours.size();
        const float apart = (BNF_Jars::JarMoveFor(labels, 1) - BNF_Jars::JarMoveFor(labels, 0)) *
                            d.jarSpacing / Designs[0].jarSpacing / d.jarScale;
        return std::min(d.lastWordCardWidth + apart, JarParts::widestLastWordCard);
    }

    // The tiles shown when they were last laid out (-1: lay them out again).
    int shownTiles = -1;
};

WaitingWords* BuildWords(ws::Object* canvas, BNF_Jars& controller, std::size_t cellCount,
                         std::size_t wordCount) {
    // The panel holds as many rows as the most words of a week need (or the
    // class shows at a time); the rows the level's words take stand centred
    // in it, and the cells beyond its words are hidden by the controller.
    ws::Object* container = MakeBox("WordsContainer", canvas, Middle, {}, {});
    Shapes.Place(container, [=](const JarsDesign& d) {
        const ws::Vec2 size =
            GridSize(d, RowsOf(PlacesShown(d, cellCount), d.columns)) + JarParts::panelPad * 2;
        return Frame{d.wordsAnchor, {0, d.panelTop}, size, {0.5f, 1}};
    });
    AddImage(container, "Jars/WordsPanel")->raycastTarget = false;
    controller.wordsContainer = container;
    // A touched word speaks, and the drag from that touch goes on.
    auto* touch = container->AddComponent<OnTouchScript>();

    for (std::size_t i = 0; i < cellCount; ++i) {
        const std::string number = std::to_string(i + 1);
        ws::Object* cellObject = MakeBox("HomeCell" + number, container, Middle, {}, {});
        Shapes.Place(cellObject, [=](const JarsDesign& d) {
            return Frame{Middle, PlaceCentre(d, i, wordCount), d.tileSize};
        });
        ws::Image* slot = AddImage(cellObject, "Jars/WordSlot");
        slot->raycastTarget = false;
        auto* cell = cellObject->AddComponent<DragAndDropCell>();
        // A home cell gives its word away and takes nothing back: a word
        // dropped on another word stays where it was.
        cell->cellType = DragAndDropCell::CellType::DragOnly;
        cell->empty = ws::Color{1, 1, 1, 1};
        cell->full = ws::Color{1, 1, 1, 0};
        controller.cells.emplace_back(cellObject);

        ws::Object* tile = MakeStretched("WordTile" + number, cellObject);
        AddImage(tile, "Jars/WordTile");
        ws::Object* labelObject = MakeStretched("Word", tile);
        labelObject->Transform().anchoredPosition = {0, 6};
        AddLabel(labelObject, "", 64, Navy, ws::TextAnchor::MiddleCenter, BodyFont);
        Shapes.Font(labelObject,
                    [](const JarsDesign& d) { return WordFontSizeFor(d.tileFontSize, d.tileSize.x); });
        auto* item = tile->AddComponent<DragAndDropItem>();
        // Lifted out while it is dragged: only its drag icon shows.
        item->removeSourceItemOnPick = true;
        touch->SpeakOnTouchOf(*item);
        controller.items.emplace_back(tile);
    }
    auto* waiting = container->AddComponent<WaitingWords>();
    waiting->cells = controller.cells;
    waiting->wordCount = wordCount;
    return waiting;
}

JarFill* BuildJar(ws::Object* canvas, BNF_Jars& controller, std::size_t k, std::size_t tileCount) {
    using L = JarParts;
    const std::string number = std::to_string(k + 1);
    const std::string colour = JarColours[k % JarColours.size()];
    ws::Object* jar = MakeBox("Jar" + number, canvas, Middle, {}, L::jarSize);
    Shapes.Shape(jar, [k](ws::Object& o, const JarsDesign& d) {
        const float x = (static_cast<float>(k) - 2) * d.jarSpacing;
        ApplyFrame(o, Frame{d.jarsAnchor, {x, d.jarY}, L::jarSize, Middle});
        o.Transform().localScale = {d.jarScale, d.jarScale, 1};
    });
    controller.jars.emplace_back(jar);

    ws::Object* back = MakeStretched("JarBack", jar);
    AddImage(back, "Jars/JarBack")->raycastTarget = false;

    // The jar fills from the bottom up, one tile for each word it holds (its
    // JarFill places them).
    std::vector<ws::Ref<ws::Object>> tiles;
    for (std::size_t t = 0; t < tileCount; ++t) {
        ws::Object* tile = MakeBox("Jar" + number + "Tile" + std::to_string(t + 1), jar, {0.5f, 0}, {}, {});
        const char* shade = t % 2 == 0 ? "" : "_Light";
        AddImage(tile, "Jars/JarTile_" + colour + shade)->raycastTarget = false;
        tile->SetActive(false);
        tiles.emplace_back(tile);
    }
    *(k == 0   ? &controller.jar1Tiles
      : k == 1 ? &controller.jar2Tiles
      : k == 2 ? &controller.jar3Tiles
      : k == 3 ? &controller.jar4Tiles
               : &controller.jar5Tiles) = tiles;

    ws::Object* front = MakeStretched("JarFront", jar);
    AddImage(front, "Jars/JarFront")->raycastTarget = false;

    // The drop cell covers the jar and holds the jar's label, so the jar
    // and its cell read the same text. It keeps nothing: a word dropped in
    // is counted and its tile goes, so no word can leave a jar again.
    ws::Object* cellObject = MakeStretched("JarCell", jar);
    ws::Image* target = AddImage(cellObject, {});
    target->color = ws::Color{1, 1, 1, 0};
    auto* cell = cellObject->AddComponent<DragAndDropCell>();
    cell->cellType = DragAndDropCell::CellType::DropOnly;
    cell->removeDroppedItems = true;
    cell->empty = target->color;
    cell->full = target->color;
    ws::Object* card = MakeBox("JarLabelCard", cellObject, {0.5f, 0}, {0, L::jarLabelY}, L::jarLabelSize);
    card->Transform().pivot = {0.5f, 0.5f};
    AddImage(card, "Jars/JarLabel_" + colour)->raycastTarget = false;
    ws::Object* labelObject = MakeStretched("JarLabel", card);
    labelObject->Transform().anchoredPosition = {0, 6};
    AddLabel(labelObject, "", L::jarLabelFontSize, Navy, ws::TextAnchor::MiddleCenter, BodyFont);

    // The word each jar tile stands for, written on it. The words come after
    // the drop cell, so the jar's label (its first text) stays the label
    // card's; they are drawn over the glass, on their tiles.
    ws::Object* words = MakeStretched("JarWords", jar);
    std::vector<ws::Ref<ws::Object>> wordObjects;
    for (std::size_t t = 0; t < tileCount; ++t) {
        ws::Object* word = MakeBox("Jar" + number + "Word" + std::to_string(t + 1), words, {0.5f, 0}, {}, {});
        AddLabel(word, "", Designs[0].jarWordFontSize, Navy);
        Shapes.Font(word, [](const JarsDesign& d) { return d.jarWordFontSize; });
        word->SetActive(false);
        wordObjects.emplace_back(word);
    }
    ws::Object* lastWord = MakeBox("Jar" + number + "LastWord", words, {0.5f, 0}, {}, {});
    AddImage(lastWord, "Jars/JarWordCard_" + colour)->raycastTarget = false;
    ws::Object* lastWordText = MakeStretched("Word", lastWord);
    lastWordText->Transform().anchoredPosition = {0, 6};
    AddLabel(lastWordText, "", Designs[1].lastWordFontSize, Navy, ws::TextAnchor::MiddleCenter, BodyFont);
    lastWord->SetActive(false);
    auto* fill = jar->AddComponent<JarFill>();
    fill->tiles = tiles;
    fill->words = wordObjects;
    fill->card = lastWord;
    controller.jarWords.push_back(std::move(wordObjects));

    // Part of the jar, so a hidden jar hides its lid.
    ws::Object* lid = MakeBox("Lid" + number, jar, {0.5f, 0}, {0, L::lidY}, L::lidSize);
    lid->Transform().pivot = {0.5f, 0.5f};
    AddImage(lid, "Jars/Lid_" + colour)->raycastTarget = false;
    lid->SetActive(false);
    controller.lids.emplace_back(lid);
    return fill;
}

void BuildFinish(ws::Object* canvas, BNF_Jars& controller, const ws::Ref<BNF_Jars>& jars) {
    ws::Object* banner = MakeBox("YayPopover", canvas, Middle, {}, {});
    Shapes.Place(banner, [](const JarsDesign& d) { return Frame{Middle, d.bannerCentre, d.bannerSize}; });
    AddImage(banner, "Jars/Banner")->raycastTarget = false;
    ws::Object* text = MakeBox("YayText", banner, Middle, {}, {});
    Shapes.Place(text, [](const JarsDesign& d) {
        return Frame{Middle, {0, 4}, {d.bannerSize.x - 240, d.bannerSize.y * 0.375f}};
    });
    MakeOutlinedLabel("YayLabel", text, "Every word is sorted!", 84, White, ws::Color::Rgb255(150, 40, 60),
                      5);
    Shapes.Font(text, [](const JarsDesign& d) { return d.bannerFontSize; });
    controller.yayPopover = banner;

    ws::Button* restart =
        MakePictureButton("RestartButton", canvas, Middle, {}, {}, "Jars/RestartButton",
                          "Jars/RestartButton_Pressed", CallOn(jars, &BNF_Jars::DisplayRestartPopover));
    Shapes.Place(restart->GetObject(), [](const JarsDesign& d) {
        return Frame{Middle, d.restartCentre, {d.restartSize, d.restartSize}};
    });
    controller.restartButton = restart->GetObject();
}

void BuildRestartPopover(ws::Object* canvas, BNF_Jars& controller, const ws::Ref<BNF_Jars>& jars) {
    ws::Object* card = nullptr;
    controller.restartPopover = MakePopover("RestartPopover", canvas, "Home/InfoPopover", {0, -30},
                                            Designs[0].popoverCardSize, &card);
    Shapes.Place(card, [](const JarsDesign& d) { return Frame{Middle, {0, -30}, d.popoverCardSize}; });
    // The card's corners carry confetti: the text keeps to its wide middle band.
    ws::Object* question = MakeBox("RestartQuestion", card, {0.5f, 1}, {}, {});
    Shapes.Place(question, [](const JarsDesign& d) {
        return Frame{{0.5f, 1}, {0, -185}, {d.popoverCardSize.x - 200, 1.5f * d.questionFontSize}};
    });
    AddLabel(question, "Sort these words again?", 80, Purple);
    Shapes.Font(question, [](const JarsDesign& d) { return d.questionFontSize; });
    ws::Object* detail = MakeBox("RestartDetail", card, {0.5f, 1}, {}, {});
    Shapes.Place(detail, [](const JarsDesign& d) {
        return Frame{{0.5f, 1},
                     {0, -185 - 1.6f * d.questionFontSize},
                     {d.popoverCardSize.x - 200, 1.9f * d.detailFontSize}};
    });
    AddLabel(detail, "The jars will be empty again.", 52, Navy, ws::TextAnchor::MiddleCenter, BodyFont);
    Shapes.Font(detail, [](const JarsDesign& d) { return d.detailFontSize; });

    AddConfirmAndCancel(card, "Restart", "Jars", Designs[0].popoverButtonsX, 150,
                        Designs[0].popoverButtonSize, CallOn(jars, &BNF_Jars::RestartGame),
                        CallOn(jars, &BNF_Jars::DismissRestartScreen));
    Shapes.ConfirmAndCancel(card, "Restart", [](const JarsDesign& d) {
        return ConfirmAndCancelPlace{d.popoverButtonsX, 150, d.popoverButtonSize};
    });
}

} // namespace

void BuildJarsScreen(ws::Scene&) {
    EnsureAppServices();
    const BNF_Level* level = ClosedSortToPlay();
    const ContentNeeds needs = ReadContentNeeds(level);
    const std::size_t wordCount = level && level->CS_words ? level->CS_words->size() : needs.words;

    ws::Object* canvas = MakeCanvas("JarsScreen");
    // The controller's object comes last, so it finds the whole design
    // made when it sets the screen up.
    ws::Object* controllerObject = ws::Object::Create("BNF_JarsController");
    auto* controller = controllerObject->AddComponent<BNF_Jars>();
    const ws::Ref<BNF_Jars> jars(controller);

    AddCoverBackground(canvas, "Jars/Background", {2732, 1536});
    ws::Object* bar = BuildNavigationBar(canvas, "Binnify!", CallOn(jars, &BNF_Jars::DidTapHelpButton));
    if (ws::Object* face = bar->FindChild("TitleBox"))
        if (ws::Object* holder = face->FindChild("TitleHolder"))
            if (ws::Object* titleFace = holder->FindChild("Title"))
                controller->title = titleFace->GetComponent<ws::Text>();

    ws::Object* instructions = MakeBox("InstructionsLabel", canvas, Middle, {}, {});
    Shapes.Place(instructions, [](const JarsDesign& d) {
        return Frame{d.wordsAnchor, {0, d.instructionsY}, d.instructionsSize, Middle};
    });
    const bool consonants = level && CountsConsonants(*level);
    AddLabel(instructions,
             consonants ? "Count the consonants between two vowels, and drag the word into that jar."
                        : "Touch a word to hear it, and drag it into the jar with the same spelling.",
             50, Navy);
    // Wrapped within its box where one line is too long for the screen.
    instructions->GetComponent<ws::Text>()->horizontalOverflow = ws::HorizontalWrapMode::Wrap;
    Shapes.Font(instructions, [](const JarsDesign& d) { return d.instructionsFontSize; });
    controller->instructionsLabel = instructions;
    // The jars' moves for a level with fewer labels follow the design's spacing.
    Shapes.Shape(controllerObject, [](ws::Object& o, const JarsDesign& d) {
        if (auto* sorter = o.GetComponent<BNF_Jars>())
            sorter->jarMoveScale = d.jarSpacing / Designs[0].jarSpacing;
    });

    // The words are drawn after the jars: a refused word glides back over them.
    std::vector<ws::Ref<JarFill>> fills;
    for (std::size_t k = 0; k < needs.jars; ++k)
        fills.emplace_back(BuildJar(canvas, *controller, k, needs.wordsInOneJar));
    const ws::Ref<WaitingWords> waiting(BuildWords(canvas, *controller, needs.words, wordCount));
    controller->jarsWritten = [fills, waiting] {
        for (const ws::Ref<JarFill>& fill : fills)
            if (JarFill* jar = fill.Get())
                jar->OnJarsWritten();
        if (WaitingWords* words = waiting.Get())
            words->OnWordSorted();
    };
    BuildFinish(canvas, *controller, jars);
    BuildRestartPopover(canvas, *controller, jars);
    BuildJarWordsPopover(canvas, *controller);

    controllerObject->SetParent(canvas, ws::KeepWorldPosition::No);
}
