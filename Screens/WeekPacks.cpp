#include "Screens/WeekPacks.h"

#include "Scripts/TeacherWeeks.h"
#include "Scripts/WeekFit.h"

#include "platform/audio/AssetFolder.h"
#include "platform/audio/ClipStore.h"
#include "platform/core/Log.h"
#include "platform/core/WholeFile.h"
#include "platform/ui/FontMetrics.h"
#include "platform/ui/HeadlessFontMetrics.h"

#include <algorithm>
#include <cstdlib>
#include <system_error>

namespace {

// The packs' clips as last read, added to every clip store asked for later:
// a test run starts the app several times in one process.
struct LoadedPacks {
    std::vector<std::filesystem::path> places;
    ws::ClipStore clips;
    bool done = false;
};

LoadedPacks& Loaded() {
    static LoadedPacks loaded;
    return loaded;
}

bool IsPack(const std::filesystem::path& folder) {
    std::error_code error;
    return std::filesystem::is_regular_file(folder / std::string(TeacherWeeks::WeeksFileName), error);
}

std::vector<std::filesystem::path> PacksIn(const std::filesystem::path& place) {
    if (IsPack(place))
        return {place};
    std::vector<std::filesystem::path> packs;
    std::error_code error;
    for (std::filesystem::directory_iterator entry(place, error), end; !error && entry != end;
         entry.increment(error))
        if (entry->is_directory(error) && IsPack(entry->path()))
            packs.push_back(entry->path());
    std::sort(packs.begin(), packs.end());
    return packs;
}

// Adds one pack from the texts of its weeks file and its manifest, whose
// files lie in `folder`; its clips go into `packClips`. False when it was
// left out (and logged).
bool AddPackTexts(const std::string& where, const std::filesystem::path& folder, const std::string& weeksText,
                  const std::string& manifest, ws::ClipStore& packClips) {
    ws::ClipStore clips;
    clips.Parse(manifest, folder, where + "/" + std::string(ws::ClipStore::ManifestPath));
    std::string problem;
    const bool added = TeacherWeeks::AddPack(
        where, weeksText, [&clips](std::string_view name) { return clips.Find(name) != nullptr; },
        [](WeekFileReport& report, const std::string& file) {
            // The stand-in metrics of a run without fonts measure no font.
            const ws::FontMetrics& metrics = ws::FontMetrics::Current();
            if (!dynamic_cast<const ws::HeadlessFontMetrics*>(&metrics))
                CheckWeekFits(report, file, metrics);
        },
        problem);
    if (!problem.empty())
        ws::Log::Error(problem);
    if (!added)
        return false;
    packClips.AddClips(clips);
    const std::size_t weeks = TeacherWeeks::Packs().back().weeks.size();
    ws::Log::Debug("week pack " + where + ": " + std::to_string(weeks) + " week" + (weeks == 1 ? "" : "s"));
    return true;
}

void ReadPack(const std::filesystem::path& folder, ws::ClipStore& packClips) {
    std::string text;
    std::string manifest;
    std::string error;
    const std::string where = folder.string();
    if (!ws::ReadWholeFile((folder / std::string(TeacherWeeks::WeeksFileName)).string(), text, error)) {
        ws::Log::Error("the week pack " + where + " cannot be read and is left out: " + error);
        return;
    }
    if (!ws::ReadWholeFile((folder / std::string(ws::ClipStore::ManifestPath)).string(), manifest, error)) {
        ws::Log::Error("the week pack " + where + " has no speech (speech/manifest.tsv) and is left out");
        return;
    }
    ws::ClipStore clips;
    if (AddPackTexts(where, folder, text, manifest, clips)) {
        // Files that are missing or cannot play are reported once, by name.
        clips.CheckFiles();
        packClips.AddClips(clips);
    }
}

} // namespace

std::vector<std::filesystem::path> WeekPackPlaces(const std::string& extra, const char* dataHome,
                                                  const char* home,
                                                  const std::filesystem::path& systemFolder) {
    std::vector<std::filesystem::path> places;
    const auto add = [&places](const std::filesystem::path& place) {
        if (!place.empty() && std::find(places.begin(), places.end(), place) == places.end())
            places.push_back(place);
    };
    add(UserWeeksFolder(dataHome, home));
    add(systemFolder);
    if (!extra.empty())
        add(extra);
    return places;
}

std::vector<std::filesystem::path> WeekPackPlaces(const std::string& extra) {
    return WeekPackPlaces(extra, std::getenv("XDG_DATA_HOME"), std::getenv("HOME"),
                          "/usr/share/wordstudy/weeks");
}

void LoadWeekPacks(const std::vector<std::filesystem::path>& places, ws::ClipStore& clips) {
    LoadedPacks& loaded = Loaded();
    // Read again only when the places changed or the packs were forgotten.
    if (!loaded.done || loaded.places != places ||
        (TeacherWeeks::Packs().empty() && loaded.clips.Size() > 0)) {
        TeacherWeeks::Clear();
        loaded = LoadedPacks{places, {}, true};
        for (const std::filesystem::path& place : places)
            for (const std::filesystem::path& pack : PacksIn(place))
                ReadPack(pack, loaded.clips);
    }
    clips.AddClips(loaded.clips);
}

void LoadWeekPacks(std::span<const ws::ContentPack> packs, bool afresh, ws::ClipStore& clips) {
    if (afresh)
        TeacherWeeks::Clear();
    for (const ws::ContentPack& pack : packs)
        // The page's clip lists name their files from the site, as its own manifest does.
        AddPackTexts(pack.folder, "", pack.text, pack.manifest, clips);
}
