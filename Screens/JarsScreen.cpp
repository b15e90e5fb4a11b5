#include "Screens/AppScreens.h"
#include "Screens/ScreenParts.h"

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
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>

using namespace ScreenParts;

namespace {

// The design of the closed sort, in design units from the screen's centre
// (y up). The jar row is designed for five jars; the controller moves the
// jars of a level with fewer labels so that they stand centred.
struct JarsLayout {
    static constexpr float instructionsY = 538;
    static constexpr ws::Vec2 instructionsSize{1900, 80};
    static constexpr int instructionsFontSize = 50;

    static constexpr ws::Vec2 panelCentre{0, 262};
    static constexpr ws::Vec2 panelSize{1960, 486};
    static constexpr int columns = 6;
    static constexpr ws::Vec2 tileSize{300, 140};
    static constexpr ws::Vec2 tileGap{20, 18};
    static constexpr int tileFontSize = 64;

    static constexpr float jarSpacing = 390;
    static constexpr float jarY = -370;
    static constexpr ws::Vec2 jarSize{340, 700};
    // Within a jar, from its bottom edge.
    // Each jar tile reads the word it stands for: tall enough for a word a
    // teacher reads at a glance on a phone, and eight of them (the fullest
    // jar of the content) below the label.
    static constexpr float jarTileBottom = 44;
    static constexpr ws::Vec2 jarTileSize{262, 46};
    static constexpr float jarTileStep = 50;
    static constexpr int jarTileFontSize = 36;
    static constexpr float jarLabelY = 506;
    static constexpr ws::Vec2 jarLabelSize{250, 112};
    static constexpr int jarLabelFontSize = 86;
    static constexpr float lidY = 646;
    static constexpr ws::Vec2 lidSize{310, 112};

    static constexpr ws::Vec2 bannerCentre{-80, 262};
    static constexpr ws::Vec2 bannerSize{1240, 400};
    static constexpr ws::Vec2 restartCentre{800, 262};
    static constexpr float restartSize = 190;

