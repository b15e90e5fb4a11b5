#include "Screens/AppScreens.h"
#include "Screens/ScreenParts.h"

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
#include "platform/ui/Image.h"

#include <array>
#include <functional>
#include <string>

using namespace ScreenParts;

namespace {

// The layout in design units, relative to the screen's centre. Everything
// lies within the central 2048 x 1536 units; the navigation bar takes the
// top 180.
struct Layout {
    // A word tile, and the cells that hold one.
    static constexpr ws::Vec2 tileSize{340, 140};
    static constexpr int tileFontSize = 40;
    static constexpr ws::Vec2 tackSize{50, 50};

    // The home tray on the left: two columns of eight home cells.
    static constexpr ws::Vec2 trayCentre{-624, -81};
    static constexpr ws::Vec2 traySize{740, 1290};
    static constexpr int homeColumns = 2;
    static constexpr int homeRows = 8;
    static constexpr ws::Vec2 homeGap{16, 14};

    // The cork board on the right: three columns of seven board cells.
    static constexpr ws::Vec2 boardCentre{390, -8};
    static constexpr ws::Vec2 boardSize{1208, 1144};
    static constexpr int boardColumns = 3;
    static constexpr int boardRows = 7;
    static constexpr ws::Vec2 boardGap{40, 14};

