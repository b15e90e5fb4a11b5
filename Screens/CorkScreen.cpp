/*
 * Builds the open sort's screen: the tray of word cards, the cork board, the band and three
 * popovers, all under one canvas. The controller is made first, and each builder then hands it the
 * objects, cells and pictures it works with. Positions and font sizes are mostly given as
 * functions of the design, so one build serves all the layout classes. The design must be fitted
 * to the week before the builders run, since the tray reads it while it is being built. Callbacks
 * hold Refs and test them before use, so a click after an object has gone does nothing.
 */
#include "Screens/AppScreens.h"
#include "Screens/CorkDesign.h"
#include "Screens/CorkPlaces.h"
#include "Screens/ScreenParts.h"
#include "Screens/Shapes.h"

#include "Scripts/ApplicationModel.h"
#include "Scripts/BNF_Cork.h"
#include "Scripts/BNF_Level.h"
#include "Scripts/ContentRules.h"
#include "Scripts/OnTouchScript.h"

#include "Grabble/Scripts/DragAndDropCell.h"
#include "Grabble/Scripts/DragAndDropItem.h"
#include "Grabble/Scripts/TapToPlace.h"

#include "platform/core/Engine.h"
#include "platform/core/LayoutReceiver.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/core/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/FontMetrics.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <algorithm>
#include <array>
#include <functional>
#include <string>

using namespace ScreenParts;

namespace {

using CorkParts::BoardScroll;
using CorkParts::CorkDesign;
using CorkParts::Grid;
using CorkParts::GridPosition;
using CorkParts::GridSize;
using CorkParts::HomeQueue;
using CorkParts::Shapes;

constexpr ws::Vec2 TackSize{50, 50};
// The anchor for whatever the design places from its parent's centre.
constexpr ws::Vec2 Middle{0.5f, 0.5f};

// The tags of the board cells, one of five tack colours each, repeating
// along the rows so that neighbouring cells differ.
constexpr std::array<const char*, 5> TackTags = {"RedTack", "BlueTack", "GreenTack", "OrangeTack",
                                                 "MagentaTack"};

// One way of sorting that the child can choose: the words under the choice and the picture above
// them.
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

// Makes the cell with an empty frame. The caller must see that it gets one: home cells through a
// Place function, board cells from BoardScroll. The type and location decide its part in play, and
// the colours tint the slot's picture.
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

// The width of the week's widest word at `fontSize`.
float WidestWordOfWeek(int fontSize) {
    const BNF_Level* level = ApplicationModel::BNF_CurrentLevel;
    // With no week or no word list the width is 0, the same as for an empty list.
    if (!level || !level->OS_words)
        return 0;
    const ws::FontMetrics& metrics = ws::FontMetrics::Current();
    float widest = 0;
    for (const std::string& word : *level->OS_words)
        widest = std::max(widest, metrics.LineWidth(LabelFont, fontSize, word));
    return widest;
}

// The screen's width held sideways, in design units (1536 high).
float SidewaysWidth() {
    const ws::Engine* engine = ws::Engine::CurrentOrNull();
    if (!engine)
        return 0;
    // Takes the longer side as the width however the device is held, so a 1080 by 1920 screen and
    // a 1920 by 1080 one both give 1536 * 1920 / 1080, about 2731.
    const float longSide = static_cast<float>(std::max(engine->ScreenWidth(), engine->ScreenHeight()));
    // At least 1, so that a screen reported with no size does not divide by zero.
    const float shortSide =
        static_cast<float>(std::max(std::min(engine->ScreenWidth(), engine->ScreenHeight()), 1));
    return 1536 * longSide / shortSide;
}

void FitDesignToWeekAndScreen() {
    // The measuring function itself is passed, not one width, because the fitting chooses the font
    // size to measure at.
    CorkParts::FitToWeek(WidestWordOfWeek, SidewaysWidth());
}

// A change of size fits the design to the new screen before the frames
// read it.
class RefitOnResize final : public ws::Component, public ws::LayoutReceiver {
public:
    // The pass matters: the frames are worked out from the design, so a later pass here would
    // leave them with the values of the old size.
    Pass LayoutPass() const override { return Pass::Screen; }
    void OnLayoutChanged() override { FitDesignToWeekAndScreen(); }
};

// The word cards' font: the class's, or smaller for a week whose longest
// word would not fit a card of `cardWidth`.
int WordFontSizeFor(int fontSize, float cardWidth) {
    const BNF_Level* level = ApplicationModel::BNF_CurrentLevel;
    if (!level || !level->OS_words)
        return fontSize;
    // The card's margin comes off first: a card 300 wide leaves 276 for the longest word. One size
    // is found for the whole list, so the week's cards match each other.
    return FontSizeToFit(LabelFont, fontSize, cardWidth - CorkParts::CardMargin, *level->OS_words);
}

// A paper word card: its own picture, the word below its tack, the tack
// (hidden until the word is pinned on the board) and the touch that speaks it.
DragAndDropItem* MakeWordTile(int number, DragAndDropCell* home, OnTouchScript& touch) {
    // The tile is a child of its home cell and stretches over it, so it takes its size from the
    // cell that holds it. HomeQueue also finds a word at home by looking for this child.
    ws::Object* tile = MakeStretched("WordTile" + std::to_string(number), home->GetObject());
    AddImage(tile, "Cork/WordCard");
    ws::Object* label = MakeStretched("Label", tile);
    // Lowered by 16 to leave room for the tack at the card's top edge.
    label->Transform().anchoredPosition = {0, -16};
    AddLabel(label, "", 44, Ink);
    // A card is moved between tray and board, whose cells may differ in size, so the word must fit
    // the narrower. With tray cells 320 wide and board cells 280, the font is fitted to 280 - 24 =
    // 256.
    Shapes().Font(label, [](const CorkDesign& d) {
        return WordFontSizeFor(d.tileFontSize, std::min(d.tray.cell.x, d.board.cell.x));
    });
    ws::Object* tack = MakeBox("Tack", tile, {0.5f, 1}, {0, -4}, TackSize);
    ws::Image* tackImage = AddImage(tack, "Cork/RedTack");
    // A press on the tack must reach the card under it, or the word could not be picked up there.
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
        // Shared by the tray and the box of home cells, so that both have the same centre and the
        // cells' grid positions fall on the tray's picture.
        return Frame{Middle, d.tray.centre, GridSize(d.tray)};
    };
    ws::Object* tray = MakeBox("SendHomeCell", canvas, Middle, {}, {});
    Shapes().Place(tray, trayFrame);
    AddImage(tray, "Cork/HomeTray");
    // The picture follows the class, because trays of different shapes have different pictures;
    // the one added above is replaced.
    Shapes().Shape(tray, [](ws::Object& o, const CorkDesign& d) {
        if (auto* picture = o.GetComponent<ws::Image>())
            picture->sprite = d.trayPicture;
    });
    auto* sendHome = tray->AddComponent<DragAndDropCell>();
    sendHome->cellLocation = DragAndDropCell::CellLocation::Undefined;
    // It never holds a word: the tray always shows.
    sendHome->empty = ws::Color{1, 1, 1, 1};
    sendHome->full = ws::Color{1, 1, 1, 1};

