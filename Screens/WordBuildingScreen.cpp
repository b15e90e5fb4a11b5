// Screens 3, 7 and 6: word building with 12, 16 and 20 words. One design in
// three variants: a city whose windows receive the finished words, the build
// area with the play button, and the tiles area; the 12- and 20-word screens
// end with a plane, the 16-word screen is a harbour with ship, crane, seal,
// waves and splashes.

#include "Grabble/Scripts/DragAndDropCell.h"
#include "Grabble/Scripts/DragAndDropItem.h"
#include "Screens/AppScreens.h"
#include "Screens/ScreenParts.h"
#include "Screens/Shapes.h"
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
#include <cmath>
#include <functional>
#include <string>
#include <vector>

using namespace ScreenParts;

namespace {

// A city's buildings and windows at scale 1, and the pictures drawn at these
// sizes (assets/art/art_lexicrane.py): buildings standing side by side,
// windows in rows. The phones' city has wider windows whose words read as
// large on a phone as the tablets' do on a tablet.
struct CityArt {
    ws::Vec2 window;
    float windowGapY;
    float buildingPadX;
    float buildingTop;
    float buildingBottom;
    float buildingGapX;
    int fontSize;
    // "<building>3_4": the third building's picture with four floors.
    const char* building;
    const char* windowPane;
    // "<dots>4": the string of lights over four buildings.
    const char* dots;
    // Its pictures of buildings hold one floor more than this at most.
    int mostFloorsDrawn;
    int fewestFloorsDrawn;

