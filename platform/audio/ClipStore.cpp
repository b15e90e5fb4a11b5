/*
 * Reads a tab-separated manifest into a map from clip name to file and length, and answers lookups
 * from it. Loading reads the text and parses it in one go, while a caller may instead parse in
 * steps, with the position kept in the store between them. A row that fails a check is reported
 * and skipped, so the other rows still count. Checking the files comes after loading and marks
 * clips rather than removing them: Resolve then withholds those clips, while Find and Length still
 * see them.
 */
#include "platform/audio/ClipStore.h"

#include "platform/core/Log.h"
#include "platform/core/WholeFile.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ws {
namespace {

// Empty fields are kept, so a trailing tab after the third field makes four fields and ParseRows
// refuses the row. The views point into the line and last no longer than its text.
std::vector<std::string_view> SplitTabs(std::string_view line) {
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    while (true) {
        const std::size_t tab = line.find('\t', start);
        if (tab == std::string_view::npos) {
            fields.push_back(line.substr(start));
            return fields;
        }
        fields.push_back(line.substr(start, tab - start));
        start = tab + 1;
    }
}

// The whole text must be used up, so "1.5s" fails, and the finite test refuses "inf" and overflow
// such as "1e999". Zero and negative numbers pass here; ParseRows turns them away.
bool ParseSeconds(std::string_view text, double& seconds) {
    // from_chars for double is not in every standard library the app builds
    // with, so the number goes through strtod on a bounded copy.
    if (text.empty() || text.size() > 32)
        return false;
    const std::string copy(text);
    char* end = nullptr;
    seconds = std::strtod(copy.c_str(), &end);
    return end == copy.c_str() + copy.size() && std::isfinite(seconds);
}

// The manifest's text; false with the reason when it cannot be read.
bool ReadManifest(const std::filesystem::path& manifest, std::string& text, std::string& why) {
    struct stat status {};
    if (::stat(manifest.c_str(), &status) != 0) {
        why = std::strerror(errno);
        return false;
    }
    // Tested before any read, because opening a pipe, for one, could wait for a writer. stat
    // follows links, so a link to a regular file passes.
    if (!S_ISREG(status.st_mode)) {
        why = S_ISDIR(status.st_mode) ? "it is a folder, not a file" : "it is not a regular file";
        return false;
    }
    return ReadWholeFile(manifest.string(), text, why);
}

// Why the clip file cannot play, or empty. Only its type and first page
// header are looked at: an Ogg page ("OggS") whose first packet is an Opus
// identification header ("OpusHead" at byte 28).
std::string ClipFileProblem(const std::filesystem::path& clip) {
    struct stat status {};
    // A link whose target is gone also gives ENOENT and is reported as missing.
    if (::stat(clip.c_str(), &status) != 0)
        return errno == ENOENT ? "is missing" : std::string("cannot be read: ") + std::strerror(errno);
    if (S_ISDIR(status.st_mode))
        return "is a folder, not a file";
    if (!S_ISREG(status.st_mode))
        return "is not a regular file";
    if (status.st_size == 0)
        return "is empty";
    const int descriptor = ::open(clip.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        return std::string("cannot be read: ") + std::strerror(errno);
    // 36 bytes reach exactly to the end of the "OpusHead" mark: 28 + 8.
    char head[36] = {};
    const ssize_t got = ::read(descriptor, head, sizeof head);
    // Kept before the close, which may overwrite errno.
    const int readError = errno;
    ::close(descriptor);
    if (got < 0)
        return std::string("cannot be read: ") + std::strerror(readError);
    // A file shorter than 36 bytes fails on its length, before its contents are compared.
    if (got < static_cast<ssize_t>(sizeof head) || std::memcmp(head, "OggS", 4) != 0 ||
        std::memcmp(head + 28, "OpusHead", 8) != 0)
        return "is not Ogg Opus";
    return {};
}

} // namespace

// Names are not checked here, so a name that IsSafeRelativeName refuses can be found by Find and
// Length but not by Resolve. With no file path, CheckFiles passes these clips over and they stay
// playable.
ClipStore ClipStore::FromLengths(const std::map<std::string, double, std::less<>>& lengths) {
    ClipStore store;
    for (const auto& [name, seconds] : lengths)
        store.clips[name] = Clip{{}, seconds};
    return store;
}

bool ClipStore::IsSafeRelativeName(std::string_view name) {
    if (name.empty() || name.front() == '/')
        return false;
    for (const char c : name) {
        // As a signed char, a byte above 0x7f would be negative and look like a control character;
        // unsigned, the bytes of UTF-8 names pass.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f || c == '\\' || c == ':')
            return false;
    }
    std::size_t start = 0;
    // The <= lets a trailing slash be seen: for "a/" the start reaches 2, the size, and the empty
    // last part is refused. For "a" the start goes to 2, past the size of 1, and the loop ends.
    // Parts are compared whole, so "a..b" is allowed.
    while (start <= name.size()) {
        std::size_t slash = name.find('/', start);
        if (slash == std::string_view::npos)
            slash = name.size();
        const std::string_view part = name.substr(start, slash - start);
        if (part.empty() || part == "." || part == "..")
            return false;
        start = slash + 1;
    }
    return true;
}

bool ClipStore::Load(const std::filesystem::path& assetFolder) {
    const std::filesystem::path manifest = assetFolder / ManifestPath;
    std::string text;
    std::string why;
    if (!ReadManifest(manifest, text, why)) {
        // A failed load also drops what the store held before, so clips of an earlier folder do
        // not linger under the new one.
        folder = assetFolder;
        clips.clear();
        errors.clear();
        AddError(0, "cannot read the clip manifest (" + why + "); no clip will play", manifest.string());
        return false;
    }
    Parse(text, assetFolder, manifest.string());
    // When bad rows were already reported, this message would add nothing. An empty manifest still
    // counts as read, so Load returns true.
    if (clips.empty() && errors.empty())
        AddError(0, "the clip manifest lists no clip; no clip will play", manifest.string());
    return true;
}

int ClipStore::CheckFiles() {
    int unplayable = 0;
    for (auto& [name, clip] : clips) {
        if (clip.file.empty())
            continue;
        const std::string problem = ClipFileProblem(clip.file);
        if (problem.empty())
            continue;
        // CheckFiles does not set this back to true, so a file put right later needs a new Load.
        // The length stays as it was.
        clip.playable = false;
        ++unplayable;
        Log::Once(LogLevel::Warning, "clip-unplayable:" + name,
                  "clip " + name + " cannot play: " + clip.file.string() + " " + problem +
                      "; nothing plays for it");
    }
    return unplayable;
}

void ClipStore::Parse(std::string_view text, const std::filesystem::path& assetFolder,
                      std::string_view source) {
    BeginParse(assetFolder);
    ParseRows(text, source, std::numeric_limits<std::size_t>::max());
}

void ClipStore::BeginParse(const std::filesystem::path& assetFolder) {
    folder = assetFolder;
    clips.clear();
    errors.clear();
    parsedTo = 0;
    parsedLines = 0;
}

bool ClipStore::ParseRows(std::string_view text, std::string_view source, std::size_t lines) {
    // Blank lines, comments and bad rows use up the allowance too, which bounds the work of a call
    // by lines read, not by clips added.
    for (std::size_t read = 0; parsedTo < text.size() && read < lines; ++read) {
        std::size_t end = text.find('\n', parsedTo);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(parsedTo, end - parsedTo);
        // Without a final line break this goes one past the size (11 for a text of 10 bytes), so
        // the end is tested with < and not with equality.
        parsedTo = end + 1;
        const int lineNumber = ++parsedLines;
        // Takes off the rest of a CRLF line end, which would otherwise stick to the seconds field
        // and make it fail to parse.
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (line.empty() || line.front() == '#')
            continue;

        const std::vector<std::string_view> fields = SplitTabs(line);
        if (fields.size() != 3) {
            AddError(lineNumber,
                     "expected 3 tab-separated fields (name, file, seconds), found " +
                         std::to_string(fields.size()),
                     source);
            continue;
        }
        const std::string_view name = fields[0];
        const std::string_view file = fields[1];
        double seconds = 0.0;
        if (!IsSafeRelativeName(name)) {
            AddError(lineNumber, "refused clip name \"" + EscapedForLog(name) + "\"", source);
            continue;
        }
        if (!IsSafeRelativeName(file)) {
            AddError(lineNumber,
                     "refused file \"" + EscapedForLog(file) + "\": it must stay inside the asset folder",
                     source);
            continue;
        }
        if (!ParseSeconds(fields[2], seconds) || seconds <= 0.0) {
            AddError(lineNumber,
                     "length \"" + EscapedForLog(fields[2]) + "\" is not a positive number of seconds",
                     source);
            continue;
        }
        // Tested after the other checks, so a refused row does not claim its name and a later good
        // row for the same clip still counts.
        if (clips.find(name) != clips.end()) {
            AddError(lineNumber, "clip \"" + EscapedForLog(name) + "\" is listed twice; the first row counts",
                     source);
            continue;
        }
        // Joining an absolute path would replace the folder altogether, so the file must have
        // passed IsSafeRelativeName by this point.
        clips.emplace(std::string(name), Clip{folder / std::filesystem::path(std::string(file)), seconds});
    }
    return parsedTo < text.size();
}

std::size_t ClipStore::AddClips(const ClipStore& other) {
    std::size_t added = 0;
    // emplace leaves an existing entry alone and says so in second. If the other store has 2 clips
    // and one name is already here, 1 is added. Clips are copied with their playable mark, so ones
    // already checked keep the result.
    for (const auto& [name, clip] : other.clips)
        added += clips.emplace(name, clip).second ? 1 : 0;
    return added;
}

// The pointer leads into the map: it stays good while AddClips adds others, but not after a Load
// or Parse, which clears the map.
const Clip* ClipStore::Find(std::string_view name) const {
    const auto found = clips.find(name);
    return found == clips.end() ? nullptr : &found->second;
}

const Clip* ClipStore::Resolve(std::string_view name) const {
    // The name is checked before the lookup, and a refused one is escaped in the message because
    // it may hold control characters.
    if (!IsSafeRelativeName(name)) {
        Log::Once(LogLevel::Warning, "clip-refused:" + std::string(name),
                  "refused clip name \"" + EscapedForLog(name) + "\": nothing plays");
        return nullptr;
    }
    const Clip* clip = Find(name);
    if (clip == nullptr)
        Log::Once(LogLevel::Warning, "clip-missing:" + std::string(name),
                  "missing clip " + std::string(name) + ": nothing plays");
    return clip != nullptr && clip->playable ? clip : nullptr;
}

// Goes through Find, so asking for a length logs nothing and an unplayable clip still gives its
// own.
double ClipStore::Length(std::string_view name) const {
    const Clip* clip = Find(name);
    return clip == nullptr ? -1.0 : clip->seconds;
}

void ClipStore::AddError(int line, std::string message, std::string_view source) {
    std::string text(source);
    if (line > 0)
        text += " line " + std::to_string(line);
    text += ": " + message;
    Log::Warning(text);
    // The message is moved only now, since the log text above is built from it.
    errors.push_back(ManifestError{line, std::move(message)});
}

} // namespace ws
