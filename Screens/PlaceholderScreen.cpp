/*
 * Builds a simple game screen: a background, the navigation bar and one large centred title. The
 * screen index selects the game's name and help sound, and the current level of that game supplies
 * the week.
 */
#include "Screens/AppScreens.h"
#include "Screens/ScreenParts.h"

#include "Scripts/ApplicationModel.h"
#include "Scripts/AudioScript.h"

#include "platform/core/Object.h"

#include <string>

using namespace ScreenParts;

void BuildPlaceholderScreen(ws::Scene&, int index) {
    EnsureAppServices();
    // Screens 3, 6 and 7 take the word-building texts; every other index gets the Binnify ones.
    const bool wordBuilding = index == 3 || index == 6 || index == 7;
    std::string title = wordBuilding ? "Lexicrane!" : "Binnify!";
    // No current level counts as week 0, which leaves the title without a week; week 3 gives
    // "Binnify! Week 3".
    const int week =
        wordBuilding
            ? (ApplicationModel::LXC_CurrentLevel ? ApplicationModel::LXC_CurrentLevel->weekNumber : 0)
            : (ApplicationModel::BNF_CurrentLevel ? ApplicationModel::BNF_CurrentLevel->weekNumber : 0);
    if (week > 0)
        title += " Week " + std::to_string(week);
    const char* help = wordBuilding ? "Audio/General/QV_LXC_Help_40"
                       : index == 4 ? "Audio/General/QV_Help_Closed_Spelling_120"
                                    : "Audio/General/QV_Open_Help_160";

    ws::Object* canvas = MakeCanvas("GameScreen" + std::to_string(index));
    AddCoverBackground(canvas, "LevelChoice/Background", {2732, 1536});
    // The handler outlives this function; its copied pointer stays valid because it points to a
    // string literal.
    BuildNavigationBar(canvas, wordBuilding ? "Lexicrane!" : "Binnify!",
                       [help] { AudioScript::PlayAudio(help); });
    ws::Object* titleBox = MakeBox("TitleBox", canvas, {0.5f, 0.5f}, {0, 0}, {1800, 240});
    MakeOutlinedLabel("Title", titleBox, title, 150, White, Navy, 9);
}