    float BuildingWidth() const { return window.x + 2 * buildingPadX; }
};

constexpr CityArt TabletCity{
    {236, 70}, 16, 20, 50, 30, 30, 40, "Lexicrane/Building", "Lexicrane/Window", "Lexicrane/Dots", 5, 3};
constexpr CityArt PhoneCity{{540, 124},
                            14,
                            20,
                            44,
                            26,
                            30,
                            96,
                            "Lexicrane/PhoneBuilding",
                            "Lexicrane/PhoneWindow",
                            "Lexicrane/PhoneDots",
                            10,
                            1};

// The fixed parts of the design, in design units.
struct Layout {
    static constexpr ws::Vec2 waves{2732, 300};
    // Everything that rises at the end starts this far below the bottom edge.
    static constexpr float belowScreen = -420;
};

// What differs between the layout classes. Positions are of each part's
// reference point from its anchor: in landscape on a tablet everything is
// placed from the middle of the screen within the central 2048 units, as it
// always was; upright and on a phone the city hangs from the top edge and
// the tiles stand on the bottom edge, so a longer screen only opens the
// space between them.
struct WordBuildingDesign {
    // The city: the street line's middle (landscape tablet) or its top.
    const CityArt* city;
    ws::Vec2 cityAnchor;
    float cityPivotY;
    ws::Vec2 cityAt;
    // Scaled up to this, while the city fits the screen's width and this height.
    float cityMaxScale;
    float cityMaxHeight;
    // At most this many buildings side by side (fewer if the screen is narrower).
    int cityMaxBuildings;
    // Where this is not 0, the city shows as many floors as fit above this
    // many units from the bottom edge, and its windows a page at a time:
    // the page of the window the next finished word goes to.
    float cityPagedAbove;
    // The build area: the middle of its left edge, from the anchor (x from
    // the middle of the screen, less half its width).
    ws::Vec2 buildAnchor;
    float buildY;
    ws::Vec2 buildArea;
    // At the top of its pulse (1.25 times) it ends about at the first tile.
    float playButtonSize;
    int infoFontSize;
    // The tiles: as many columns as tileRows rows need, up to tileMaxColumns;
    // a tile as wide as tile.x unless the screen is too narrow for them.
    ws::Vec2 tilesAnchor;
    float tilesPivotY;
    float tilesY;
    ws::Vec2 tile;
    ws::Vec2 tileGap;
    ws::Vec2 tilesTrayPad;
    int tileRows;
    int tileMaxColumns;
    // Tiles grow (in fewer columns) for a level whose widest tile needs it,
    // rather than all its tiles getting a smaller font, as far as the rows
    // stay at most this many (0: the tiles keep their width).
    int widenTilesRowsMost;
    int tileFontSize;
    // Where a level's widest tile does not fit its slot in the rows above
    // at the class's font (a 16:9 phone sideways has no room for week 21's
    // nine columns), the tiles take this many rows instead (0: never), in
    // a tray that stands this high with these gaps and pads, and the build
    // area and the city make way for it.
    int longTileRows;
    float longTilesY;
    ws::Vec2 longTileGap;
    ws::Vec2 longTilesTrayPad;
    float longBuildY;
    float longBuildHeight;
    float longCityPagedAbove;
    // Where the plane waits, clear of the windows, the build area and the
    // tiles: beside the build area under the city's last floor sideways on
    // a phone, under the city upright on a tablet, and smaller beside the
    // city's first floor upright on a phone, where nothing else leaves room.
    ws::Vec2 planeAnchor;
    ws::Vec2 planeAt;
    ws::Vec2 plane;
    // The ship's reference point is its bottom-left corner. It waits where
    // the ship anchor and shipAt put it (on a tablet sideways, on the water
    // beside the tiles; elsewhere just beyond the right edge, on the water
    // the tiles cover) and sails across the water to its berth at the
    // bottom left, shrinking to the berth's scale.
    ws::Vec2 ship;
    ws::Vec2 shipAnchor;
    ws::Vec2 shipAt;
    ws::Vec2 shipBerthAnchor;
    ws::Vec2 shipBerth;
    float shipBerthScale;
    // The crane's is the top of its jib: rising and shrinking about it to
    // where it stands at the end, on the skyline clear of the navigation bar
    // and the great-work picture, the crane seems to move far off.
    ws::Vec2 crane;
    ws::Vec2 craneAnchor;
    ws::Vec2 craneAt;
    ws::Vec2 craneAwayAnchor;
    ws::Vec2 craneAway;
    float craneAwayScale;
    // The seal and the splashes rise on both sides of the restart button,
    // a splash behind the seal's back, none over its face.
    ws::Vec2 seal;
    float sealX;
    ws::Vec2 splash;
    float splashXs[4];
    ws::Vec2 greatWork;
    float greatWorkY;
    // The restart button in the bottom-right corner, its popover in the middle.
    float restartButtonSize;
    ws::Vec2 restartCard;
    float restartQuestionY;
    int restartQuestionFontSize;
    float popoverButtonSize;
    // Upright, where the tiles stood and the sand would be bare once they
    // are away (the ending and a complete level): a park from the bottom
    // edge, on the plane's screens (none where this is null).
    const char* park = nullptr;
    ws::Vec2 parkSize{};
};

constexpr ws::Vec2 Middle{0.5f, 0.5f};
constexpr ws::Vec2 Top{0.5f, 1};
constexpr ws::Vec2 Bottom{0.5f, 0};
// Where the city meets the sand in the background, which covers an upright
// screen by its height.
constexpr ws::Vec2 Skyline{0.5f, 0.547f};

// clang-format off
// Landscape tablet: the design as it always was.
constexpr WordBuildingDesign TabletSideways{&TabletCity, Middle, 0, {0, 70}, 1, 600, 5, 0,
     Middle, -20, {1400, 176}, 150, 48,
     Middle, 0.5f, -455, {256, 146}, {30, 30}, {46, 40}, 3, 6, 0, 70,
     0, 0, {}, {}, 0, 0, 0,
     Middle, {888, 400}, {250, 115}, {272, 195}, Middle, {750, -740}, {0, 0}, {27, 143}, 0.4f,
     {330, 760}, Middle, {-852, -6}, Middle, {-852, 527.4f}, 0.55f,
     {330, 260}, -520, {230, 210}, {-900, -640, 640, 900}, {760, 640}, 90,
     170, {1100, 640}, -250, 76, 170};
// clang-format on

// A landscape tablet as wide as 16:9 or wider (a 21:9 monitor): larger tiles
// in two long rows and a longer build area span the width below the city,
// rather than leaving wide empty bands beside the 4:3 layout. A smaller
// crane stands at the left end beside the build area; the ship waits at the
// right end, beside the tiles on a 21:9 screen (on a 16:9 one the tiles
// cover it, and the water, until the harbour's ending).
constexpr WordBuildingDesign WideTabletSideways = [] {
    WordBuildingDesign d = TabletSideways;
    d.buildArea = {2200, 200};
    d.buildY = -60;
    d.playButtonSize = 170;
    d.infoFontSize = 54;
    d.tilesY = -470;
    d.tile = {300, 170};
    d.tileRows = 2;
    d.tileMaxColumns = 9;
    d.tileFontSize = 80;
    d.shipAnchor = {1, 0};
    d.shipAt = {-332, 110};
    d.crane = {200, 460};
    d.craneAnchor = d.craneAwayAnchor = {0, 0.5f};
    d.craneAt = {150, 215};
    d.craneAway = {150, 360};
    return d;
}();
// Landscape tablets at least this many design units wide (16:9 is 2731).
constexpr float WideTabletFrom = 2600;

// clang-format off
constexpr PerClass<WordBuildingDesign> Designs = {{
    TabletSideways,
    // Landscape phone: the city above, the build area, and two long rows of tiles.
    {&PhoneCity, Top, 1, {0, -310}, 1, 2000, 5, 830,
     Bottom, 700, {2100, 240}, 206, 72,
     Bottom, 0, 20, {300, 240}, {16, 16}, {30, 24}, 2, 9, 2, 94,
     3, 16, {16, 10}, {30, 16}, 913, 230, 1032,
     Middle, {1190, 64}, {250, 115}, {272, 195}, {1, 0}, {40, 110}, {0, 0}, {30, 120}, 0.5f,
     {200, 460}, Middle, {-1150, 420}, Middle, {-1100, 365}, 0.55f,
     {330, 260}, -520, {230, 210}, {-900, -640, 640, 900}, {760, 640}, 60,
     210, {1600, 1000}, -300, 90, 220},
    // Portrait tablet: the city on top, then the build area and four rows of five tiles.
    {&TabletCity, Top, 1, {0, -270}, 1.2f, 700, 4, 0,
     Bottom, 934, {1400, 176}, 150, 48,
     Bottom, 0, 47, {256, 146}, {30, 30}, {46, 40}, 3, 5, 6, 70,
     0, 0, {}, {}, 0, 0, 0,
     Middle, {520, 80}, {250, 115}, {272, 195}, {1, 0}, {40, 300}, {0, 0}, {30, 300}, 0.55f,
     {110, 250}, Middle, {-600, 259}, Middle, {-600, 376}, 1,
     {330, 260}, -290, {230, 210}, {-650, -420, 420, 650}, {900, 760}, 200,
     170, {1300, 760}, -300, 76, 170, "Lexicrane/TabletPark", {1536, 720}},
    // Portrait phone: the city on top, the build area, and the tiles in four columns.
    {&PhoneCity, Top, 1, {0, -360}, 1, 4000, 2, 1710,
     Bottom, 1565, {1480, 250}, 206, 72,
     Bottom, 0, 40, {340, 240}, {24, 22}, {40, 36}, 3, 4, 5, 96,
     0, 0, {}, {}, 0, 0, 0,
     Top, {680, -466}, {160, 74}, {272, 195}, {1, 0}, {40, 420}, {0, 0}, {40, 400}, 0.7f,
     {130, 300}, Middle, {-682, 640}, Skyline, {-640, 330}, 1,
     {330, 260}, -290, {230, 210}, {-650, -420, 420, 650}, {1100, 926}, 300,
     210, {1440, 900}, -300, 80, 220, "Lexicrane/Park", {1536, 1240}},
}};
// clang-format on

// The tiles of the level the screen is built for. The tray's grid follows
// them, and so, where a class gives a level of long tiles more rows, do the
// build area and the city; one word-building screen is open at a time.
struct LevelTiles {
    int slots = 0;
    std::vector<std::string> texts;
};
LevelTiles& BuiltLevelTiles() {
    static LevelTiles tiles;
    return tiles;
}

float WidestTile(const WordBuildingDesign& d, const std::vector<std::string>& tiles);
// Room kept between a tile's text and each side of it, clear of its rim.
constexpr float TileTextPadX = 26;

// The tray's room across, and the widest a tile can be in the fewest
// columns that keep `slots` within the most rows the class widens tiles to.
float TrayRoom(const WordBuildingDesign& d) {
    return DesignScreenSize().x - 40 - 2 * d.tilesTrayPad.x;
}
float WidestSlot(const WordBuildingDesign& d, int slots) {
    const int fewest = (slots + d.widenTilesRowsMost - 1) / d.widenTilesRowsMost;
    return (TrayRoom(d) - static_cast<float>(fewest - 1) * d.tileGap.x) / static_cast<float>(fewest);
}

// Whether the widest of the level's tiles fits its slot at the class's font
// in the most rows the class widens tiles to.
bool LongTilesFit(const WordBuildingDesign& d, const LevelTiles& level) {
    if (d.widenTilesRowsMost <= 0 || level.slots <= 0)
        return true;
    return WidestTile(d, level.texts) + 2 * TileTextPadX <= WidestSlot(d, level.slots) + 0.01f;
}

// The class's design values for the screen's width and the level the
// screen is built for.
WordBuildingDesign ForScreenAndLevel(const WordBuildingDesign& classDesign) {
    const bool wide =
        CurrentLayoutClass() == ws::LayoutClass::LandscapeTablet && DesignScreenSize().x >= WideTabletFrom;
    const WordBuildingDesign& d = wide ? WideTabletSideways : classDesign;
    if (d.longTileRows <= 0 || LongTilesFit(d, BuiltLevelTiles()))
        return d;
    WordBuildingDesign tall = d;
    tall.tileRows = tall.widenTilesRowsMost = d.longTileRows;
    tall.tilesY = d.longTilesY;
    tall.tileGap = d.longTileGap;
    tall.tilesTrayPad = d.longTilesTrayPad;
    tall.buildY = d.longBuildY;
    tall.buildArea.y = d.longBuildHeight;
    tall.cityPagedAbove = d.longCityPagedAbove;
    return tall;
}

// The screen's designs, read for the screen's width and the level it is
// built for.
class LevelDesign {
public:
    using Apply = std::function<void(ws::Object&, const WordBuildingDesign&)>;
    WordBuildingDesign Now() const { return ForScreenAndLevel(design.Now()); }
    ws::Object* Shape(ws::Object* object, Apply apply) const {
        return design.Shape(object, [apply = std::move(apply)](ws::Object& o, const WordBuildingDesign& d) {
            apply(o, ForScreenAndLevel(d));
        });
    }
    ws::Object* Place(ws::Object* object, std::function<Frame(const WordBuildingDesign&)> frameOf) const {
        return Shape(object, [frameOf = std::move(frameOf)](ws::Object& o, const WordBuildingDesign& d) {
            ApplyFrame(o, frameOf(d));
        });
    }
    ws::Object* Font(ws::Object* object, std::function<int(const WordBuildingDesign&)> sizeOf) const {
        return Shape(object, [sizeOf = std::move(sizeOf)](ws::Object& o, const WordBuildingDesign& d) {
            SetFontSizes(o, sizeOf(d));
        });
    }
    void ConfirmAndCancel(ws::Object* card, const std::string& name,
                          std::function<ConfirmAndCancelPlace(const WordBuildingDesign&)> placeOf) const {
        design.ConfirmAndCancel(card, name, std::move(placeOf));
    }

private:
    Design<WordBuildingDesign> design{Designs};
};

const LevelDesign Shapes;

// The city of a variant in a class: its buildings side by side, the floors
// of each, the floors shown at once (a page; all of them unless the class
// pages its city), and its scale.
struct CityGrid {
    const CityArt* art;
    int buildings;
    int floors;
    int floorsShown;
    ws::Vec2 size; // of the floors shown, at scale 1
    float scale;
};

float BuildingHeight(const CityArt& art, int floors) {
    return art.buildingTop + art.buildingBottom + static_cast<float>(floors) * art.window.y +
           static_cast<float>(floors - 1) * art.windowGapY;
}

ws::Vec2 CitySize(const CityArt& art, int buildings, int floors) {
    return {static_cast<float>(buildings) * art.BuildingWidth() +
                static_cast<float>(buildings - 1) * art.buildingGapX,
            BuildingHeight(art, floors)};
}

// The city is scaled up as far as the class allows and the screen's width
// and the class's height for it leave room (the string of lights included).
float CityScale(const WordBuildingDesign& d, ws::Vec2 city) {
    const ws::Vec2 screen = DesignScreenSize();
    const float byWidth = (screen.x - 16) / (city.x + 40);
    const float byHeight = d.cityMaxHeight / (city.y + 64);
    return std::max(0.1f, std::min({d.cityMaxScale, byWidth, byHeight}));
}

CityGrid CityGridFor(const WordBuildingDesign& d, int words, int mostBuildings) {
    const CityArt& art = *d.city;
    const ws::Vec2 screen = DesignScreenSize();
    // As many buildings as fit the width at scale 1, so that a phone's
    // city keeps its words' size.
    const int fitting =
        static_cast<int>((screen.x - 56 + art.buildingGapX) / (art.BuildingWidth() + art.buildingGapX));
    const int buildings = std::max(1, std::min({mostBuildings, d.cityMaxBuildings, fitting}));
    const int floors = std::clamp((words + buildings - 1) / buildings, 1, art.mostFloorsDrawn);
    int shown = floors;
    if (d.cityPagedAbove > 0) {
        const float room = screen.y - std::abs(d.cityAt.y) - d.cityPagedAbove;
        const float perFloor = art.window.y + art.windowGapY;
        const int fit =
            static_cast<int>((room - art.buildingTop - art.buildingBottom + art.windowGapY) / perFloor);
        shown = std::clamp(fit, 1, floors);
    }
    const ws::Vec2 size = CitySize(art, buildings, shown);
    return {&art, buildings, floors, shown, size, CityScale(d, size)};
}

// The page that holds the window the city keeps in view.
int CityPageFor(const CityGrid& grid, int words, int windowOnView) {
    const int perPage = grid.buildings * grid.floorsShown;
    return std::clamp(windowOnView, 0, words - 1) / std::max(1, perPage);
}

// The tiles' grid for a number of slots in a class.
struct TileGrid {
    int columns;
    int rows;
    ws::Vec2 tile;
};

// The width of the widest of `tiles` at the class's font size.
float WidestTile(const WordBuildingDesign& d, const std::vector<std::string>& tiles) {
    const ws::FontMetrics& metrics = ws::FontMetrics::Current();
    float widest = 0;
    for (const std::string& tile : tiles)
        widest = std::max(widest, metrics.LineWidth(LabelFont, d.tileFontSize, tile));
    return widest;
}

TileGrid TileGridFor(const WordBuildingDesign& d, int slots, const std::vector<std::string>& tiles) {
    const float room = TrayRoom(d);
    float tileWidth = d.tile.x;
    int most = d.tileMaxColumns;
    if (d.widenTilesRowsMost > 0) {
        // At least as many columns as keep the rows within the most.
        const float widest = WidestSlot(d, slots);
        tileWidth = std::min({std::max(tileWidth, WidestTile(d, tiles) + 2 * TileTextPadX), room, widest});
        // (A hair over, so that exactly `fewest` columns of the widest
        // tiles count as fitting.)
        const float fit = (room + d.tileGap.x) / (tileWidth + d.tileGap.x) + 0.001f;
        most = std::max(1, std::min(most, static_cast<int>(fit)));
    }
    const int columns = std::clamp((slots + d.tileRows - 1) / d.tileRows, 1, most);
    const int rows = (slots + columns - 1) / columns;
    const float fitting =
        (room - static_cast<float>(columns - 1) * d.tileGap.x) / static_cast<float>(columns);
    return {columns, rows, {std::min(tileWidth, fitting), d.tile.y}};
}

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
    // The buildings of the tablets' city in landscape.
    int buildings;
    bool harbour;
};

