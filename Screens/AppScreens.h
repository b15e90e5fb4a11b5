#pragma once

namespace ws {
class Scene;
class Screens;
} // namespace ws

// The screens of the app by index: 0 home, 1 word-building level choice,
// 2 sorting level choice, 3 / 7 / 6 word building with 12 / 16 / 20 words,
// 4 closed sort, 5 open sort.
void RegisterAppScreens(ws::Screens& screens);

enum class LevelChoiceKind { WordBuilding, Sorting };

void BuildHomeScreen(ws::Scene& scene);
void BuildLevelChoiceScreen(ws::Scene& scene, LevelChoiceKind kind);
// The open sort: the week's words pinned onto a cork board.
void BuildCorkScreen(ws::Scene& scene);
// Screen 4: the closed sort of the current sorting level.
void BuildJarsScreen(ws::Scene& scene);
// The word-building screen of 12 (index 3), 16 (7) or 20 (6) words.
void BuildWordBuildingScreen(ws::Scene& scene, int index);

// The objects that live for the whole run (the application model, the audio
// player and the platform's own services, natively the crash-reporting
// start-up), made by the first screen that needs them and kept across screen
// changes.
void EnsureAppServices();
