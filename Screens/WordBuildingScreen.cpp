// Screens 3, 7 and 6: word building with 12, 16 and 20 words. One design in
// three variants: a city whose windows receive the finished words, the build
// area with the play button, and the tiles area; the 12- and 20-word screens
// end with a plane, the 16-word screen is a harbour with ship, crane, seal,
// waves and splashes.

#include "Grabble/Scripts/DragAndDropCell.h"
#include "Grabble/Scripts/DragAndDropItem.h"
#include "Screens/AppScreens.h"
#include "Screens/ScreenParts.h"
#include "Scripts/ApplicationModel.h"
#include "Scripts/LXC_City12.h"
#include "Scripts/LXC_Data.h"
#include "Scripts/LXC_Level.h"
#include "Scripts/LevelNames.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/core/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/FontMetrics.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <algorithm>
#include <string>
#include <vector>

using namespace ScreenParts;

namespace {

// Design units; positions are of each part's centre, from the middle of the
// screen, so every part lies within the central 2048 units. The navigation
// bar takes the top 180.
struct Layout {
    // The city: buildings standing on one street line, windows in rows.
    static constexpr float streetY = 70;
    static constexpr ws::Vec2 window{236, 70};
    static constexpr float windowGapY = 16;
    static constexpr float buildingPadX = 20;
    static constexpr float buildingTop = 50;
    static constexpr float buildingBottom = 30;
    static constexpr float buildingGapX = 30;
    static constexpr int windowFontSize = 40;
    // The build area: the play button sits in the first 220 units, the tiles
    // follow it.
    static constexpr ws::Vec2 buildArea{1400, 176};
    static constexpr float buildAreaY = -20;
    // At the top of its pulse (1.25 times) it still ends before the first tile.
    static constexpr float playButtonSize = 150;
    static constexpr int infoFontSize = 48;
    // Tiles: three rows of slots.
    static constexpr ws::Vec2 tile{256, 146};
    static constexpr ws::Vec2 tileGap{30, 30};
    static constexpr int tileRows = 3;
    static constexpr float tilesAreaY = -455;
    static constexpr ws::Vec2 tilesTrayPad{46, 40};
    static constexpr int tileFontSize = 70;
    // Room kept between a tile's text and each side of it, clear of its rim.
    static constexpr float tileTextPadX = 26;
    // Plane of the plane ending, in the sky beside the city.
    static constexpr ws::Vec2 plane{250, 115};
    static constexpr ws::Vec2 planeAt{888, 400};
    // Harbour pictures, anchored to the bottom of the screen.
    // The ship's reference point is its bottom-left corner, where it ends
    // up by the bottom-left corner of the screen. It waits between the tile
    // tray and the right edge of the 4:3 screen, wholly in view.
    static constexpr ws::Vec2 ship{272, 195};
    static constexpr ws::Vec2 shipAt{750, -740};
    // The crane's is the top of its jib: rising and shrinking about it, the
    // crane seems to move far off, its foot ending on the far side of the quay.
    static constexpr ws::Vec2 crane{330, 760};
    static constexpr ws::Vec2 craneAt{-852, -29};
    static constexpr ws::Vec2 waves{2732, 300};
    static constexpr ws::Vec2 seal{330, 260};
    static constexpr float sealX = -520;
    static constexpr ws::Vec2 splash{230, 210};
    static constexpr float splashXs[4] = {-900, -640, 640, 900};
    // Everything that rises at the end starts this far below the bottom edge.
    static constexpr float belowScreen = -420;
    static constexpr ws::Vec2 greatWork{760, 640};
    static constexpr float greatWorkY = 90;
    // Restart button at the bottom, popover in the middle.
    static constexpr float restartButtonSize = 170;
    static constexpr float restartButtonBottom = 60;
    static constexpr ws::Vec2 restartCard{1100, 640};
    static constexpr float popoverButtonSize = 170;
};

// Window tints and word colours, in turn: pale yellow, pink, blue, green.
const ws::Color WindowTints[] = {ws::Color::Rgb255(255, 236, 150), ws::Color::Rgb255(255, 205, 214),
                                 ws::Color::Rgb255(190, 226, 255), ws::Color::Rgb255(200, 240, 180)};
const ws::Color WindowWords[] = {ws::Color::Rgb255(120, 70, 0), ws::Color::Rgb255(150, 30, 70),
                                 ws::Color::Rgb255(20, 60, 140), ws::Color::Rgb255(30, 100, 40)};
const ws::Color TileText = ws::Color::Rgb255(30, 40, 80);
const ws::Color InfoText = ws::Color::Rgb255(120, 140, 170);

struct Variant {
    int screen;
    int words;
    int buildings;
    int windowsPerBuilding;
    bool harbour;
};

constexpr Variant Variants[] = {{3, 12, 4, 3, false}, {7, 16, 4, 4, true}, {6, 20, 5, 4, false}};

const Variant& VariantFor(int screen) {
    for (const Variant& v : Variants)
        if (v.screen == screen)
            return v;
    return Variants[0];
}

// As many slots as the largest tile set among the levels of this many words.
int TileSlotsFor(int words) {
    std::size_t most = 0;
    for (std::size_t row = 0; row < LXC_Data::LevelTypes.size(); ++row)
        if (LXC_Data::LevelTypes[row] == words)
            most = std::max(most, LXC_Data::Tiles[row].size());
    return static_cast<int>(most);
}

ws::Object* MakePicture(const std::string& name, ws::Object* parent, ws::Vec2 anchor, ws::Vec2 position,
                        ws::Vec2 size, const ws::Sprite& sprite) {
    ws::Object* object = MakeBox(name, parent, anchor, position, size);
    AddImage(object, sprite)->raycastTarget = false;
    return object;
}

void BuildCity(ws::Object* canvas, const Variant& v, LXC_City12& controller) {
    const float buildingW = Layout::window.x + 2 * Layout::buildingPadX;
    const float buildingH = Layout::buildingTop + Layout::buildingBottom +
                            static_cast<float>(v.windowsPerBuilding) * Layout::window.y +
                            static_cast<float>(v.windowsPerBuilding - 1) * Layout::windowGapY;
    const float cityW = static_cast<float>(v.buildings) * buildingW +
                        static_cast<float>(v.buildings - 1) * Layout::buildingGapX;
    ws::Object* area = MakeBox("WindowsArea", canvas, {0.5f, 0.5f}, {0, Layout::streetY + buildingH / 2},
                               {cityW, buildingH});
    controller.windowsArea = area;
    controller.windows.resize(static_cast<std::size_t>(v.words));
    for (int b = 0; b < v.buildings; ++b) {
        const float x =
            -cityW / 2 + buildingW / 2 + static_cast<float>(b) * (buildingW + Layout::buildingGapX);
        ws::Object* building = MakePicture(
            "Building" + std::to_string(b + 1), area, {0.5f, 0.5f}, {x, 0}, {buildingW, buildingH},
            "Lexicrane/Building" + std::to_string(b % 5 + 1) + "_" + std::to_string(v.windowsPerBuilding));
        for (int r = 0; r < v.windowsPerBuilding; ++r) {
            // Windows are numbered in reading order across the city.
            const int index = r * v.buildings + b;
            const float y = buildingH / 2 - Layout::buildingTop - Layout::window.y / 2 -
                            static_cast<float>(r) * (Layout::window.y + Layout::windowGapY);
            ws::Object* window =
                MakeBox("Window" + std::to_string(index + 1), building, {0.5f, 0.5f}, {0, y}, Layout::window);
            ws::Image* pane = AddImage(window, "Lexicrane/Window");
            pane->raycastTarget = false;
            pane->color = WindowTints[index % 4];
            ws::Object* label = MakeStretched("Label", window);
            AddLabel(label, "", Layout::windowFontSize, WindowWords[index % 4]);
            controller.windows[static_cast<std::size_t>(index)] = window;
        }
    }
    ws::Object* dots = MakePicture("DotsImage", canvas, {0.5f, 0.5f}, {0, Layout::streetY + buildingH + 34},
                                   {cityW + 120, 60}, "Lexicrane/Dots" + std::to_string(v.buildings));
    controller.dotsImage = dots;
}

void BuildCrane(ws::Object* canvas, LXC_City12& controller) {
    ws::Object* crane =
        MakePicture("CraneImage", canvas, {0.5f, 0.5f}, Layout::craneAt, Layout::crane, "Lexicrane/Crane");
    crane->Transform().pivot = {0.5f, 1};
    controller.craneImage = crane;
}

void BuildShip(ws::Object* canvas, LXC_City12& controller) {
    ws::Object* ship =
        MakePicture("ShipImage", canvas, {0.5f, 0.5f}, Layout::shipAt, Layout::ship, "Lexicrane/Ship");
    ship->Transform().pivot = {0, 0};
    controller.shipImage = ship;
}

void BuildHarbourWater(ws::Object* canvas, LXC_City12& controller) {
    // They wait below the bottom edge, their reference point at their bottom
    // middle, and rise onto the screen at the end.
    const auto rising = [canvas](const std::string& name, float x, ws::Vec2 size, const char* sprite) {
        ws::Object* object = MakePicture(name, canvas, {0.5f, 0}, {x, Layout::belowScreen}, size, sprite);
        object->Transform().pivot = {0.5f, 0};
        return object;
    };
    controller.wavesImage = rising("WavesImage", 0, Layout::waves, "Lexicrane/Waves");
    controller.sealImage = rising("SealImage", Layout::sealX, Layout::seal, "Lexicrane/Seal");
    const char* names[] = {"LeftSplash1Image", "LeftSplash2Image", "RightSplash1Image", "RightSplash2Image"};
    ws::Ref<ws::Object>* fields[] = {&controller.leftSplash1Image, &controller.leftSplash2Image,
                                     &controller.rightSplash1Image, &controller.rightSplash2Image};
    for (int i = 0; i < 4; ++i)
        *fields[i] = rising(names[i], Layout::splashXs[i], Layout::splash,
                            i % 2 == 0 ? "Lexicrane/Splash1" : "Lexicrane/Splash2");
}

void BuildGreatWork(ws::Object* canvas, LXC_City12& controller) {
    ws::Object* great = MakePicture("GreatWorkImage", canvas, {0.5f, 0.5f}, {0, Layout::greatWorkY},
                                    Layout::greatWork, "Lexicrane/GreatWork");
    great->SetActive(false);
    controller.greatWorkImage = great;
}

void BuildBuildArea(ws::Object* canvas, LXC_City12& controller, const ws::Ref<LXC_City12>& city) {
    // The build area's reference point is the middle of its left edge: the
    // placed tiles start firstTileOffset units to its right.
    ws::Object* area = MakeBox("BuildArea", canvas, {0.5f, 0.5f},
                               {-Layout::buildArea.x / 2, Layout::buildAreaY}, Layout::buildArea);
    area->Transform().pivot = {0, 0.5f};
    AddImage(area, "Lexicrane/BuildArea")->raycastTarget = false;
    controller.buildArea = area;

    const float tilesWidth = Layout::buildArea.x - LXC_City12::firstTileOffset;
    // The info label comes first: it is the build area's label, found before
    // anything below the drop cell (a dropped tile waits there to be
    // destroyed) and before the placed tiles.
    ws::Object* info = MakeBox("InfoLabel", area, {0, 0.5f}, {LXC_City12::firstTileOffset, 0},
                               {tilesWidth - 40, Layout::buildArea.y});
    info->Transform().pivot = {0, 0.5f};
    AddLabel(info, "Drop the tiles here", Layout::infoFontSize, InfoText, ws::TextAnchor::MiddleCenter,
             BodyFont);

    ws::Object* dropObject = MakeBox("DroppableCell", area, {0, 0.5f}, {LXC_City12::firstTileOffset, 0},
                                     {tilesWidth, Layout::buildArea.y});
    dropObject->Transform().pivot = {0, 0.5f};
    // Invisible; a pointer target only while a tile is dragged from its slot.
    ws::Image* dropImage = AddImage(dropObject, {});
    dropImage->raycastTarget = false;
    auto* drop = dropObject->AddComponent<DragAndDropCell>();
    drop->cellType = DragAndDropCell::CellType::DropOnly;
    drop->cellLocation = DragAndDropCell::CellLocation::DroppableArea;
    drop->removeDroppedItems = true;
    controller.droppableCell = drop;

    // The play button belongs to the build area, in the space before the
    // first tile, and is hidden with it.
    ws::Button* play =
        MakePictureButton("PlayButton", area, {0, 0.5f}, {LXC_City12::firstTileOffset / 2 + 4, 0},
                          {Layout::playButtonSize, Layout::playButtonSize}, "Lexicrane/PlayButton",
                          "Lexicrane/PlayButton_Pressed", CallOn(city, &LXC_City12::PlayCurrentWord));
    play->GetObject()->Transform().pivot = {0.5f, 0.5f};
    // A complete level switches it off, and it looks so.
    play->disabledSprite = "Lexicrane/PlayButton_Off";
    controller.playButton = play->GetObject();
}

// The tiles' font size: the design's, or smaller for a level whose widest
// tile ("strong", "scribe") would otherwise touch the tile's rim. One size
// for every tile of the level, so the tiles read alike.
int TileFontSizeFor(const std::vector<std::string>& tiles) {
    const ws::FontMetrics& metrics = ws::FontMetrics::Current();
    const float room = Layout::tile.x - 2 * Layout::tileTextPadX;
    float widest = 0;
    for (const std::string& tile : tiles)
        widest = std::max(widest, metrics.LineWidth(LabelFont, Layout::tileFontSize, tile));
    if (widest <= room)
        return Layout::tileFontSize;
    return static_cast<int>(static_cast<float>(Layout::tileFontSize) * room / widest);
}

void BuildTilesArea(ws::Object* canvas, LXC_City12& controller, int slots, int tilesShown, int fontSize) {
    const int columns = (slots + Layout::tileRows - 1) / Layout::tileRows;
    // The tray holds the rows the level's tiles fill; the slots beyond them
    // leave the screen when the level is set up.
    const int rows = std::clamp((tilesShown + columns - 1) / columns, 1, Layout::tileRows);
    const float gridW =
        static_cast<float>(columns) * Layout::tile.x + static_cast<float>(columns - 1) * Layout::tileGap.x;
    const float gridH =
        static_cast<float>(rows) * Layout::tile.y + static_cast<float>(rows - 1) * Layout::tileGap.y;
    ws::Object* area = MakeBox("TilesArea", canvas, {0.5f, 0.5f}, {0, Layout::tilesAreaY},
                               {gridW + 2 * Layout::tilesTrayPad.x, gridH + 2 * Layout::tilesTrayPad.y});
    AddImage(area, "Lexicrane/TilesTray" + std::to_string(columns) + "x" + std::to_string(rows))
        ->raycastTarget = false;
    controller.tilesArea = area;
    for (int i = 0; i < slots; ++i) {
        const int row = i / columns;
        const int column = i % columns;
        const float x =
            Layout::tilesTrayPad.x + static_cast<float>(column) * (Layout::tile.x + Layout::tileGap.x);
        const float y = -Layout::tilesTrayPad.y -
                        static_cast<float>(row) * (Layout::tile.y + Layout::tileGap.y) - Layout::tile.y / 2;
        // Slot and tile share the middle of their left edge as reference
        // point, and the tile stretches over whatever holds it: its slot, or
        // a placed tile's cell exactly as wide as its text.
        ws::Object* slot = MakeBox("TileSlot" + std::to_string(i + 1), area, {0, 1}, {x, y}, Layout::tile);
        slot->Transform().pivot = {0, 0.5f};
        auto* cell = slot->AddComponent<DragAndDropCell>();
        cell->cellType = DragAndDropCell::CellType::DragOnly;
        cell->unlimitedSource = true;
        ws::Object* tile = MakeStretched("Tile", slot);
        tile->Transform().pivot = {0, 0.5f};
        AddImage(tile, "Lexicrane/Tile");
        auto* item = tile->AddComponent<DragAndDropItem>();
        ws::Object* label = MakeStretched("Label", tile);
        AddLabel(label, "", fontSize, TileText);
        controller.items.emplace_back(item);
        controller.tileCells.emplace_back(cell);
    }
}

void BuildRestart(ws::Object* canvas, LXC_City12& controller, const ws::Ref<LXC_City12>& city, bool harbour) {
    // In the city it waits in the bottom-right corner. In the harbour that
    // corner holds the ship at 4:3, and a splash once the ship has sailed:
    // there it stands on the water in the middle, where the tiles were,
    // below the great-work picture and between the seal and the splashes.
    const ws::Vec2 anchor = harbour ? ws::Vec2{0.5f, 0} : ws::Vec2{1, 0};
    const ws::Vec2 at = harbour ? ws::Vec2{0, Layout::restartButtonBottom} : ws::Vec2{-60, 60};
    ws::Button* restart = MakePictureButton("RestartButton", canvas, anchor, at,
                                            {Layout::restartButtonSize, Layout::restartButtonSize},
                                            "Lexicrane/RestartButton", "Lexicrane/RestartButton_Pressed",
                                            CallOn(city, &LXC_City12::DisplayRestartPopover));
    restart->GetObject()->SetActive(false);
    controller.restartButton = restart->GetObject();
}

void BuildRestartPopover(ws::Object* canvas, LXC_City12& controller, const ws::Ref<LXC_City12>& city) {
    ws::Object* card = nullptr;
    ws::Object* popover =
        MakePopover("RestartPopover", canvas, "Lexicrane/RestartPopover", {0, 0}, Layout::restartCard, &card);
    card->GetComponent<ws::Image>()->raycastTarget = false;
    // Below the card's circular arrow, above its two buttons.
    ws::Object* question = MakeBox("RestartQuestion", card, {0.5f, 1}, {0, -250}, {1000, 120});
    AddLabel(question, "Build these words again?", 76, Purple);
    AddConfirmAndCancel(card, "Restart", "Lexicrane", Layout::restartCard.x / 4, 60,
                        Layout::popoverButtonSize, CallOn(city, &LXC_City12::RestartLevel),
                        CallOn(city, &LXC_City12::DismissRestartScreen));
    popover->SetActive(false);
    controller.restartPopover = popover;
}

// Opened without a level of its size chosen (a script's "load 3"), the
// screen plays the first week of its size, as the sorting screens do with
// their first week: it then has a window for every word and a slot for
// every tile.
void ChooseLevelOfSizeIfNone(int words) {
    ApplicationModel::SetLevels();
    const LXC_Level* current = ApplicationModel::LXC_CurrentLevel;
    if (current && current->type == words)
        return;
    for (LXC_Level& level : *ApplicationModel::LXC_Levels)
        if (level.type == words) {
            ws::Log::Debug("word building: no week of " + std::to_string(words) + " words was chosen; week " +
                           std::to_string(level.weekNumber) + " opens");
            ApplicationModel::LXC_CurrentLevel = &level;
            return;
        }
}

} // namespace