constexpr Variant Variants[] = {{3, 12, 4, false}, {7, 16, 4, true}, {6, 20, 5, false}};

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

// Where the buildings, windows and lights of the page shown stand, in the
// city's box at scale 1; windows of the other pages are hidden.
struct CityParts {
    ws::Ref<ws::Object> area;
    ws::Ref<ws::Object> dots;
    std::vector<ws::Ref<ws::Object>> buildings;
    std::vector<ws::Ref<ws::Object>> windows;
};

void LayOutCity(const CityParts& parts, const WordBuildingDesign& d, const Variant& v, int windowOnView) {
    ws::Object* area = parts.area.Get();
    if (!area)
        return;
    const CityGrid grid = CityGridFor(d, v.words, v.buildings);
    const CityArt& art = *grid.art;
    const int page = CityPageFor(grid, v.words, windowOnView);
    const int perPage = grid.buildings * grid.floorsShown;
    const int pageFloors =
        std::min(grid.floorsShown, (v.words - page * perPage + grid.buildings - 1) / grid.buildings);
    const int floorsDrawn = std::max(pageFloors, art.fewestFloorsDrawn);
    ApplyFrame(*area, Frame{d.cityAnchor, d.cityAt, grid.size, {0.5f, d.cityPivotY}});
    area->Transform().localScale = {grid.scale, grid.scale, 1};

    const float buildingW = art.BuildingWidth();
    const float left = -grid.size.x / 2 + buildingW / 2;
    const float top = grid.size.y / 2;
    for (std::size_t b = 0; b < parts.buildings.size(); ++b) {
        ws::Object* building = parts.buildings[b].Get();
        if (!building)
            continue;
        const bool shown = static_cast<int>(b) < grid.buildings;
        building->SetActive(shown);
        if (!shown)
            continue;
        // The buildings hang from the city's top edge: a shorter last page
        // has shorter buildings.
        const float height = BuildingHeight(art, floorsDrawn);
        ApplyFrame(*building,
                   Frame{Middle,
                         {left + static_cast<float>(b) * (buildingW + art.buildingGapX), top - height / 2},
                         {buildingW, height}});
        if (ws::Image* picture = building->GetComponent<ws::Image>())
            picture->sprite =
                std::string(art.building) + std::to_string(b % 5 + 1) + "_" + std::to_string(floorsDrawn);
    }
    for (std::size_t i = 0; i < parts.windows.size(); ++i) {
        ws::Object* window = parts.windows[i].Get();
        if (!window)
            continue;
        const int index = static_cast<int>(i);
        window->SetActive(index / perPage == page);
        // Windows are numbered in reading order across the city, page by page.
        const int column = index % grid.buildings;
        const int floor = (index / grid.buildings) % grid.floorsShown;
        const float x = left + static_cast<float>(column) * (buildingW + art.buildingGapX);
        const float y = top - art.buildingTop - art.window.y / 2 -
                        static_cast<float>(floor) * (art.window.y + art.windowGapY);
        ApplyFrame(*window, Frame{Middle, {x, y}, art.window});
        if (ws::Image* pane = window->GetComponent<ws::Image>())
            pane->sprite = art.windowPane;
        SetFontSizes(*window, art.fontSize);
    }
    // The string of lights hangs above the city, as wide as the screen lets
    // it be beyond the city's ends.
    if (ws::Object* dots = parts.dots.Get()) {
        const float room = (DesignScreenSize().x - 16) / grid.scale;
        ApplyFrame(*dots, Frame{{0.5f, 1}, {0, 34}, {std::min(grid.size.x + 120, room), 60}, {0.5f, 0.5f}});
        if (ws::Image* picture = dots->GetComponent<ws::Image>())
            picture->sprite = std::string(art.dots) + std::to_string(grid.buildings);
    }
}

