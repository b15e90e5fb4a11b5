#include "Screens/AppSetup.h"

#include "Screens/AppScreens.h"
#include "Screens/PlatformParts.h"

#include "Scripts/AudioScript.h"
#include "Scripts/AudioSource.h"
#include "Scripts/ContentValidation.h"
#include "Scripts/ModelDump.h"

#include <vector>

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
    config.useAudioOutput = [](ws::AudioOutput* output) {
        AudioSource::SetAppBackend(output);
    };
    config.dumpModel = DumpModelJson;
    // One-switch scanning lets the app finish speaking before it moves on.
    config.scanHold = [] {
        return AudioScript::SecondsUntilQuiet();
    };
    AddPlatformParts(config);
    return config;
}