    static constexpr ws::Vec2 popoverCardSize{1200, 800};
    static constexpr float popoverButtonSize = 190;
    static constexpr float popoverButtonsX = 210;
};

// The fullest jar any week may have stays below its label.
static_assert(JarsLayout::jarTileBottom + ContentRules::MostWordsInOneJar * JarsLayout::jarTileStep <=
                  JarsLayout::jarLabelY - JarsLayout::jarLabelSize.y / 2,
              "the jar tiles of a full jar reach its label");

// The jar colours, in jar order: each names its lid and jar-tile pictures.
constexpr std::array<const char*, 5> JarColours{"Coral", "Yellow", "Green", "Blue", "Purple"};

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

void BuildWords(ws::Object* canvas, BNF_Jars& controller, std::size_t cellCount, std::size_t wordCount) {
    using L = JarsLayout;
    ws::Object* container = MakeBox("WordsContainer", canvas, {0.5f, 0.5f}, L::panelCentre, L::panelSize);
    AddImage(container, "Jars/WordsPanel")->raycastTarget = false;
    controller.wordsContainer = container;
    // A touched word speaks, and the drag from that touch goes on.
    auto* touch = container->AddComponent<OnTouchScript>();

    // The rows the level's words take stand centred in the panel; the
    // cells beyond its words are hidden by the controller.
    const std::size_t columns = L::columns;
    const std::size_t rows = std::max<std::size_t>(1, (wordCount + columns - 1) / columns);
    const float blockHeight =
        static_cast<float>(rows) * L::tileSize.y + static_cast<float>(rows - 1) * L::tileGap.y;
    const float rowWidth =
        static_cast<float>(columns) * L::tileSize.x + static_cast<float>(columns - 1) * L::tileGap.x;
    for (std::size_t i = 0; i < cellCount; ++i) {
        const std::size_t column = i % columns;
        const std::size_t row = std::min(i / columns, rows);
        const ws::Vec2 centre{
            -rowWidth / 2 + L::tileSize.x / 2 + static_cast<float>(column) * (L::tileSize.x + L::tileGap.x),
            blockHeight / 2 - L::tileSize.y / 2 - static_cast<float>(row) * (L::tileSize.y + L::tileGap.y)};
        const std::string number = std::to_string(i + 1);
        ws::Object* cellObject = MakeBox("HomeCell" + number, container, {0.5f, 0.5f}, centre, L::tileSize);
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
        AddLabel(labelObject, "", L::tileFontSize, Navy, ws::TextAnchor::MiddleCenter, BodyFont);
        auto* item = tile->AddComponent<DragAndDropItem>();
        // Lifted out while it is dragged: only its drag icon shows.
        item->removeSourceItemOnPick = true;
        touch->SpeakOnTouchOf(*item);
        controller.items.emplace_back(tile);
    }
}

void BuildJar(ws::Object* canvas, BNF_Jars& controller, std::size_t k, std::size_t tileCount) {
    using L = JarsLayout;
    const std::string number = std::to_string(k + 1);
    const std::string colour = JarColours[k % JarColours.size()];
    const float x = (static_cast<float>(k) - 2) * L::jarSpacing;
    ws::Object* jar = MakeBox("Jar" + number, canvas, {0.5f, 0.5f}, {x, L::jarY}, L::jarSize);
    controller.jars.emplace_back(jar);

    ws::Object* back = MakeStretched("JarBack", jar);
    AddImage(back, "Jars/JarBack")->raycastTarget = false;

    // The jar fills from the bottom up, one tile for each word it holds.
    std::vector<ws::Ref<ws::Object>> tiles;
    for (std::size_t t = 0; t < tileCount; ++t) {
        const float y = L::jarTileBottom + L::jarTileSize.y / 2 + static_cast<float>(t) * L::jarTileStep;
        ws::Object* tile =
            MakeBox("Jar" + number + "Tile" + std::to_string(t + 1), jar, {0.5f, 0}, {0, y}, L::jarTileSize);
        tile->Transform().pivot = {0.5f, 0.5f};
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
        const float y = L::jarTileBottom + L::jarTileSize.y / 2 + static_cast<float>(t) * L::jarTileStep + 2;
        ws::Object* word = MakeBox("Jar" + number + "Word" + std::to_string(t + 1), words, {0.5f, 0}, {0, y},
                                   L::jarTileSize);
        word->Transform().pivot = {0.5f, 0.5f};
        AddLabel(word, "", L::jarTileFontSize, Navy);
        word->SetActive(false);
        wordObjects.emplace_back(word);
    }
    controller.jarWords.push_back(std::move(wordObjects));

    // Part of the jar, so a hidden jar hides its lid.
    ws::Object* lid = MakeBox("Lid" + number, jar, {0.5f, 0}, {0, L::lidY}, L::lidSize);
    lid->Transform().pivot = {0.5f, 0.5f};
    AddImage(lid, "Jars/Lid_" + colour)->raycastTarget = false;
    lid->SetActive(false);
    controller.lids.emplace_back(lid);
}

void BuildFinish(ws::Object* canvas, BNF_Jars& controller, const ws::Ref<BNF_Jars>& jars) {
    using L = JarsLayout;
    ws::Object* banner = MakeBox("YayPopover", canvas, {0.5f, 0.5f}, L::bannerCentre, L::bannerSize);
    AddImage(banner, "Jars/Banner")->raycastTarget = false;
    ws::Object* text = MakeBox("YayText", banner, {0.5f, 0.5f}, {0, 4}, {1000, 150});
    MakeOutlinedLabel("YayLabel", text, "Every word is sorted!", 84, White, ws::Color::Rgb255(150, 40, 60),
                      5);
    controller.yayPopover = banner;

    ws::Button* restart = MakePictureButton(
        "RestartButton", canvas, {0.5f, 0.5f}, L::restartCentre, {L::restartSize, L::restartSize},
        "Jars/RestartButton", "Jars/RestartButton_Pressed", CallOn(jars, &BNF_Jars::DisplayRestartPopover));
    controller.restartButton = restart->GetObject();
}

void BuildRestartPopover(ws::Object* canvas, BNF_Jars& controller, const ws::Ref<BNF_Jars>& jars) {
    using L = JarsLayout;
    ws::Object* card = nullptr;
    controller.restartPopover =
        MakePopover("RestartPopover", canvas, "Home/InfoPopover", {0, -30}, L::popoverCardSize, &card);
    // The card's corners carry confetti: the text keeps to its wide middle band.
    ws::Object* question = MakeBox("RestartQuestion", card, {0.5f, 1}, {0, -185}, {1000, 120});
    AddLabel(question, "Sort these words again?", 80, Purple);
    ws::Object* detail = MakeBox("RestartDetail", card, {0.5f, 1}, {0, -315}, {1000, 100});
    AddLabel(detail, "The jars will be empty again.", 52, Navy, ws::TextAnchor::MiddleCenter, BodyFont);

    AddConfirmAndCancel(card, "Restart", "Jars", L::popoverButtonsX, 150, L::popoverButtonSize,
                        CallOn(jars, &BNF_Jars::RestartGame), CallOn(jars, &BNF_Jars::DismissRestartScreen));
}

} // namespace

void BuildJarsScreen(ws::Scene&) {
    using L = JarsLayout;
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

    ws::Object* instructions =
        MakeBox("InstructionsLabel", canvas, {0.5f, 0.5f}, {0, L::instructionsY}, L::instructionsSize);
    const bool consonants = level && CountsConsonants(*level);
    AddLabel(instructions,
             consonants ? "Count the consonants between two vowels, and drag the word into that jar."
                        : "Touch a word to hear it, and drag it into the jar with the same spelling.",
             L::instructionsFontSize, Navy);
    controller->instructionsLabel = instructions;

    // The words are drawn after the jars: a refused word glides back over them.
    for (std::size_t k = 0; k < needs.jars; ++k)
        BuildJar(canvas, *controller, k, needs.wordsInOneJar);
    BuildWords(canvas, *controller, needs.words, wordCount);
    BuildFinish(canvas, *controller, jars);
    BuildRestartPopover(canvas, *controller, jars);

    controllerObject->SetParent(canvas, ws::KeepWorldPosition::No);
}
