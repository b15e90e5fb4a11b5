#pragma once

// Reading JSON that comes from outside the process (a model kept by the
// browser, say): the text must be one whole, well-formed document, and every
// value is read with its type and range, so that damaged or foreign input is
// refused with a message that says where, and never half taken.
//
//   std::optional<Json> document = ParseJson(text, error);
//   JsonMembers root(*document, "", error);
//   int screen = 0;
//   bool ok = root.ReadInt("screen", 0, 7, screen) && root.NoOthers();

#include "platform/core/Json.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ws {

// Deeper than any document of ours nests, far shallower than would strain a reader.
constexpr int JsonMaxDepth = 32;

// Parses `text` as one JSON document. Gives nullopt and says why in `error`
// when the text is cut off, is not JSON, has text that is not UTF-8 (or an
// escaped half of a surrogate pair), a number too large for a double or a
// member named twice in one object, nests objects and arrays deeper than
// `maxDepth`, or goes on after the document.
std::optional<Json> ParseJson(std::string_view text, std::string& error, int maxDepth = JsonMaxDepth);

// Reads one value as the type of `out`. On a value of another type `out` is
// left alone and `error` says so, naming the value by `where`
// ("levels[2].words[0]").
bool ReadJson(const Json& value, const std::string& where, bool& out, std::string& error);
bool ReadJson(const Json& value, const std::string& where, std::string& out, std::string& error);
bool ReadJson(const Json& value, const std::string& where, std::vector<std::string>& out, std::string& error);
// A whole number from `min` to `max`: 3.0, 3.5, "3" and 1e30 are refused.
bool ReadJsonInt(const Json& value, const std::string& where, int min, int max, int& out, std::string& error);

// "where[index]", the name of an array's element in messages.
std::string JsonElementName(const std::string& where, std::size_t index);

// The members of one object, read by name. Every member asked for is noted,
// so that NoOthers can refuse a document that holds more than its reader
// knows (a foreign or newer document) instead of dropping the rest unseen.
// Every failed read sets the shared `error`; reads return false from then on
// only for their own faults, so callers chain them with && and stop at the first.
class JsonMembers {
public:
    // `where` names the object in messages ("" for the document itself).
    JsonMembers(const Json& value, std::string where, std::string& error);

    // False when the value is not an object (the constructor has said so).
    bool IsObject() const { return object != nullptr; }

    // The member, or nullptr with an error when it is missing.
    const Json* Need(std::string_view key);
    // The member, or nullptr when it is missing or null: for optional members.
    const Json* Find(std::string_view key);

    template <class T>
    bool Read(std::string_view key, T& out) {
        const Json* value = Need(key);
        return value && ReadJson(*value, Where(key), out, error);
    }
    bool ReadInt(std::string_view key, int min, int max, int& out);

    // "where.key", the name of a member in messages.
    std::string Where(std::string_view key) const;

    // False, with an error naming it, when the object has a member that
    // neither Need nor Find asked for.
    bool NoOthers();

private:
    const Json* object = nullptr;
    std::string where;
    std::string& error;
    std::vector<std::string> asked;
};

} // namespace ws