// Shown by the controller once the tiles are away; drawn only in the
// classes that have a park.
void BuildPark(ws::Object* canvas, LXC_City12& controller) {
    ws::Object* park = MakePicture("ParkImage", canvas, Bottom, {}, {}, ws::Sprite{});
    Shapes.Shape(park, [](ws::Object& o, const WordBuildingDesign& d) {
        ApplyFrame(o, Frame{Bottom, {0, 0}, d.parkSize, {0.5f, 0}});
        if (ws::Image* picture = o.GetComponent<ws::Image>()) {
            picture->sprite = d.park;
            picture->SetEnabled(d.park != nullptr);
        }
    });
    park->SetActive(false);
    controller.parkImage = park;
}

void BuildCity(ws::Object* canvas, const Variant& v, LXC_City12& controller) {
    CityParts parts;
    ws::Object* area = MakeBox("WindowsArea", canvas, Middle, {}, {});
    parts.area = area;
    controller.windowsArea = area;
    // Every building a class may show; the windows stand over them.
    for (int b = 0; b < v.buildings; ++b)
        parts.buildings.emplace_back(
            MakePicture("Building" + std::to_string(b + 1), area, Middle, {}, {}, ws::Sprite{}));
    controller.windows.resize(static_cast<std::size_t>(v.words));
    for (int i = 0; i < v.words; ++i) {
        ws::Object* window = MakeBox("Window" + std::to_string(i + 1), area, Middle, {}, {});
        ws::Image* pane = AddImage(window, {});
        pane->raycastTarget = false;
        pane->color = WindowTints[i % 4];
        ws::Object* label = MakeStretched("Label", window);
        AddLabel(label, "", TabletCity.fontSize, WindowWords[i % 4]);
        controller.windows[static_cast<std::size_t>(i)] = window;
        parts.windows.emplace_back(window);
    }
    ws::Object* dots = MakePicture("DotsImage", area, {0.5f, 1}, {}, {}, ws::Sprite{});
    parts.dots = dots;
    controller.dotsImage = dots;
    // The whole city scales as one, its windows' words with it. It is laid
    // out again when a word lands, for a city shown a page at a time.
    const ws::Ref<LXC_City12> city(&controller);
    Shapes.Shape(area, [parts, v, city](ws::Object&, const WordBuildingDesign& d) {
        const LXC_City12* c = city.Get();
        LayOutCity(parts, d, v, c ? c->WindowOnView() : 0);
    });
    controller.cityChanged = [parts, v, city] {
        const LXC_City12* c = city.Get();
        LayOutCity(parts, Shapes.Now(), v, c ? c->WindowOnView() : 0);
    };
}