    // Home cells take no drops themselves (their slots are no pointer
    // targets), so a drop on one reaches the tray beneath.
    ws::Object* homes = MakeBox("HomeCells", canvas, Middle, {}, {});
    // A box of its own over the tray, made after it so that the cells are drawn on top.
    Shapes().Place(homes, trayFrame);
    auto* queue = homes->AddComponent<HomeQueue>();
    // As many home cells as the largest tray holds: the week's words.
    for (int i = 0; i < static_cast<int>(ContentRules::OpenSortWords); ++i) {
        // DragOnly lets a word be taken from here, while drops meant for home go to the tray's own
        // cell.
        DragAndDropCell* home =
            MakeCell("HomeCell" + std::to_string(i + 1), homes, "Cork/HomeSlot",
                     DragAndDropCell::CellType::DragOnly, DragAndDropCell::CellLocation::Source);
        // Gives each cell the place of its own number. Where the class shows a queue, HomeQueue
        // then moves the cells that hold words into the first places and hides the others, so this
        // frame is not the last word there.
        Shapes().Place(home->GetObject(), [i](const CorkDesign& d) {
            return Frame{Middle, GridPosition(d.tray, i), d.tray.cell};
        });
        if (auto* slot = home->GetObject()->GetComponent<ws::Image>())
            slot->raycastTarget = false;
        // The three lists grow together, so index i means the same cell and card in each. The
        // queue also matches its cell i with word i of the week when it reads the record, so
        // neither the order nor the count may drift apart.
        cork.sourceCells.emplace_back(home);
        queue->cells.emplace_back(home);
        cork.items.emplace_back(MakeWordTile(i + 1, home, touch));
    }
    // Must come after the loop, as it walks the cells just added. It goes by the record because
    // the pinned words have not yet been put back on the board, and every card still sits in its
    // home cell.
    queue->ApplyFromRecord();
    const ws::Ref<HomeQueue> queued(queue);
    // The controller calls this when a word moves. It merely marks the queue, which lays itself
    // out at a later frame, once nothing is dragged.
    cork.wordMoved = [queued] {
        if (HomeQueue* q = queued.Get())
            q->OnWordMoved();
    };
}

