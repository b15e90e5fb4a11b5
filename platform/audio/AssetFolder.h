#pragma once

#include "platform/audio/ClipStore.h"

#include <filesystem>

namespace ws {

// The folder that holds the app's generated assets (speech/manifest.tsv and
// the clips): the first of the app's asset folders (see AssetSearchFolders)
// that holds a manifest. Returns an empty path, after one log line, when none
// does.
std::filesystem::path FindAssetFolder();

// The same search starting from a given binary folder, without the
// environment variable; for tests.
std::filesystem::path FindAssetFolderFrom(const std::filesystem::path& binaryFolder);

// The clips of an asset folder's manifest, each clip's file checked
// (ClipStore::CheckFiles), so that a bad one is reported at start, once.
ClipStore LoadClipsFrom(const std::filesystem::path& folder);

// LoadClipsFrom(FindAssetFolder()); an empty store when there is none.
ClipStore LoadAssetFolderClips();

} // namespace ws