// A picture of the harbour's ending and the mark of where it ends: an
// undrawn box of the same size and reference point, scaled as the picture
// ends, that the controller reads when the ending starts and again after a
// change of shape.
struct EndingPlaces {
    ws::Vec2 pivot;
    ws::Vec2 WordBuildingDesign::*size;
    ws::Vec2 WordBuildingDesign::*waitAnchor;
    ws::Vec2 WordBuildingDesign::*waitAt;
    ws::Vec2 WordBuildingDesign::*endAnchor;
    ws::Vec2 WordBuildingDesign::*endAt;
    float WordBuildingDesign::*endScale;
};

ws::Object* MakeEndingPicture(const std::string& name, ws::Object* canvas, const char* sprite,
                              const EndingPlaces& p, ws::Ref<ws::Object>& endMark) {
    ws::Object* object = MakePicture(name, canvas, Middle, {}, {}, sprite);
    Shapes.Place(object, [p](const WordBuildingDesign& d) {
        return Frame{d.*p.waitAnchor, d.*p.waitAt, d.*p.size, p.pivot};
    });
    ws::Object* mark = MakeBox(name + "End", canvas, Middle, {}, {});
    Shapes.Shape(mark, [p](ws::Object& o, const WordBuildingDesign& d) {
        ApplyFrame(o, Frame{d.*p.endAnchor, d.*p.endAt, d.*p.size, p.pivot});
        o.Transform().localScale = {d.*p.endScale, d.*p.endScale, 1};
    });
    // Hidden: a mark is read, never drawn, hit or focused.
    mark->SetActive(false);
    endMark = mark;
    return object;
}