void BuildBoard(ws::Object* canvas, BNF_Cork& cork) {
    ws::Object* board = MakeBox("CorkBoard", canvas, Middle, {}, {});
    Shapes().Place(board, [](const CorkDesign& d) {
        return Frame{Middle, d.board.centre, GridSize(d.board)};
    });
    // The cells take the drops, so the board's picture stays out of the way of the pointer.
    AddImage(board, "Cork/Board")->raycastTarget = false;
    Shapes().Shape(board, [](ws::Object& o, const CorkDesign& d) {
        if (auto* picture = o.GetComponent<ws::Image>())
            picture->sprite = d.boardPicture;
    });
    // The board cells get no Place function of their own: BoardScroll gives them their frames by
    // the row in view, and a second source of frames would work against the scrolling.
    auto* scroll = board->AddComponent<BoardScroll>();
    for (int i = 0; i < ContentRules::OpenSortBoardCells; ++i) {
        DragAndDropCell* cell =
            MakeCell("BoardCell" + std::to_string(i + 1), board, "Cork/BoardSlot",
                     DragAndDropCell::CellType::Swap, DragAndDropCell::CellLocation::PlayArea);
        // The tag belongs to the cell and not to its place on the screen, so scrolling does not
        // change a tack's colour. Cell index 7 gives 7 % 5 = 2, GreenTack.
        cell->GetObject()->SetTag(TackTags[static_cast<std::size_t>(i) % TackTags.size()]);
        cork.destinationCells.emplace_back(cell);
        scroll->cells.emplace_back(cell);
    }

    // The scroll buttons stand where the design's fitting puts them.
    const ws::Ref<BoardScroll> scrolled(scroll);
    // The centre is passed as a pointer to a member, not as a value, because the fitting may move
    // the buttons after the build; the frame function reads it anew. The name also makes the
    // picture paths, so BoardUpButton needs Cork/BoardUpButton and Cork/BoardUpButton_Pressed.
    const auto scrollButton = [&](const std::string& name, ws::Vec2 CorkDesign::*centre, int direction) {
        ws::Button* button = MakePictureButton(name, canvas, Middle, {}, {}, "Cork/" + name,
                                               "Cork/" + name + "_Pressed", [scrolled, direction] {
                                                   if (BoardScroll* s = scrolled.Get())
                                                       s->Scroll(direction);
                                               });
        // A word picked by a tap stays picked, to be placed on a row scrolled into view.
        button->GetObject()->AddComponent<KeepsPickedItem>();
        Shapes().Place(button->GetObject(), [centre](const CorkDesign& d) {
            return Frame{Middle, d.*centre, {d.scrollButtonSize, d.scrollButtonSize}};
        });
        return button->GetObject();
    };
    // Set after the component was added; until then the Refs are empty, which BoardScroll::Apply
    // allows for. It hides a button when there is nothing further that way.
    scroll->upButton = scrollButton("BoardUpButton", &CorkDesign::scrollUpCentre, -1);
    scroll->downButton = scrollButton("BoardDownButton", &CorkDesign::scrollDownCentre, 1);
}

