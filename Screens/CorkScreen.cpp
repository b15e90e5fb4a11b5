#include "Screens/AppScreens.h"
#include "Screens/ScreenParts.h"
#include "Screens/Shapes.h"

#include "Scripts/ApplicationModel.h"
#include "Scripts/BNF_Cork.h"
#include "Scripts/BNF_Level.h"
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
#include <functional>
#include <string>

using namespace ScreenParts;

namespace {

// The open sort's design by layout class, in design units from the screen's
// centre. Sideways the home tray stands left of the cork board; upright the
// board is on top and the tray below it.
struct Grid {
    ws::Vec2 centre;
    int columns;
    int rows;
    ws::Vec2 cell;
    ws::Vec2 gap;
    // Around the cells, to the picture's edge.
    ws::Vec2 pad;
};

struct CorkDesign {
    // Above zero: the tray shows only the first this many words still at
    // home, in their order, each next one taking the place of a word pinned.
    int homeQueue;
    Grid tray;
    // Fewer rows than the twenty-one cells fill: the board shows that many
    // rows at a time and scrolls by its up and down buttons.
    Grid board;
    const char* boardPicture;
    float scrollButtonSize;
    float scrollButtonGap;
    int tileFontSize;
    // The band of the instructions while the board is empty and of the two
    // buttons once it is full; the second button stands `buttonsApart` from
    // the first.
    ws::Vec2 bandCentre;
    ws::Vec2 instructionsSize;
    int instructionsFontSize;
    float buttonSize;
    ws::Vec2 buttonsApart;
    // The popovers' cards, a little below the middle.
    ws::Vec2 categoriesCard;
    int promptFontSize;
    ws::Vec2 choiceSize;
    int captionFontSize;
    float nextButtonSize;
    ws::Vec2 goodJobCard;
    float closeButtonSize;
    ws::Vec2 restartCard;
    int questionFontSize;
    float restartButtonSize;
    float restartButtonsX;
};

struct Layout {
    static constexpr ws::Vec2 tackSize{50, 50};
    static constexpr int boardCells = 21;
};

// clang-format off
constexpr PerClass<CorkDesign> Designs = {{
    // Landscape tablet: as it always was.
    {0, {{-624, -81}, 2, 8, {340, 140}, {16, 14}, {22, 36}},
     {{390, -8}, 3, 7, {340, 140}, {40, 14}, {54, 40}}, "Cork/Board", 150, 40, 40,
     {390, -670}, {1200, 150}, 64, 150, {240, 0},
     {1560, 880}, 76, {300, 420}, 54, 170, {1200, 980}, 170, {1240, 640}, 62, 180, 170},
    // Landscape phone: three words at a time in a column of large cards
    // beside the board, the band below them; the board shows four of its
    // seven rows, its scroll buttons at its right.
    {3, {{-1020, 46}, 1, 3, {550, 240}, {12, 12}, {24, 24}},
     {{204, -70}, 3, 4, {550, 240}, {16, 8}, {24, 20}}, "Cork/Board", 210, 40, 94,
     {-1020, -559}, {600, 360}, 72, 210, {240, 0},
     {2000, 1140}, 90, {330, 460}, 72, 220, {1400, 1140}, 220, {1600, 900}, 80, 220, 260},
    // Portrait tablet: the board on top, the tray of four columns below the band.
    {0, {{0, -712}, 4, 4, {370, 140}, {10, 10}, {12, 16}},
     {{0, 303}, 3, 7, {370, 140}, {40, 6}, {54, 25}}, "Cork/Board", 150, 40, 44,
     {0, -315}, {1400, 110}, 56, 150, {240, 0},
     {1480, 1000}, 76, {300, 420}, 54, 170, {1200, 980}, 170, {1240, 640}, 62, 180, 170},
    // Portrait phone: the whole board on top in cells a finger drags; below
    // it four words at a time in large cards, and beside them the band, its
    // two buttons one above the other.
    {4, {{-250, -1014}, 2, 2, {500, 240}, {12, 12}, {12, 24}},
     {{0, 208}, 3, 7, {500, 240}, {6, 6}, {12, 24}}, "Cork/PhoneBoard", 210, 40, 94,
     {524, -1014}, {480, 500}, 72, 210, {0, -250},
     {1480, 1100}, 84, {330, 460}, 72, 220, {1400, 1140}, 220, {1440, 800}, 72, 220, 260},
}};
// clang-format on

const Design<CorkDesign> Shapes(Designs);
constexpr ws::Vec2 Middle{0.5f, 0.5f};

ws::Vec2 GridSize(const Grid& g) {
    return {static_cast<float>(g.columns) * g.cell.x + static_cast<float>(g.columns - 1) * g.gap.x +
                2 * g.pad.x,
            static_cast<float>(g.rows) * g.cell.y + static_cast<float>(g.rows - 1) * g.gap.y + 2 * g.pad.y};
}

// Centre of cell `index` of a grid, relative to the grid's centre, in reading order.
ws::Vec2 GridPosition(const Grid& g, int index) {
    const int column = index % g.columns;
    const int row = index / g.columns;
    const float stepX = g.cell.x + g.gap.x;
    const float stepY = g.cell.y + g.gap.y;
    return {(static_cast<float>(column) - static_cast<float>(g.columns - 1) / 2) * stepX,
            (static_cast<float>(g.rows - 1) / 2 - static_cast<float>(row)) * stepY};
}

// The tags of the board cells, one of five tack colours each, repeating
// along the rows so that neighbouring cells differ.
constexpr std::array<const char*, 5> TackTags = {"RedTack", "BlueTack", "GreenTack", "OrangeTack",
                                                 "MagentaTack"};

struct Category {
    const char* caption;
    const char* picture;
};
constexpr std::array<Category, 4> Categories = {{
    {"Sounds", "Cork/CategorySounds"},
    {"Letters", "Cork/CategoryLetters"},
    {"Meaning", "Cork/CategoryMeaning"},
    {"Length", "Cork/CategoryLength"},
}};

const ws::Color Ink = ws::Color::Rgb255(40, 44, 84);

DragAndDropCell* MakeCell(const std::string& name, ws::Object* parent, const ws::Sprite& slot,
                          DragAndDropCell::CellType type, DragAndDropCell::CellLocation location) {
    ws::Object* object = MakeBox(name, parent, Middle, {}, {});
    AddImage(object, slot);
    auto* cell = object->AddComponent<DragAndDropCell>();
    cell->cellType = type;
    cell->cellLocation = location;
    // The slot shows while the cell is empty and hides behind its word.
    cell->empty = ws::Color{1, 1, 1, 1};
    cell->full = ws::Color{1, 1, 1, 0};
    return cell;
}

// The board's cells in rows of the class's columns. Where the class's board
// has fewer rows than the cells fill, it is a window of that many rows: the
// cells of the other rows are hidden with their words, and the up and down
// buttons beside the board scroll it by all its rows but one, so that one
// row stays in sight to tell where the board has moved. The window keeps
// its place through every change of shape, and nothing scrolls while a
// word is dragged.
class BoardScroll final : public ws::Component, public ws::LayoutReceiver {
public:
    std::vector<ws::Ref<DragAndDropCell>> cells;
    ws::Ref<ws::Object> upButton;
    ws::Ref<ws::Object> downButton;