void BuildCrane(ws::Object* canvas, LXC_City12& controller) {
    controller.craneImage = MakeEndingPicture("CraneImage", canvas, "Lexicrane/Crane",
                                              {{0.5f, 1},
                                               &WordBuildingDesign::crane,
                                               &WordBuildingDesign::craneAnchor,
                                               &WordBuildingDesign::craneAt,
                                               &WordBuildingDesign::craneAwayAnchor,
                                               &WordBuildingDesign::craneAway,
                                               &WordBuildingDesign::craneAwayScale},
                                              controller.craneEnd);
}

void BuildShip(ws::Object* canvas, LXC_City12& controller) {
    controller.shipImage = MakeEndingPicture("ShipImage", canvas, "Lexicrane/Ship",
                                             {{0, 0},
                                              &WordBuildingDesign::ship,
                                              &WordBuildingDesign::shipAnchor,
                                              &WordBuildingDesign::shipAt,
                                              &WordBuildingDesign::shipBerthAnchor,
                                              &WordBuildingDesign::shipBerth,
                                              &WordBuildingDesign::shipBerthScale},
                                             controller.shipEnd);
}

void BuildHarbourWater(ws::Object* canvas, LXC_City12& controller) {
    // They wait below the bottom edge, their reference point at their bottom
    // middle, and rise onto the screen at the end.
    const auto rising = [canvas](const std::string& name, const char* sprite,
                                 std::function<Frame(const WordBuildingDesign&)> frameOf) {
        ws::Object* object = MakePicture(name, canvas, Bottom, {}, {}, sprite);
        Shapes.Place(object, std::move(frameOf));
        return object;
    };
    const ws::Vec2 pivot{0.5f, 0};
    controller.wavesImage = rising("WavesImage", "Lexicrane/Waves", [pivot](const WordBuildingDesign&) {
        const float width = std::max(Layout::waves.x, DesignScreenSize().x);
        return Frame{Bottom, {0, Layout::belowScreen}, {width, Layout::waves.y}, pivot};
    });
    controller.sealImage = rising("SealImage", "Lexicrane/Seal", [pivot](const WordBuildingDesign& d) {
        return Frame{Bottom, {d.sealX, Layout::belowScreen}, d.seal, pivot};
    });
    const char* names[] = {"LeftSplash1Image", "LeftSplash2Image", "RightSplash1Image", "RightSplash2Image"};
    ws::Ref<ws::Object>* fields[] = {&controller.leftSplash1Image, &controller.leftSplash2Image,
                                     &controller.rightSplash1Image, &controller.rightSplash2Image};
    for (int i = 0; i < 4; ++i)
        *fields[i] = rising(names[i], i % 2 == 0 ? "Lexicrane/Splash1" : "Lexicrane/Splash2",
                            [i, pivot](const WordBuildingDesign& d) {
                                return Frame{Bottom, {d.splashXs[i], Layout::belowScreen}, d.splash, pivot};
                            });
}

void BuildGreatWork(ws::Object* canvas, LXC_City12& controller) {
    ws::Object* great = MakePicture("GreatWorkImage", canvas, Middle, {}, {}, "Lexicrane/GreatWork");
    Shapes.Place(great, [](const WordBuildingDesign& d) {
        return Frame{Middle, {0, d.greatWorkY}, d.greatWork};
    });
    great->SetActive(false);
    controller.greatWorkImage = great;
}

// The build area's reference point is the middle of its left edge: the
// placed tiles start firstTileOffset units to its right.
Frame BuildAreaFrame(const WordBuildingDesign& d) {
    const float width = std::min(d.buildArea.x, DesignScreenSize().x - 40);
    return Frame{d.buildAnchor, {-width / 2, d.buildY}, {width, d.buildArea.y}, {0, 0.5f}};
}

void BuildBuildArea(ws::Object* canvas, LXC_City12& controller, const ws::Ref<LXC_City12>& city) {
    ws::Object* area = MakeBox("BuildArea", canvas, Middle, {}, {});
    Shapes.Place(area, BuildAreaFrame);
    AddImage(area, "Lexicrane/BuildArea")->raycastTarget = false;
    controller.buildArea = area;

    // The info label comes first: it is the build area's label, found before
    // anything below the drop cell (a dropped tile waits there to be
    // destroyed) and before the placed tiles.
    constexpr float offset = LXC_City12::firstTileOffset;
    ws::Object* info = MakeBox("InfoLabel", area, {0, 0.5f}, {}, {});
    Shapes.Place(info, [](const WordBuildingDesign& d) {
        const float width = BuildAreaFrame(d).size.x;
        return Frame{{0, 0.5f}, {offset, 0}, {width - offset - 40, d.buildArea.y}, {0, 0.5f}};
    });
    AddLabel(info, "Drop the tiles here", 48, InfoText, ws::TextAnchor::MiddleCenter, BodyFont);
    Shapes.Font(info, [](const WordBuildingDesign& d) { return d.infoFontSize; });

    ws::Object* dropObject = MakeBox("DroppableCell", area, {0, 0.5f}, {}, {});
    Shapes.Place(dropObject, [](const WordBuildingDesign& d) {
        const float width = BuildAreaFrame(d).size.x;
        return Frame{{0, 0.5f}, {offset, 0}, {width - offset, d.buildArea.y}, {0, 0.5f}};
    });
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
        MakePictureButton("PlayButton", area, {0, 0.5f}, {}, {}, "Lexicrane/PlayButton",
                          "Lexicrane/PlayButton_Pressed", CallOn(city, &LXC_City12::PlayCurrentWord));
    Shapes.Place(play->GetObject(), [](const WordBuildingDesign& d) {
        return Frame{{0, 0.5f}, {offset / 2 + 4, 0}, {d.playButtonSize, d.playButtonSize}, {0.5f, 0.5f}};
    });
    // A complete level switches it off, and it looks so.
    play->disabledSprite = "Lexicrane/PlayButton_Off";
    controller.playButton = play->GetObject();
}