void BuildBand(ws::Object* canvas, BNF_Cork& cork, const ws::Ref<BNF_Cork>& self) {
    ws::Object* instructions = MakeBox("InstructionsLabel", canvas, Middle, {}, {});
    Shapes().Place(instructions, [](const CorkDesign& d) {
        return Frame{Middle, d.instructionsCentre, d.instructionsSize};
    });
    MakeOutlinedLabel("InstructionsText", instructions, "Drag every word onto the board.", 64, White, Navy,
                      5);
    Shapes().Font(instructions, [](const CorkDesign& d) { return d.instructionsFontSize; });
    // Wrapped where one line is longer than the band (beside the board on a phone).
    std::vector<ws::Text*> lines;
    // An outlined label may be made of several texts, and all must wrap alike or the outline would
    // come apart from the letters. Inactive ones are included for the same reason.
    instructions->GetComponentsInChildren<ws::Text>(lines, ws::IncludeInactive::Yes);
    for (ws::Text* line : lines)
        line->horizontalOverflow = ws::HorizontalWrapMode::Wrap;
    cork.instructionsLabel = instructions;

    // Each button stands half of buttonsApart from the band's centre. With {400, 0}, side -1 gives
    // 200 to the left and side 1 gives 200 to the right; a vertical value stacks them instead.
    const auto place = [](float side) {
        return [side](const CorkDesign& d) {
            return Frame{Middle, d.bandCentre + d.buttonsApart * (side / 2), {d.buttonSize, d.buttonSize}};
        };
    };
    cork.restartButton = Shapes().Place(MakePictureButton("RestartButton", canvas, Middle, {}, {},
                                                          "Cork/RestartButton", "Cork/RestartButton_Pressed",
                                                          CallOn(self, &BNF_Cork::DisplayRestartPopover))
                                            ->GetObject(),
                                        place(-1));
    cork.categoriesButton = Shapes().Place(
        MakePictureButton("CategoriesButton", canvas, Middle, {}, {}, "Cork/CategoriesButton",
                          "Cork/CategoriesButton_Pressed", CallOn(self, &BNF_Cork::DisplayCategoriesPopover))
            ->GetObject(),
        place(1));
}

void BuildCategoriesPopover(ws::Object* canvas, BNF_Cork& cork, const ws::Ref<BNF_Cork>& self) {
    ws::Object* card = nullptr;
    // Two objects come back: the popover, which is shown and hidden as a whole, and its card, to
    // which the contents are attached. The size given here is a starting value, replaced by the
    // class's own below.
    ws::Object* popover =
        MakePopover("CategoriesPopover", canvas, "Cork/CategoriesCard", CardCentre, {1560, 880}, &card);
    Shapes().Place(card, [](const CorkDesign& d) { return Frame{Middle, CardCentre, d.categoriesCard}; });
    ws::Object* prompt = MakeBox("CategoriesPrompt", card, {0.5f, 1}, {0, -70}, {1300, 120});
    // Keeps 100 clear on each side of the card, so a card 1560 wide gives the prompt 1360. The
    // height follows the font: 1.5 * 76 = 114 for one line.
    Shapes().Place(prompt, [](const CorkDesign& d) {
        return Frame{{0.5f, 1}, {0, -70}, {d.categoriesCard.x - 200, 1.5f * d.promptFontSize}};
    });
    AddLabel(prompt, "How did you sort your words?", 76, Purple);
    Shapes().Font(prompt, [](const CorkDesign& d) { return d.promptFontSize; });

    // Set before the loop, which draws each choice with the unselected picture.
    cork.selectedRadioButton = "Cork/RadioButton_Selected";
    cork.unSelectedRadioButton = "Cork/RadioButton";
    constexpr float gap = 46;
    const float count = static_cast<float>(Categories.size());
    for (std::size_t i = 0; i < Categories.size(); ++i) {
        const std::string name = "Category" + std::to_string(i + 1);
        ws::Button* radio =
            MakePictureButton(name, card, Middle, {}, {}, cork.unSelectedRadioButton, {}, nullptr);
        Shapes().Place(radio->GetObject(), [i, count](const CorkDesign& d) {
            // Centres the row on the card whatever the number of choices. With four choices 300
            // wide the step is 346, and the centres fall at -519, -173, 173 and 519.
            const float x = (static_cast<float>(i) - (count - 1) / 2) * (d.choiceSize.x + gap);
            return Frame{Middle, {x, -10}, d.choiceSize};
        });
        const ws::Ref<ws::Button> button(radio);
        // Added after the button is made, because the handler has to tell the controller which
        // button was pressed.
        radio->AddOnClickListener([self, button] {
            if (BNF_Cork* owner = self.Get())
                owner->SetCategory(button.Get());
        });
        ws::Object* picture = MakeBox(name + "Picture", radio->GetObject(), {0.5f, 1}, {0, -96}, {220, 220});
        // Not a pointer target, so a tap on the picture still counts as a tap on the choice around
        // it.
        AddImage(picture, Categories[i].picture)->raycastTarget = false;
        ws::Object* caption = MakeBox(name + "Caption", radio->GetObject(), {0.5f, 0}, {0, 34}, {280, 80});
        AddLabel(caption, Categories[i].caption, 54, Ink);
        Shapes().Font(caption, [](const CorkDesign& d) { return d.captionFontSize; });
        cork.radioButtons.emplace_back(radio);
    }

    ws::Button* next =
        MakePictureButton("NextButton", card, {1, 0}, {-60, 50}, {170, 170}, "Cork/NextButton",
                          "Cork/NextButton_Pressed", CallOn(self, &BNF_Cork::ShowGoodJobPopover));
    Shapes().Place(next->GetObject(), [](const CorkDesign& d) {
        return Frame{{1, 0}, {-60, 50}, {d.nextButtonSize, d.nextButtonSize}};
    });
    // Starts hidden, so the popover can at first be left only by the cancel button. The controller
    // holds the object and can bring it into view.
    next->GetObject()->SetActive(false);
    cork.nextButton = next->GetObject();
    // The way back, as every popover has: it closes the popover and changes
    // nothing. Escape presses it too.
    ws::Button* cancel =
        MakePictureButton("CategoriesCancelButton", card, {0, 0}, {60, 50}, {170, 170}, "Cork/CancelButton",
                          "Cork/CancelButton_Pressed", CallOn(self, &BNF_Cork::DismissCategoriesPopover));
    cancel->cancels = true;
    // Mirrors the next button in the opposite corner, at the same size and distance from the
    // edges.
    Shapes().Place(cancel->GetObject(), [](const CorkDesign& d) {
        return Frame{{0, 0}, {60, 50}, {d.nextButtonSize, d.nextButtonSize}};
    });
    cork.categoriesPopover = popover;
    // Hidden by its root once all is built, so the parts keep their own states, such as the hidden
    // next button, when the popover is shown.
    popover->SetActive(false);
}