    // -1 up, 1 down.
    void Scroll(int direction) {
        const ws::EventSystem* events = ws::EventSystem::Current();
        if (events && events->IsDragging())
            return;
        const Grid& g = Shapes.Now().board;
        firstRow = std::clamp(ShownFirstRow(g) + direction * std::max(g.rows - 1, 1), 0, LastFirstRow(g));
        Apply();
    }
    int FirstShownRow() const { return ShownFirstRow(Shapes.Now().board); }

    Pass LayoutPass() const override { return Pass::Frames; }
    void OnLayoutChanged() override { Apply(); }

protected:
    // The screen's controller, on its root, has put the pinned words back
    // by now (a parent wakes before its children): a cell hidden while
    // they are put back would take a second word.
    void Awake() override { Apply(); }

private:
    int Rows(const Grid& g) const {
        return (static_cast<int>(cells.size()) + g.columns - 1) / std::max(g.columns, 1);
    }
    int LastFirstRow(const Grid& g) const { return std::max(Rows(g) - g.rows, 0); }
    // The row kept may be beyond this class's last window (one of fewer rows).
    int ShownFirstRow(const Grid& g) const { return std::min(firstRow, LastFirstRow(g)); }

    void Apply() {
        const Grid& g = Shapes.Now().board;
        const int first = ShownFirstRow(g);
        for (std::size_t i = 0; i < cells.size(); ++i) {
            DragAndDropCell* cell = cells[i].Get();
            if (!cell)
                continue;
            ws::Object* object = cell->GetObject();
            const int slot = static_cast<int>(i) - first * g.columns;
            const bool shown = slot >= 0 && slot < g.rows * g.columns;
            if (shown)
                ApplyFrame(*object, Frame{Middle, GridPosition(g, slot), g.cell});
            if (object->IsSelfActive() != shown)
                object->SetActive(shown);
        }
        if (ws::Object* up = upButton.Get())
            up->SetActive(first > 0);
        if (ws::Object* down = downButton.Get())
            down->SetActive(first < LastFirstRow(g));
    }

