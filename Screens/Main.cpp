#include "Scripts/ContentValidation.h"
#include "Scripts/ModelDump.h"
#include "platform/app/AppMain.h"
#include "platform/core/Scene.h"
#include "platform/core/Screens.h"

#include <optional>
#include <string>

namespace {

// Broken content tables refuse the start, naming every faulty row.
std::optional<std::string> CheckContent() {
    std::vector<std::string> faults = ValidateLXC_Tables(CompiledLXC_Tables());
    for (std::string& fault : ValidateBNF_Tables(CompiledBNF_Tables()))
        faults.push_back(std::move(fault));
    if (faults.empty())
        return std::nullopt;
    std::string message = "the content tables are broken:";
    for (const std::string& fault : faults)
        message += " " + fault + ";";
    return message;
}

} // namespace

int main(int argc, char** argv) {
    ws::AppConfig config;
    config.startupCheck = CheckContent;
    config.registerScreens = [](ws::Screens& screens) {
        // Screen 0 is an empty placeholder until the home screen is built.
        screens.Register(0, [](ws::Scene&) {});
    };
    config.dumpModel = DumpModelJson;
    return ws::RunApp(argc, argv, config);
}