void BuildGoodJobPopover(ws::Object* canvas, BNF_Cork& cork, const ws::Ref<BNF_Cork>& self) {
    ws::Object* card = nullptr;
    ws::Object* popover =
        MakePopover("GoodJobPopover", canvas, "Cork/GoodJobCard", CardCentre, {1200, 980}, &card);
    Shapes().Place(card, [](const CorkDesign& d) { return Frame{Middle, CardCentre, d.goodJobCard}; });
    ws::Object* heading = MakeBox("GoodJobHeading", card, {0.5f, 1}, {0, -60}, {1000, 160});
    MakeOutlinedLabel("GoodJobText", heading, "Good job!", 130, ws::Color::Rgb255(255, 201, 40), Purple, 7);

    // The pencil turns about a point near its tip, as if it were writing.
    ws::Object* pencil = MakeBox("Pencil", card, {0.5f, 0.5f}, {0, -40}, {150, 560});
    // Moving the pivot alone would shift the picture, so the next line makes up for it. The pivot
    // drops from 0.5 to 0.08 of the height, 0.42 * 560 = 235.2, and the position goes from -40 to
    // -275.2. A change of height must be made in both places.
    pencil->Transform().pivot = {0.5f, 0.08f};
    pencil->Transform().anchoredPosition = {0, -40 - 560 * 0.42f};
    AddImage(pencil, "Cork/Pencil")->raycastTarget = false;
    cork.pencilImage = pencil;

    // Escape closes the popover as this button does.
    ws::Button* goodJobCloseButton =
        MakePictureButton("GoodJobCloseButton", card, {0.5f, 0}, {0, -70}, {170, 170}, "Cork/CloseButton",
                          "Cork/CloseButton_Pressed", CallOn(self, &BNF_Cork::DismissGoodJobPopover));
    goodJobCloseButton->cancels = true;
    // The button straddles the card's lower edge, and its drop grows with its size so that it
    // looks the same in every class: at 170 it is 69.7.
    Shapes().Place(goodJobCloseButton->GetObject(), [](const CorkDesign& d) {
        return Frame{{0.5f, 0}, {0, -d.closeButtonSize * 0.41f}, {d.closeButtonSize, d.closeButtonSize}};
    });
    cork.goodJobPopover = popover;
    popover->SetActive(false);
}