    int firstRow = 0;
};

// The words still at home, when the class shows them a few at a time: the
// first `homeQueue` of them in their order stand in the tray's places, the
// others wait hidden. Nothing moves while a word is dragged.
class HomeQueue final : public ws::Component {
public:
    std::vector<ws::Ref<DragAndDropCell>> cells;

    // While the screen is built, from the record: the words not pinned are
    // at home, in the order of the week's words.
    void ApplyFromRecord() {
        const CorkDesign& d = Shapes.Now();
        const BNF_Level* level = ApplicationModel::BNF_CurrentLevel;
        if (d.homeQueue <= 0 || !level || !level->OS_words || !level->OS_droppedWords)
            return;
        LayOut(d, [level](std::size_t i, const ws::Object&) {
            return i < level->OS_words->size() && !level->OS_droppedWords->contains((*level->OS_words)[i]);
        });
    }

protected:
    // Before the screen is first drawn, after the controller has put the
    // pinned words back on the board.
    void Start() override { Update(); }
    void Update() override {
        const CorkDesign& d = Shapes.Now();
        const ws::EventSystem* events = ws::EventSystem::Current();
        if (events && events->IsDragging())
            return;
        if (d.homeQueue <= 0) {
            for (const auto& ref : cells)
                if (DragAndDropCell* cell = ref.Get(); cell && !cell->GetObject()->IsSelfActive())
                    cell->GetObject()->SetActive(true);
            return;
        }
        // A hidden cell's word is still its child.
        LayOut(d, [](std::size_t, const ws::Object& object) {
            return object.GetComponentInChildren<DragAndDropItem>(ws::IncludeInactive::Yes) != nullptr;
        });
    }

private:
    // The first `homeQueue` cells that hold a word stand in the tray's
    // places in order; the others are hidden.
    template <class HoldsWord>
    void LayOut(const CorkDesign& d, HoldsWord holdsWord) {
        int rank = 0;
        for (std::size_t i = 0; i < cells.size(); ++i) {
            DragAndDropCell* cell = cells[i].Get();
            if (!cell)
                continue;
            ws::Object* object = cell->GetObject();
            const bool shown = holdsWord(i, *object) && rank < d.homeQueue;
            if (shown)
                ApplyFrame(*object, Frame{Middle, GridPosition(d.tray, rank++), d.tray.cell});
            if (object->IsSelfActive() != shown)
                object->SetActive(shown);
        }
    }
};

// The word cards' font: the class's, or smaller for a week whose longest
// word would not fit a card of `cardWidth`.
int WordFontSizeFor(int fontSize, float cardWidth) {
    const BNF_Level* level = ApplicationModel::BNF_CurrentLevel;
    if (!level || !level->OS_words)
        return fontSize;
    const ws::FontMetrics& metrics = ws::FontMetrics::Current();
    float widest = 0;
    for (const std::string& word : *level->OS_words)
        widest = std::max(widest, metrics.LineWidth(LabelFont, fontSize, word));
    const float room = cardWidth - 24;
    return widest <= room ? fontSize : static_cast<int>(static_cast<float>(fontSize) * room / widest);
}

// A paper word card: its own picture, the word below its tack, the tack
// (hidden until the word is pinned on the board) and the touch that speaks it.
DragAndDropItem* MakeWordTile(int number, DragAndDropCell* home, OnTouchScript& touch) {
    ws::Object* tile = MakeStretched("WordTile" + std::to_string(number), home->GetObject());
    AddImage(tile, "Cork/WordCard");
    ws::Object* label = MakeStretched("Label", tile);
    label->Transform().anchoredPosition = {0, -16};
    AddLabel(label, "", 44, Ink);
    Shapes.Font(label, [](const CorkDesign& d) {
        return WordFontSizeFor(d.tileFontSize, std::min(d.tray.cell.x, d.board.cell.x));
    });
    ws::Object* tack = MakeBox("Tack", tile, {0.5f, 1}, {0, -4}, Layout::tackSize);
    ws::Image* tackImage = AddImage(tack, "Cork/RedTack");
    tackImage->raycastTarget = false;
    tackImage->SetEnabled(false);
    auto* item = tile->AddComponent<DragAndDropItem>();
    item->removeSourceItemOnPick = true;
    touch.SpeakOnTouchOf(*item);
    return item;
}

// A popover's card a little below the middle. Its picture is drawn at the
// card's size, so its rim stays even.
constexpr ws::Vec2 CardCentre{0, -30};

void BuildHomeTray(ws::Object* canvas, BNF_Cork& cork, OnTouchScript& touch) {
    // The tray takes drops meant for home: a pinned word dropped anywhere on
    // it goes back to its own home cell. It lies beside the home cells, not
    // above them, so that it holds no word of its own.
    const auto trayFrame = [](const CorkDesign& d) {
        return Frame{Middle, d.tray.centre, GridSize(d.tray)};
    };
    ws::Object* tray = MakeBox("SendHomeCell", canvas, Middle, {}, {});
    Shapes.Place(tray, trayFrame);
    AddImage(tray, "Cork/HomeTray");
    auto* sendHome = tray->AddComponent<DragAndDropCell>();
    sendHome->cellLocation = DragAndDropCell::CellLocation::Undefined;
    // It never holds a word: the tray always shows.
    sendHome->empty = ws::Color{1, 1, 1, 1};
    sendHome->full = ws::Color{1, 1, 1, 1};

    // Home cells take no drops themselves (their slots are no pointer
    // targets), so a drop on one reaches the tray beneath.
    ws::Object* homes = MakeBox("HomeCells", canvas, Middle, {}, {});
    Shapes.Place(homes, trayFrame);
    auto* queue = homes->AddComponent<HomeQueue>();
    // As many home cells as the largest tray holds: sixteen words.
    for (int i = 0; i < 16; ++i) {
        DragAndDropCell* home =
            MakeCell("HomeCell" + std::to_string(i + 1), homes, "Cork/HomeSlot",
                     DragAndDropCell::CellType::DragOnly, DragAndDropCell::CellLocation::Source);
        Shapes.Place(home->GetObject(), [i](const CorkDesign& d) {
            return Frame{Middle, GridPosition(d.tray, i), d.tray.cell};
        });
        if (auto* slot = home->GetObject()->GetComponent<ws::Image>())
            slot->raycastTarget = false;
        cork.sourceCells.emplace_back(home);
        queue->cells.emplace_back(home);
        cork.items.emplace_back(MakeWordTile(i + 1, home, touch));
    }
    queue->ApplyFromRecord();
}

void BuildBoard(ws::Object* canvas, BNF_Cork& cork) {
    ws::Object* board = MakeBox("CorkBoard", canvas, Middle, {}, {});
    Shapes.Place(board, [](const CorkDesign& d) { return Frame{Middle, d.board.centre, GridSize(d.board)}; });
    AddImage(board, "Cork/Board")->raycastTarget = false;
    Shapes.Shape(board, [](ws::Object& o, const CorkDesign& d) {
        if (auto* picture = o.GetComponent<ws::Image>())
            picture->sprite = d.boardPicture;
    });
    auto* scroll = board->AddComponent<BoardScroll>();
    for (int i = 0; i < Layout::boardCells; ++i) {
        DragAndDropCell* cell =
            MakeCell("BoardCell" + std::to_string(i + 1), board, "Cork/BoardSlot",
                     DragAndDropCell::CellType::Swap, DragAndDropCell::CellLocation::PlayArea);
        cell->GetObject()->SetTag(TackTags[static_cast<std::size_t>(i) % TackTags.size()]);
        cork.destinationCells.emplace_back(cell);
        scroll->cells.emplace_back(cell);
    }

    // The scroll buttons stand beside the board's right edge, at its top and bottom.
    const ws::Ref<BoardScroll> scrolled(scroll);
    const auto scrollButton = [&](const std::string& name, float side, int direction) {
        ws::Button* button = MakePictureButton(name, canvas, Middle, {}, {}, "Cork/" + name,
                                               "Cork/" + name + "_Pressed", [scrolled, direction] {
                                                   if (BoardScroll* s = scrolled.Get())
                                                       s->Scroll(direction);
                                               });
        Shapes.Place(button->GetObject(), [side](const CorkDesign& d) {
            const ws::Vec2 boardSize = GridSize(d.board);
            const float size = d.scrollButtonSize;
            return Frame{Middle,
                         {d.board.centre.x + boardSize.x / 2 + d.scrollButtonGap + size / 2,
                          d.board.centre.y + side * (boardSize.y - size) / 2},
                         {size, size}};
        });
        return button->GetObject();
    };
    scroll->upButton = scrollButton("BoardUpButton", 1, -1);
    scroll->downButton = scrollButton("BoardDownButton", -1, 1);
}

void BuildBand(ws::Object* canvas, BNF_Cork& cork, const ws::Ref<BNF_Cork>& self) {
    ws::Object* instructions = MakeBox("InstructionsLabel", canvas, Middle, {}, {});
    Shapes.Place(instructions, [](const CorkDesign& d) {
        return Frame{Middle, d.bandCentre, d.instructionsSize};
    });
    MakeOutlinedLabel("InstructionsText", instructions, "Drag every word onto the board.", 64, White, Navy,
                      5);
    Shapes.Font(instructions, [](const CorkDesign& d) { return d.instructionsFontSize; });
    // Wrapped where one line is longer than the band (beside the board on a phone).
    std::vector<ws::Text*> lines;
    instructions->GetComponentsInChildren<ws::Text>(lines, ws::IncludeInactive::Yes);
    for (ws::Text* line : lines)
        line->horizontalOverflow = ws::HorizontalWrapMode::Wrap;
    cork.instructionsLabel = instructions;

    const auto place = [](float side) {
        return [side](const CorkDesign& d) {
            return Frame{Middle, d.bandCentre + d.buttonsApart * (side / 2), {d.buttonSize, d.buttonSize}};
        };
    };
    cork.restartButton = Shapes.Place(MakePictureButton("RestartButton", canvas, Middle, {}, {},
                                                        "Cork/RestartButton", "Cork/RestartButton_Pressed",
                                                        CallOn(self, &BNF_Cork::DisplayRestartPopover))
                                          ->GetObject(),
                                      place(-1));
    cork.categoriesButton = Shapes.Place(
        MakePictureButton("CategoriesButton", canvas, Middle, {}, {}, "Cork/CategoriesButton",
                          "Cork/CategoriesButton_Pressed", CallOn(self, &BNF_Cork::DisplayCategoriesPopover))
            ->GetObject(),
        place(1));
}

void BuildCategoriesPopover(ws::Object* canvas, BNF_Cork& cork, const ws::Ref<BNF_Cork>& self) {
    ws::Object* card = nullptr;
    ws::Object* popover =
        MakePopover("CategoriesPopover", canvas, "Cork/CategoriesCard", CardCentre, {1560, 880}, &card);
    Shapes.Place(card, [](const CorkDesign& d) { return Frame{Middle, CardCentre, d.categoriesCard}; });
    ws::Object* prompt = MakeBox("CategoriesPrompt", card, {0.5f, 1}, {0, -70}, {1300, 120});
    Shapes.Place(prompt, [](const CorkDesign& d) {
        return Frame{{0.5f, 1}, {0, -70}, {d.categoriesCard.x - 200, 1.5f * d.promptFontSize}};
    });
    AddLabel(prompt, "How did you sort your words?", 76, Purple);
    Shapes.Font(prompt, [](const CorkDesign& d) { return d.promptFontSize; });

    cork.selectedRadioButton = "Cork/RadioButton_Selected";
    cork.unSelectedRadioButton = "Cork/RadioButton";
    constexpr float gap = 46;
    const float count = static_cast<float>(Categories.size());
    for (std::size_t i = 0; i < Categories.size(); ++i) {
        const std::string name = "Category" + std::to_string(i + 1);
        ws::Button* radio =
            MakePictureButton(name, card, Middle, {}, {}, cork.unSelectedRadioButton, {}, nullptr);
        Shapes.Place(radio->GetObject(), [i, count](const CorkDesign& d) {
            const float x = (static_cast<float>(i) - (count - 1) / 2) * (d.choiceSize.x + gap);
            return Frame{Middle, {x, -10}, d.choiceSize};
        });
        const ws::Ref<ws::Button> button(radio);
        radio->AddOnClickListener([self, button] {
            if (BNF_Cork* owner = self.Get())
                owner->SetCategory(button.Get());
        });
        ws::Object* picture = MakeBox(name + "Picture", radio->GetObject(), {0.5f, 1}, {0, -96}, {220, 220});
        AddImage(picture, Categories[i].picture)->raycastTarget = false;
        ws::Object* caption = MakeBox(name + "Caption", radio->GetObject(), {0.5f, 0}, {0, 34}, {280, 80});
        AddLabel(caption, Categories[i].caption, 54, Ink);
        Shapes.Font(caption, [](const CorkDesign& d) { return d.captionFontSize; });
        cork.radioButtons.emplace_back(radio);
    }

    ws::Button* next =
        MakePictureButton("NextButton", card, {1, 0}, {-60, 50}, {170, 170}, "Cork/NextButton",
                          "Cork/NextButton_Pressed", CallOn(self, &BNF_Cork::ShowGoodJobPopover));
    Shapes.Place(next->GetObject(), [](const CorkDesign& d) {
        return Frame{{1, 0}, {-60, 50}, {d.nextButtonSize, d.nextButtonSize}};
    });
    next->GetObject()->SetActive(false);
    cork.nextButton = next->GetObject();
    // The way back, as every popover has: it closes the popover and changes
    // nothing. Escape presses it too.
    ws::Button* cancel =
        MakePictureButton("CategoriesCancelButton", card, {0, 0}, {60, 50}, {170, 170}, "Cork/CancelButton",
                          "Cork/CancelButton_Pressed", CallOn(self, &BNF_Cork::DismissCategoriesPopover));
    cancel->cancels = true;
    Shapes.Place(cancel->GetObject(), [](const CorkDesign& d) {
        return Frame{{0, 0}, {60, 50}, {d.nextButtonSize, d.nextButtonSize}};
    });
    cork.categoriesPopover = popover;
    popover->SetActive(false);
}

void BuildGoodJobPopover(ws::Object* canvas, BNF_Cork& cork, const ws::Ref<BNF_Cork>& self) {
    ws::Object* card = nullptr;
    ws::Object* popover =
        MakePopover("GoodJobPopover", canvas, "Cork/GoodJobCard", CardCentre, {1200, 980}, &card);
    Shapes.Place(card, [](const CorkDesign& d) { return Frame{Middle, CardCentre, d.goodJobCard}; });
    ws::Object* heading = MakeBox("GoodJobHeading", card, {0.5f, 1}, {0, -60}, {1000, 160});
    MakeOutlinedLabel("GoodJobText", heading, "Good job!", 130, ws::Color::Rgb255(255, 201, 40), Purple, 7);

    // The pencil turns about a point near its tip, as if it were writing.
    ws::Object* pencil = MakeBox("Pencil", card, {0.5f, 0.5f}, {0, -40}, {150, 560});
    pencil->Transform().pivot = {0.5f, 0.08f};
    pencil->Transform().anchoredPosition = {0, -40 - 560 * 0.42f};
    AddImage(pencil, "Cork/Pencil")->raycastTarget = false;
    cork.pencilImage = pencil;

    // Escape closes the popover as this button does.
    ws::Button* goodJobCloseButton =
        MakePictureButton("GoodJobCloseButton", card, {0.5f, 0}, {0, -70}, {170, 170}, "Cork/CloseButton",
                          "Cork/CloseButton_Pressed", CallOn(self, &BNF_Cork::DismissGoodJobPopover));
    goodJobCloseButton->cancels = true;
    Shapes.Place(goodJobCloseButton->GetObject(), [](const CorkDesign& d) {
        return Frame{{0.5f, 0}, {0, -d.closeButtonSize * 0.41f}, {d.closeButtonSize, d.closeButtonSize}};
    });
    cork.goodJobPopover = popover;
    popover->SetActive(false);
}

void BuildRestartPopover(ws::Object* canvas, BNF_Cork& cork, const ws::Ref<BNF_Cork>& self) {
    ws::Object* card = nullptr;
    ws::Object* popover =
        MakePopover("RestartPopover", canvas, "Cork/RestartCard", CardCentre, {1240, 640}, &card);
    Shapes.Place(card, [](const CorkDesign& d) { return Frame{Middle, CardCentre, d.restartCard}; });
    ws::Object* question = MakeBox("RestartQuestion", card, {0.5f, 1}, {0, -110}, {1100, 140});
    Shapes.Place(question, [](const CorkDesign& d) {
        return Frame{{0.5f, 1}, {0, -110}, {d.restartCard.x - 140, 2.2f * d.questionFontSize}};
    });
    AddLabel(question, "Take every word off the board?", 62, Purple);
    Shapes.Font(question, [](const CorkDesign& d) { return d.questionFontSize; });
    AddConfirmAndCancel(card, "Restart", "Cork", 170, 90, 180, CallOn(self, &BNF_Cork::RestartGame),
                        CallOn(self, &BNF_Cork::DismissRestartScreen));
    Shapes.ConfirmAndCancel(card, "Restart", [](const CorkDesign& d) {
        return ConfirmAndCancelPlace{d.restartButtonsX, 90, d.restartButtonSize};
    });
    cork.restartPopover = popover;
    popover->SetActive(false);
}

// Opened without an open sort chosen (a script's "load 5"), the screen plays
// the first open sort, as the closed sort does with its first week.
void ChooseOpenSortIfNone() {
    ApplicationModel::SetLevels();
    const BNF_Level* current = ApplicationModel::BNF_CurrentLevel;
    if (current && current->OS_words && current->OS_droppedWords)
        return;
    for (BNF_Level& level : *ApplicationModel::BNF_Levels)
        if (level.OS_words && level.OS_droppedWords) {
            ws::Log::Debug("open sort: no open sort was chosen; week " + std::to_string(level.weekNumber) +
                           " opens");
            ApplicationModel::BNF_CurrentLevel = &level;
            return;
        }
}

} // namespace