// The tiles' font size: the class's, or smaller for a level whose widest
// tile ("strong", "scribe") would otherwise touch the rim of a tile of
// `tileWidth`. One size for every tile of the level, so the tiles read alike.
int TileFontSizeFor(const std::vector<std::string>& tiles, int fontSize, float tileWidth) {
    return FontSizeToFit(LabelFont, fontSize, tileWidth - 2 * TileTextPadX, tiles);
}

void BuildTilesArea(ws::Object* canvas, LXC_City12& controller, int slots, int tilesShown,
                    const std::vector<std::string>& tileTexts) {
    // The tray holds the rows the level's tiles fill; the slots beyond them
    // leave the screen when the level is set up.
    const auto trayRows = [tilesShown](const TileGrid& grid) {
        return std::clamp((tilesShown + grid.columns - 1) / grid.columns, 1, grid.rows);
    };
    ws::Object* area = MakeBox("TilesArea", canvas, Middle, {}, {});
    ws::Image* tray = AddImage(area, {});
    tray->raycastTarget = false;
    const ws::Ref<ws::Image> trayImage(tray);
    Shapes.Shape(area, [slots, trayRows, trayImage, tileTexts](ws::Object& o, const WordBuildingDesign& d) {
        const TileGrid grid = TileGridFor(d, slots, tileTexts);
        const int rows = trayRows(grid);
        const float gridW = static_cast<float>(grid.columns) * grid.tile.x +
                            static_cast<float>(grid.columns - 1) * d.tileGap.x;
        const float gridH =
            static_cast<float>(rows) * grid.tile.y + static_cast<float>(rows - 1) * d.tileGap.y;
        ApplyFrame(o, Frame{d.tilesAnchor,
                            {0, d.tilesY},
                            {gridW + 2 * d.tilesTrayPad.x, gridH + 2 * d.tilesTrayPad.y},
                            {0.5f, d.tilesPivotY}});
        if (ws::Image* image = trayImage.Get())
            image->sprite = "Lexicrane/TilesTray" + std::to_string(grid.columns) + "x" + std::to_string(rows);
    });
    controller.tilesArea = area;
    for (int i = 0; i < slots; ++i) {
        // Slot and tile share the middle of their left edge as reference
        // point, and the tile stretches over whatever holds it: its slot, or
        // a placed tile's cell exactly as wide as its text.
        ws::Object* slot = MakeBox("TileSlot" + std::to_string(i + 1), area, {0, 1}, {}, {});
        Shapes.Place(slot, [i, slots, tileTexts](const WordBuildingDesign& d) {
            const TileGrid grid = TileGridFor(d, slots, tileTexts);
            const int row = i / grid.columns;
            const int column = i % grid.columns;
            const float x = d.tilesTrayPad.x + static_cast<float>(column) * (grid.tile.x + d.tileGap.x);
            const float y =
                -d.tilesTrayPad.y - static_cast<float>(row) * (grid.tile.y + d.tileGap.y) - grid.tile.y / 2;
            return Frame{{0, 1}, {x, y}, grid.tile, {0, 0.5f}};
        });
        auto* cell = slot->AddComponent<DragAndDropCell>();
        cell->cellType = DragAndDropCell::CellType::DragOnly;
        cell->unlimitedSource = true;
        ws::Object* tile = MakeStretched("Tile", slot);
        tile->Transform().pivot = {0, 0.5f};
        AddImage(tile, "Lexicrane/Tile");
        auto* item = tile->AddComponent<DragAndDropItem>();
        ws::Object* label = MakeStretched("Label", tile);
        AddLabel(label, "", 70, TileText);
        Shapes.Font(label, [slots, tileTexts](const WordBuildingDesign& d) {
            return TileFontSizeFor(tileTexts, d.tileFontSize, TileGridFor(d, slots, tileTexts).tile.x);
        });
        controller.items.emplace_back(item);
        controller.tileCells.emplace_back(cell);
    }
}

void BuildRestart(ws::Object* canvas, LXC_City12& controller, const ws::Ref<LXC_City12>& city, bool harbour) {
    ws::Button* restart = MakePictureButton("RestartButton", canvas, {1, 0}, {}, {},
                                            "Lexicrane/RestartButton", "Lexicrane/RestartButton_Pressed",
                                            CallOn(city, &LXC_City12::DisplayRestartPopover));
    // In the city it waits in the bottom-right corner. In the harbour that
    // corner holds the ship at 4:3, and a splash once the ship has sailed:
    // there it stands on the water in the middle, where the tiles were,
    // below the great-work picture and between the seal and the splashes.
    Shapes.Place(restart->GetObject(), [harbour](const WordBuildingDesign& d) {
        const ws::Vec2 size{d.restartButtonSize, d.restartButtonSize};
        return harbour ? Frame{{0.5f, 0}, {0, 60}, size} : Frame{{1, 0}, {-60, 60}, size};
    });
    restart->GetObject()->SetActive(false);
    controller.restartButton = restart->GetObject();
}

