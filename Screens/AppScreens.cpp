/*
 * Binds each screen index to its builder; registering builds nothing by itself.
 */
#include "Screens/AppScreens.h"

#include "platform/core/Screens.h"

void RegisterAppScreens(ws::Screens& screens) {
    screens.Register(0, BuildHomeScreen);
    screens.Register(1,
                     [](ws::Scene& scene) { BuildLevelChoiceScreen(scene, LevelChoiceKind::WordBuilding); });
    screens.Register(2, [](ws::Scene& scene) { BuildLevelChoiceScreen(scene, LevelChoiceKind::Sorting); });
    // One builder serves three indices; each lambda copies its index, because the loop variable is
    // gone when it runs.
    for (int index : {3, 6, 7})
        screens.Register(index, [index](ws::Scene& scene) { BuildWordBuildingScreen(scene, index); });
    screens.Register(5, BuildCorkScreen);
    screens.Register(4, BuildJarsScreen);
}
