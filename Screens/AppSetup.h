#pragma once

#include "platform/app/AppConfig.h"

#include <optional>
#include <string>

// What the app plugs into the engine layer: its screens, the content check
// that runs before anything else, the audio output for the audio player,
// the model dump and offscreen screenshots.
ws::AppConfig WordStudyConfig();

// Null when the compiled content tables pass every check; otherwise one
// message naming every faulty row, which refuses the start.
std::optional<std::string> CheckContentTables();
