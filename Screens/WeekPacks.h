#pragma once

#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "platform/app/AppConfig.h"

namespace ws {
class ClipStore;
}

// Where the app finds the teacher's week packs, and how it reads them at
// start. A place is a folder that is itself a pack (it holds weeks.txt) or
// holds packs as its subfolders, read in name order.

// The places, in the order their weeks are shown: the user's
// ($XDG_DATA_HOME, else $HOME/.local/share)/wordstudy/weeks, the system's
// (`systemFolder`, normally /usr/share/wordstudy/weeks), then `extra` (the
// --weeks folder) unless it is empty. Each place is listed once.
std::vector<std::filesystem::path> WeekPackPlaces(const std::string& extra, const char* dataHome,
                                                  const char* home,
                                                  const std::filesystem::path& systemFolder);
// The same from the environment.
std::vector<std::filesystem::path> WeekPackPlaces(const std::string& extra);

// Reads every pack of `places` into TeacherWeeks, unless the same places
// were read already and their packs are still there, and adds the packs'
// clips to `clips`. A broken pack is left out with one error in the log.
// Runs before the catalogues are built.
void LoadWeekPacks(const std::vector<std::filesystem::path>& places, ws::ClipStore& clips);

// The same for packs a web page brought (their files in the site), added to
// those read before unless `afresh`.
void LoadWeekPacks(std::span<const ws::ContentPack> packs, bool afresh, ws::ClipStore& clips);
