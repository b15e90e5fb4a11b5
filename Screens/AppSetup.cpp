#include "Screens/AppSetup.h"

#include "Screens/AppScreens.h"
#include "Screens/PlatformParts.h"
#include "Screens/WeekPacks.h"

#include "Scripts/AudioScript.h"
#include "Scripts/AudioSource.h"
#include "Scripts/ContentValidation.h"
#include "Scripts/ModelDump.h"
#include "Scripts/ModelRestore.h"
#include "Scripts/SpokenName.h"

#include "platform/app/AppOptions.h"
#include "platform/audio/AssetFolder.h"
#include "platform/audio/ClipStore.h"

#include <vector>

namespace {

// The folder of --weeks; empty without it.
std::string& WeeksFolder() {
    static std::string folder;
    return folder;
}

} // namespace

std::optional<std::string> CheckContentTables() {
    const std::vector<std::string> faults = ValidateContentTables();
    if (faults.empty())
        return std::nullopt;
    std::string message = "the content tables are broken:";
    for (const std::string& fault : faults)
        message += " " + fault + ";";
    return message;
}

ws::AppConfig WordStudyConfig() {
    ws::AppConfig config;
    config.startupCheck = CheckContentTables;
    config.registerScreens = RegisterAppScreens;
    // The teacher's week packs are read with the clips, before the catalogues
    // are built and after the fonts that check their words are known.
    config.useOptions = [](const ws::AppOptions& options) {
        WeeksFolder() = options.weeksFolder;
    };
    config.loadClips = [] {
        ws::ClipStore clips = ws::LoadAssetFolderClips();
        LoadWeekPacks(WeekPackPlaces(WeeksFolder()), clips);
        return clips;
    };
    config.usePacks = [](std::span<const ws::ContentPack> packs, bool afresh, ws::ClipStore& clips) {
        LoadWeekPacks(packs, afresh, clips);
    };
    config.useAudioOutput = [](ws::AudioOutput* output) {
        AudioSource::SetAppBackend(output);
    };
    config.dumpModel = DumpModelJson;
    config.restoreModel = RestoreModelJson;
    config.focusName = [](const ws::Object& focused) {
        const std::optional<SpokenName> name = SpokenNameFor(focused);
        return name ? name->text : std::string();
    };
    // One-switch scanning lets the app finish speaking before it moves on.
    config.scanHold = [] {
        return AudioScript::SecondsUntilQuiet();
    };
    AddPlatformParts(config);
    return config;
}