void BuildRestartPopover(ws::Object* canvas, BNF_Cork& cork, const ws::Ref<BNF_Cork>& self) {
    ws::Object* card = nullptr;
    ws::Object* popover =
        MakePopover("RestartPopover", canvas, "Cork/RestartCard", CardCentre, {1240, 640}, &card);
    Shapes().Place(card, [](const CorkDesign& d) { return Frame{Middle, CardCentre, d.restartCard}; });
    ws::Object* question = MakeBox("RestartQuestion", card, {0.5f, 1}, {0, -110}, {1100, 140});
    // The height of 2.2 font sizes leaves room for the question to wrap onto a second line on a
    // narrow card: at size 62 it is 136.4.
    Shapes().Place(question, [](const CorkDesign& d) {
        return Frame{{0.5f, 1}, {0, -110}, {d.restartCard.x - 140, 2.2f * d.questionFontSize}};
    });
    AddLabel(question, "Take every word off the board?", 62, Purple);
    Shapes().Font(question, [](const CorkDesign& d) { return d.questionFontSize; });
    AddConfirmAndCancel(card, "Restart", "Cork", 170, 90, 180, CallOn(self, &BNF_Cork::RestartGame),
                        CallOn(self, &BNF_Cork::DismissRestartScreen));
    // Finds the pair by the name given when it was added, so the two names must stay the same. The
    // distance from the card's edge is 90 in all classes.
    Shapes().ConfirmAndCancel(card, "Restart", [](const CorkDesign& d) {
        return ConfirmAndCancelPlace{d.restartButtonsX, 90, d.restartButtonSize};
    });
    cork.restartPopover = popover;
    popover->SetActive(false);
}

// Opened without an open sort chosen (a script's "load 5"), the screen plays
// the first open sort, as the closed sort does with its first week.
void ChooseOpenSortIfNone() {
    // Comes first, since the search below walks the list of levels.
    ApplicationModel::SetLevels();
    const BNF_Level* current = ApplicationModel::BNF_CurrentLevel;
    // An open sort is told by having both lists, the week's words and those dropped so far. A
    // level with one of them missing is passed over.
    if (current && current->OS_words && current->OS_droppedWords)
        return;
    for (BNF_Level& level : *ApplicationModel::BNF_Levels)
        if (level.OS_words && level.OS_droppedWords) {
            ws::Log::Debug("open sort: no open sort was chosen; week " + std::to_string(level.weekNumber) +
                           " opens");
            // Points into the list of levels, so the list must not be rebuilt while this level is
            // in use. If no level qualifies, the current one stays as it was, and the code that
            // reads the words allows for their absence.
            ApplicationModel::BNF_CurrentLevel = &level;
            return;
        }
}

} // namespace

// The order of the steps matters: the week is chosen before the design is fitted to its words, and
// the design is fitted before the tray reads its queue length.
void BuildCorkScreen(ws::Scene&) {
    EnsureAppServices();
    ChooseOpenSortIfNone();
    FitDesignToWeekAndScreen();

    ws::Object* canvas = MakeCanvas(CorkDropTarget::objectName);
    // Sits on the root, above the board and the tray, so that it wakes before them and has put the
    // pinned words back when BoardScroll first hides cells.
    auto* cork = canvas->AddComponent<BNF_Cork>();
    canvas->AddComponent<RefitOnResize>();
    const ws::Ref<BNF_Cork> self(cork);
    // One picture for each colour named in TackTags; a new colour there needs one here as well.
    cork->greenTack = "Cork/GreenTack";
    cork->blueTack = "Cork/BlueTack";
    cork->orangeTack = "Cork/OrangeTack";
    cork->redTack = "Cork/RedTack";
    cork->magentaTack = "Cork/MagentaTack";

    // Made before the other parts so that it is drawn behind them.
    AddCoverBackground(canvas, "Cork/Background", {2732, 1536});
    ws::Object* bar = BuildNavigationBar(canvas, "Binnify!", CallOn(self, &BNF_Cork::DidTapHelpButton));
    // If the bar has no title box, the controller's title is left unset.
    if (ws::Object* titleBox = bar->FindChild("TitleBox"))
        cork->title = titleBox->FindChild("TitleHolder");

    // One touch component serves all the word cards, each of which is registered with it as it is
    // made.
    BuildHomeTray(canvas, *cork, *canvas->AddComponent<OnTouchScript>());
    BuildBoard(canvas, *cork);
    BuildBand(canvas, *cork, self);
    // The popovers come last so that they cover the tray, the board and the band when shown.
    BuildCategoriesPopover(canvas, *cork, self);
    BuildGoodJobPopover(canvas, *cork, self);
    BuildRestartPopover(canvas, *cork, self);
}