void BuildRestartPopover(ws::Object* canvas, LXC_City12& controller, const ws::Ref<LXC_City12>& city) {
    ws::Object* card = nullptr;
    ws::Object* popover = MakePopover("RestartPopover", canvas, "Lexicrane/RestartPopover", {0, 0},
                                      Designs[0].restartCard, &card);
    Shapes.Place(card, [](const WordBuildingDesign& d) { return Frame{Middle, {0, 0}, d.restartCard}; });
    card->GetComponent<ws::Image>()->raycastTarget = false;
    // Below the card's circular arrow, above its two buttons.
    ws::Object* question = MakeBox("RestartQuestion", card, {0.5f, 1}, {}, {});
    Shapes.Place(question, [](const WordBuildingDesign& d) {
        return Frame{
            {0.5f, 1}, {0, d.restartQuestionY}, {d.restartCard.x - 100, 1.5f * d.restartQuestionFontSize}};
    });
    AddLabel(question, "Build these words again?", 76, Purple);
    Shapes.Font(question, [](const WordBuildingDesign& d) { return d.restartQuestionFontSize; });
    AddConfirmAndCancel(card, "Restart", "Lexicrane", Designs[0].restartCard.x / 4, 60,
                        Designs[0].popoverButtonSize, CallOn(city, &LXC_City12::RestartLevel),
                        CallOn(city, &LXC_City12::DismissRestartScreen));
    Shapes.ConfirmAndCancel(card, "Restart", [](const WordBuildingDesign& d) {
        return ConfirmAndCancelPlace{d.restartCard.x / 4, 60, d.popoverButtonSize};
    });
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
    const LXC_Level* current = ApplicationModel::LXC_CurrentLevel;
    // A teacher's week may bring more tiles than the built-in weeks of its
    // size (up to the tray's eighteen); it gets a slot for each.
    int slots = TileSlotsFor(v.words);
    if (current && !current->title.empty())
        slots = std::max(slots, static_cast<int>(current->tileStrings.size()));
    BuiltLevelTiles() = {slots, current ? current->tileStrings : std::vector<std::string>{}};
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
    if (!v.harbour)
        BuildPark(canvas, *controller);
    if (v.harbour) {
        // The water's pictures wait below the screen; at the end the ship
        // sails in front of them, while the tiles and the build area, drawn
        // over all of it during the game, are hidden.
        BuildCrane(canvas, *controller);
        BuildHarbourWater(canvas, *controller);
        BuildShip(canvas, *controller);
    }
    BuildBuildArea(canvas, *controller, city);
    BuildTilesArea(canvas, *controller, slots,
                   current ? static_cast<int>(current->tileStrings.size()) : slots,
                   current ? current->tileStrings : std::vector<std::string>{});

    // Finished-word panels rest over their windows, above everything of the
    // game; the first waits hidden over the build area, as large as a window
    // of the city as it is scaled.
    ws::Object* panels = MakeStretched("FinishedWords", canvas);
    ws::Object* panel = MakeBox("CorrectArea", panels, Middle, {}, {});
    panel->SetTag("CorrectArea");
    AddImage(panel, "Lexicrane/Window")->raycastTarget = false;
    ws::Object* panelLabel = MakeStretched("Label", panel);
    AddLabel(panelLabel, "", 44, WindowWords[0]);
    Shapes.Shape(panel, [v](ws::Object& o, const WordBuildingDesign& d) {
        const CityGrid grid = CityGridFor(d, v.words, v.buildings);
        const Frame area = BuildAreaFrame(d);
        ApplyFrame(o, Frame{d.buildAnchor,
                            {area.position.x + area.size.x / 2 + LXC_City12::firstTileOffset / 2, d.buildY},
                            grid.art->window * grid.scale,
                            Middle});
        if (ws::Image* image = o.GetComponent<ws::Image>())
            image->sprite = grid.art->windowPane;
        SetFontSizes(o, static_cast<int>(std::lround(static_cast<float>(grid.art->fontSize) * grid.scale)));
    });
    panel->SetActive(false);
    controller->correctArea = panel;

    if (v.harbour) {
        BuildGreatWork(canvas, *controller);
    } else {
        // In front of the windows and their panels, which stay as it flies off.
        ws::Object* plane = MakePicture("PlaneImage", canvas, Middle, {}, {}, "Lexicrane/Plane");
        Shapes.Place(plane, [](const WordBuildingDesign& d) {
            return Frame{d.planeAnchor, d.planeAt, d.plane};
        });
        controller->planeImage = plane;
    }
    BuildRestart(canvas, *controller, city, v.harbour);

    const LXC_Level* level = ApplicationModel::LXC_CurrentLevel;
    std::string title = "Lexicrane!";
    if (level)
        title.append(" ").append(LevelName(*level));
    ws::Object* bar = BuildNavigationBar(canvas, title, CallOn(city, &LXC_City12::DidTapHelpButton));
    if (ws::Object* titleFace = bar->FindChild("TitleBox"))
        if (ws::Object* holder = titleFace->FindChild("TitleHolder"))
            if (ws::Object* face = holder->FindChild("Title"))
                controller->title = face->GetComponent<ws::Text>();
    BuildRestartPopover(canvas, *controller, city);
}
