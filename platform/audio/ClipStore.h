#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace ws {

struct Clip {
    std::filesystem::path file; // absolute, inside the asset folder
    double seconds = 0.0;
    // False once CheckFiles found its file missing or unusable: nothing
    // plays for it, while its length still paces the game.
    bool playable = true;
};

struct ManifestError {
    int line = 0; // 0 when the error concerns the whole manifest
    std::string message;
};

// Resolves clip resource names ("Audio/General/QV_Home_Help_10") to files of
// an asset folder and knows every clip's length, both from the manifest that
// the clip generator writes. A tab-separated text: lines starting with '#' are
// comments, every other line is "name<TAB>file<TAB>seconds", the file relative
// to the asset folder.
//
// Names and files that could reach outside the asset folder are refused, so a
// bad manifest row or a bad name from the game never opens an unrelated file.
class ClipStore {
public:
    static constexpr std::string_view ManifestPath = "speech/manifest.tsv";

    ClipStore() = default;

    // A store of clips without files, for tests and the headless driver's
    // length table.
    static ClipStore FromLengths(const std::map<std::string, double, std::less<>>& lengths);

    // Reads <assetFolder>/speech/manifest.tsv. Bad rows are skipped and
    // reported (Errors() and the log); returns false when the manifest could
    // not be read at all.
    bool Load(const std::filesystem::path& assetFolder);
    // The same for a manifest already in memory; `source` names it in messages.
    void Parse(std::string_view text, const std::filesystem::path& assetFolder, std::string_view source);
    // Parse in parts, for a caller that must not spend long on it at once
    // (the browser's start): BeginParse empties the store as Parse does, and
    // each ParseRows reads up to `lines` further lines of the same text,
    // false once the text is read. The store ends the same as after Parse.
    void BeginParse(const std::filesystem::path& assetFolder);
    bool ParseRows(std::string_view text, std::string_view source, std::size_t lines);

    // Adds the clips of another store (a week pack's, with files in its own
    // folder); a name this store already has keeps its clip. Returns how
    // many were added.
    std::size_t AddClips(const ClipStore& other);

    // Looks at every clip's file (cheaply: its type and first bytes) and
    // marks the ones that cannot play (missing, unreadable, a folder, empty,
    // not Ogg Opus), each reported once by name with the reason. Returns how
    // many are unplayable.
    int CheckFiles();

    // The clip, or nullptr. Quiet: for probing.
    const Clip* Find(std::string_view name) const;
    // The clip, or nullptr after logging once per name that it is missing or
    // refused; nullptr, quietly, for a clip CheckFiles marked unplayable
    // (that was reported then). For the outputs' play calls.
    const Clip* Resolve(std::string_view name) const;
    // Length in seconds, or a negative value when there is no such clip.
    double Length(std::string_view name) const;

    std::size_t Size() const { return clips.size(); }
    const std::map<std::string, Clip, std::less<>>& Clips() const { return clips; }
    const std::vector<ManifestError>& Errors() const { return errors; }
    const std::filesystem::path& Folder() const { return folder; }

    // True for a relative path of plain components: not empty, no NUL or
    // other control character, no backslash or colon, no leading '/', no
    // empty, "." or ".." component.
    static bool IsSafeRelativeName(std::string_view name);

private:
    void AddError(int line, std::string message, std::string_view source);

    std::filesystem::path folder;
    std::map<std::string, Clip, std::less<>> clips;
    std::vector<ManifestError> errors;
    // Where a parse in parts goes on: the byte and the number of the last line read.
    std::size_t parsedTo = 0;
    int parsedLines = 0;
};

} // namespace ws