    // The band below the board: the instructions while the board is empty,
    // the two buttons once it is full.
    static constexpr float bandY = -670;
    static constexpr float buttonSize = 150;
    static constexpr float restartX = 390 - 120;
    static constexpr float categoriesX = 390 + 120;
};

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
// Centre of cell (column, row) of a grid of tiles, relative to the grid's centre.
ws::Vec2 GridPosition(int column, int row, int columns, int rows, ws::Vec2 gap) {
    const float stepX = Layout::tileSize.x + gap.x;
    const float stepY = Layout::tileSize.y + gap.y;
    return {(static_cast<float>(column) - static_cast<float>(columns - 1) / 2) * stepX,
            (static_cast<float>(rows - 1) / 2 - static_cast<float>(row)) * stepY};
}

DragAndDropCell* MakeCell(const std::string& name, ws::Object* parent, ws::Vec2 position,
                          const ws::Sprite& slot, DragAndDropCell::CellType type,
                          DragAndDropCell::CellLocation location) {
    ws::Object* object = MakeBox(name, parent, {0.5f, 0.5f}, position, Layout::tileSize);
    AddImage(object, slot);
    auto* cell = object->AddComponent<DragAndDropCell>();
    cell->cellType = type;
    cell->cellLocation = location;
    // The slot shows while the cell is empty and hides behind its word.
    cell->empty = ws::Color{1, 1, 1, 1};
    cell->full = ws::Color{1, 1, 1, 0};
    return cell;
}

// A paper word card: its own picture, the word below its tack, the tack
// (hidden until the word is pinned on the board) and the touch that speaks it.
DragAndDropItem* MakeWordTile(int number, DragAndDropCell* home, OnTouchScript& touch) {
    ws::Object* tile = MakeStretched("WordTile" + std::to_string(number), home->GetObject());
    AddImage(tile, "Cork/WordCard");
    ws::Object* label = MakeStretched("Label", tile);
    label->Transform().anchoredPosition = {0, -16};
    AddLabel(label, "", Layout::tileFontSize, Ink);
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
    ws::Object* tray = MakeBox("SendHomeCell", canvas, {0.5f, 0.5f}, Layout::trayCentre, Layout::traySize);
    AddImage(tray, "Cork/HomeTray");
    auto* sendHome = tray->AddComponent<DragAndDropCell>();
    sendHome->cellLocation = DragAndDropCell::CellLocation::Undefined;
    // It never holds a word: the tray always shows.
    sendHome->empty = ws::Color{1, 1, 1, 1};
    sendHome->full = ws::Color{1, 1, 1, 1};

    // Home cells take no drops themselves (their slots are no pointer
    // targets), so a drop on one reaches the tray beneath.
    ws::Object* homes = MakeBox("HomeCells", canvas, {0.5f, 0.5f}, Layout::trayCentre, Layout::traySize);
    for (int i = 0; i < Layout::homeColumns * Layout::homeRows; ++i) {
        const ws::Vec2 position = GridPosition(i % Layout::homeColumns, i / Layout::homeColumns,
                                               Layout::homeColumns, Layout::homeRows, Layout::homeGap);
        DragAndDropCell* home =
            MakeCell("HomeCell" + std::to_string(i + 1), homes, position, "Cork/HomeSlot",
                     DragAndDropCell::CellType::DragOnly, DragAndDropCell::CellLocation::Source);
        home->GetObject()->GetComponent<ws::Image>()->raycastTarget = false;
        cork.sourceCells.emplace_back(home);
        cork.items.emplace_back(MakeWordTile(i + 1, home, touch));
    }
}

void BuildBoard(ws::Object* canvas, BNF_Cork& cork) {
    ws::Object* board = MakeBox("CorkBoard", canvas, {0.5f, 0.5f}, Layout::boardCentre, Layout::boardSize);
    AddImage(board, "Cork/Board")->raycastTarget = false;
    for (int i = 0; i < Layout::boardColumns * Layout::boardRows; ++i) {
        const int column = i % Layout::boardColumns;
        const int row = i / Layout::boardColumns;
        const ws::Vec2 position =
            GridPosition(column, row, Layout::boardColumns, Layout::boardRows, Layout::boardGap);
        DragAndDropCell* cell =
            MakeCell("BoardCell" + std::to_string(i + 1), board, position, "Cork/BoardSlot",
                     DragAndDropCell::CellType::Swap, DragAndDropCell::CellLocation::PlayArea);
        cell->GetObject()->SetTag(TackTags[static_cast<std::size_t>(i) % TackTags.size()]);
        cork.destinationCells.emplace_back(cell);
    }
}

void BuildBand(ws::Object* canvas, BNF_Cork& cork, const ws::Ref<BNF_Cork>& self) {
    ws::Object* instructions = MakeBox("InstructionsLabel", canvas, {0.5f, 0.5f},
                                       {Layout::boardCentre.x, Layout::bandY}, {1200, 150});
    MakeOutlinedLabel("InstructionsText", instructions, "Drag every word onto the board.", 64, White, Navy,
                      5);
    cork.instructionsLabel = instructions;

    const ws::Vec2 size{Layout::buttonSize, Layout::buttonSize};
    cork.restartButton =
        MakePictureButton("RestartButton", canvas, {0.5f, 0.5f}, {Layout::restartX, Layout::bandY}, size,
                          "Cork/RestartButton", "Cork/RestartButton_Pressed",
                          CallOn(self, &BNF_Cork::DisplayRestartPopover))
            ->GetObject();
    cork.categoriesButton =
        MakePictureButton("CategoriesButton", canvas, {0.5f, 0.5f}, {Layout::categoriesX, Layout::bandY},
                          size, "Cork/CategoriesButton", "Cork/CategoriesButton_Pressed",
                          CallOn(self, &BNF_Cork::DisplayCategoriesPopover))
            ->GetObject();
}

void BuildCategoriesPopover(ws::Object* canvas, BNF_Cork& cork, const ws::Ref<BNF_Cork>& self) {
    ws::Object* card = nullptr;
    ws::Object* popover =
        MakePopover("CategoriesPopover", canvas, "Cork/CategoriesCard", CardCentre, {1560, 880}, &card);
    ws::Object* prompt = MakeBox("CategoriesPrompt", card, {0.5f, 1}, {0, -70}, {1300, 120});
    AddLabel(prompt, "How did you sort your words?", 76, Purple);

    cork.selectedRadioButton = "Cork/RadioButton_Selected";
    cork.unSelectedRadioButton = "Cork/RadioButton";
    constexpr ws::Vec2 choiceSize{300, 420};
    constexpr float gap = 46;
    const float count = static_cast<float>(Categories.size());
    for (std::size_t i = 0; i < Categories.size(); ++i) {
        const float x = (static_cast<float>(i) - (count - 1) / 2) * (choiceSize.x + gap);
        const std::string name = "Category" + std::to_string(i + 1);
        ws::Button* radio = MakePictureButton(name, card, {0.5f, 0.5f}, {x, -10}, choiceSize,
                                              cork.unSelectedRadioButton, {}, nullptr);
        const ws::Ref<ws::Button> button(radio);
        radio->AddOnClickListener([self, button] {
            if (BNF_Cork* owner = self.Get())
                owner->SetCategory(button.Get());
        });
        ws::Object* picture = MakeBox(name + "Picture", radio->GetObject(), {0.5f, 1}, {0, -96}, {220, 220});
        AddImage(picture, Categories[i].picture)->raycastTarget = false;
        ws::Object* caption = MakeBox(name + "Caption", radio->GetObject(), {0.5f, 0}, {0, 34}, {280, 80});
        AddLabel(caption, Categories[i].caption, 54, Ink);
        cork.radioButtons.emplace_back(radio);
    }

    ws::Button* next =
        MakePictureButton("NextButton", card, {1, 0}, {-60, 50}, {170, 170}, "Cork/NextButton",
                          "Cork/NextButton_Pressed", CallOn(self, &BNF_Cork::ShowGoodJobPopover));
    next->GetObject()->SetActive(false);
    cork.nextButton = next->GetObject();
    // The way back, as every popover has: it closes the popover and changes
    // nothing. Escape presses it too.
    ws::Button* cancel =
        MakePictureButton("CategoriesCancelButton", card, {0, 0}, {60, 50}, {170, 170}, "Cork/CancelButton",
                          "Cork/CancelButton_Pressed", CallOn(self, &BNF_Cork::DismissCategoriesPopover));
    cancel->cancels = true;
    cork.categoriesPopover = popover;
    popover->SetActive(false);
}

void BuildGoodJobPopover(ws::Object* canvas, BNF_Cork& cork, const ws::Ref<BNF_Cork>& self) {
    ws::Object* card = nullptr;
    ws::Object* popover =
        MakePopover("GoodJobPopover", canvas, "Cork/GoodJobCard", CardCentre, {1200, 980}, &card);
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
    cork.goodJobPopover = popover;
    popover->SetActive(false);
}

void BuildRestartPopover(ws::Object* canvas, BNF_Cork& cork, const ws::Ref<BNF_Cork>& self) {
    ws::Object* card = nullptr;
    ws::Object* popover =
        MakePopover("RestartPopover", canvas, "Cork/RestartCard", CardCentre, {1240, 640}, &card);
    ws::Object* question = MakeBox("RestartQuestion", card, {0.5f, 1}, {0, -110}, {1100, 140});
    AddLabel(question, "Take every word off the board?", 62, Purple);
    AddConfirmAndCancel(card, "Restart", "Cork", 170, 90, 180, CallOn(self, &BNF_Cork::RestartGame),
                        CallOn(self, &BNF_Cork::DismissRestartScreen));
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