void BuildWordBuildingScreen(ws::Scene&, int index) {
    EnsureAppServices();
    const Variant& v = VariantFor(index);
    ChooseLevelOfSizeIfNone(v.words);
    ws::Object* canvas = MakeCanvas("WordBuildingScreen" + std::to_string(index));
    AddCoverBackground(canvas, v.harbour ? "Lexicrane/HarbourBackground" : "Lexicrane/CityBackground",
                       {2732, 1536});

    ws::Object* controllerObject = MakeBox("LXC_City12Controller", canvas, {0.5f, 0.5f}, {0, 0}, {0, 0});
    auto* controller = controllerObject->AddComponent<LXC_City12>();
    const ws::Ref<LXC_City12> city(controller);
    ws::Object* prefab = ws::Object::Create("CellPrefab", controllerObject);
    AddImage(prefab, {})->raycastTarget = false;
    controller->CellPrefab = prefab->AddComponent<DragAndDropCell>();
    prefab->SetActive(false);

    BuildCity(canvas, v, *controller);
    if (v.harbour) {
        // The water's pictures wait below the screen; at the end the ship
        // sails in front of them, while the tiles and the build area, drawn
        // over all of it during the game, are hidden.
        BuildCrane(canvas, *controller);
        BuildHarbourWater(canvas, *controller);
        BuildShip(canvas, *controller);
    }
    BuildBuildArea(canvas, *controller, city);
    const LXC_Level* current = ApplicationModel::LXC_CurrentLevel;
    // A teacher's week may bring more tiles than the built-in weeks of its
    // size (up to the tray's eighteen); it gets a slot for each.
    int slots = TileSlotsFor(v.words);
    if (current && !current->title.empty())
        slots = std::max(slots, static_cast<int>(current->tileStrings.size()));
    std::max(TileSlotsFor(v.words), current ? static_cast<int>(current->tileStrings.size()) : 0);
    BuildTilesArea(canvas, *controller, slots,
                   current ? static_cast<int>(current->tileStrings.size()) : slots,
                   current ? TileFontSizeFor(current->tileStrings) : Layout::tileFontSize);

    // Finished-word panels rest over their windows, above everything of the
    // game; the first waits hidden over the build area.
    ws::Object* panels = MakeStretched("FinishedWords", canvas);
    ws::Object* panel = MakeBox("CorrectArea", panels, {0.5f, 0.5f},
                                {LXC_City12::firstTileOffset / 2, Layout::buildAreaY}, Layout::window);
    panel->SetTag("CorrectArea");
    AddImage(panel, "Lexicrane/Window")->raycastTarget = false;
    AddLabel(MakeStretched("Label", panel), "", Layout::windowFontSize, WindowWords[0]);
    panel->SetActive(false);
    controller->correctArea = panel;

    if (v.harbour) {
        BuildGreatWork(canvas, *controller);
    } else {
        // In front of the windows and their panels, which stay as it flies off.
        controller->planeImage = MakePicture("PlaneImage", canvas, {0.5f, 0.5f}, Layout::planeAt,
                                             Layout::plane, "Lexicrane/Plane");
    }
    BuildRestart(canvas, *controller, city, v.harbour);

    const LXC_Level* level = ApplicationModel::LXC_CurrentLevel;
    const std::string title = "Lexicrane!" + (level ? " " + LevelName(*level) : std::string());
    ws::Object* bar = BuildNavigationBar(canvas, title, CallOn(city, &LXC_City12::DidTapHelpButton));
    if (ws::Object* titleFace = bar->FindChild("TitleBox"))
        if (ws::Object* holder = titleFace->FindChild("TitleHolder"))
            if (ws::Object* face = holder->FindChild("Title"))
                controller->title = face->GetComponent<ws::Text>();
    BuildRestartPopover(canvas, *controller, city);
}