void BuildCorkScreen(ws::Scene&) {
    EnsureAppServices();
    ChooseOpenSortIfNone();

    ws::Object* canvas = MakeCanvas(CorkDropTarget::objectName);
    auto* cork = canvas->AddComponent<BNF_Cork>();
    const ws::Ref<BNF_Cork> self(cork);
    cork->greenTack = "Cork/GreenTack";
    cork->blueTack = "Cork/BlueTack";
    cork->orangeTack = "Cork/OrangeTack";
    cork->redTack = "Cork/RedTack";
    cork->magentaTack = "Cork/MagentaTack";

    AddCoverBackground(canvas, "Cork/Background", {2732, 1536});
    ws::Object* bar = BuildNavigationBar(canvas, "Binnify!", CallOn(self, &BNF_Cork::DidTapHelpButton));
    if (ws::Object* titleBox = bar->FindChild("TitleBox"))
        cork->title = titleBox->FindChild("TitleHolder");

    BuildHomeTray(canvas, *cork, *canvas->AddComponent<OnTouchScript>());
    BuildBoard(canvas, *cork);
    BuildBand(canvas, *cork, self);
    BuildCategoriesPopover(canvas, *cork, self);
    BuildGoodJobPopover(canvas, *cork, self);
    BuildRestartPopover(canvas, *cork, self);
}
