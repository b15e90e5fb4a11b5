#include "platform/core/JsonRead.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <unordered_set>
#include <utility>

namespace ws {
namespace {

// The library's message, without its "[json.exception.parse_error.101] " tag
// and without the text it last read, which may be long or not UTF-8.
std::string Explain(std::size_t position, const nlohmann::detail::exception& fault) {
    constexpr int numberOverflow = 406;
    if (fault.id == numberOverflow)
        return "a number too large for a double, ending at byte " + std::to_string(position);
    std::string message = fault.what();
    if (const std::size_t tagEnd = message.find("] "); tagEnd != std::string::npos)
        message.erase(0, tagEnd + 2);
    if (const std::size_t lastRead = message.find("; last read: '"); lastRead != std::string::npos) {
        const std::size_t expected = message.rfind("'; expected ");
        message = message.substr(0, lastRead) +
                  (expected != std::string::npos && expected > lastRead ? message.substr(expected + 1) : "");
    }
    return message;
}

// Builds the document from the parser's events, refusing what the parser
// itself lets through: nesting past the limit and a member named twice
// (which a plain parse would settle silently by keeping the last).
// The parser reports its own faults here too instead of throwing, so
// parsing works where exceptions are off (the browser build).
class DocumentBuilder {
public:
    explicit DocumentBuilder(int depthLimit) : maxDepth(depthLimit) {}

    bool null() { return Put(nullptr); }
    bool boolean(bool value) { return Put(value); }
    bool number_integer(Json::number_integer_t value) { return Put(value); }
    bool number_unsigned(Json::number_unsigned_t value) { return Put(value); }
    bool number_float(Json::number_float_t value, const Json::string_t&) { return Put(value); }
    bool string(Json::string_t& value) { return Put(std::move(value)); }
    bool binary(Json::binary_t&) { return Refuse("binary values are not JSON"); }

    bool start_object(std::size_t) { return Open(Json::object()); }
    bool key(Json::string_t& name) {
        if (!keysOfOpen.back().insert(name).second)
            return Refuse("the member \"" + name + "\" is named twice in one object");
        // Appended without the object's own search for the name, which takes
        // time growing with its size: the name is known to be new.
        auto& members = static_cast<Json::object_t::Container&>(open.back()->get_ref<Json::object_t&>());
        pendingMember = &members.emplace_back(std::move(name), nullptr).second;
        return true;
    }
    bool end_object() { return Close(); }
    bool start_array(std::size_t) { return Open(Json::array()); }
    bool end_array() { return Close(); }

    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& fault) {
        why = Explain(position, fault);
        return false;
    }

    Json TakeDocument() { return std::move(document); }
    const std::string& Fault() const { return why; }

private:
    // Where the next value goes: the document, the end of the open array, or
    // the member whose key came last.
    Json& Place(Json value) {
        Json* slot = nullptr;
        if (open.empty())
            slot = &document;
        else if (open.back()->is_array())
            slot = &open.back()->emplace_back();
        else
            slot = std::exchange(pendingMember, nullptr);
        *slot = std::move(value);
        return *slot;
    }
    bool Put(Json value) {
        Place(std::move(value));
        return true;
    }
    // Values go only into the innermost open container, never into the ones
    // around it, so the pointers to those on `open` stay valid.
    bool Open(Json container) {
        if (static_cast<int>(open.size()) >= maxDepth)
            return Refuse("objects and arrays nest deeper than " + std::to_string(maxDepth) + " levels");
        open.push_back(&Place(std::move(container)));
        keysOfOpen.emplace_back();
        return true;
    }
    bool Close() {
        open.pop_back();
        keysOfOpen.pop_back();
        return true;
    }
    bool Refuse(std::string reason) {
        why = std::move(reason);
        return false;
    }

    const int maxDepth;
    Json document;
    std::vector<Json*> open;
    // The member names of each open object, to find a second one at once.
    std::vector<std::unordered_set<std::string>> keysOfOpen;
    Json* pendingMember = nullptr;
    std::string why;
};

const char* KindOf(const Json& value) {
    switch (value.type()) {
    case Json::value_t::null:
        return "null";
    case Json::value_t::boolean:
        return "true or false";
    case Json::value_t::string:
        return "a string";
    case Json::value_t::array:
        return "an array";
    case Json::value_t::object:
        return "an object";
    default:
        return "a number";
    }
}

bool Refuse(const std::string& where, const std::string& expected, const Json& found, std::string& error) {
    error = (where.empty() ? std::string("the document") : where) + ": expected " + expected + ", found " +
            (found.is_number() ? found.dump() : KindOf(found));
    return false;
}

} // namespace

std::optional<Json> ParseJson(std::string_view text, std::string& error, int maxDepth) {
    DocumentBuilder builder(maxDepth);
    if (!Json::sax_parse(text.begin(), text.end(), &builder)) {
        error = builder.Fault().empty() ? "not JSON" : builder.Fault();
        return std::nullopt;
    }
    return builder.TakeDocument();
}

bool ReadJson(const Json& value, const std::string& where, bool& out, std::string& error) {
    if (!value.is_boolean())
        return Refuse(where, "true or false", value, error);
    out = value.get<bool>();
    return true;
}

bool ReadJson(const Json& value, const std::string& where, std::string& out, std::string& error) {
    if (!value.is_string())
        return Refuse(where, "a string", value, error);
    out = value.get_ref<const Json::string_t&>();
    return true;
}

bool ReadJson(const Json& value, const std::string& where, std::vector<std::string>& out,
              std::string& error) {
    if (!value.is_array())
        return Refuse(where, "an array of strings", value, error);
    std::vector<std::string> strings(value.size());
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (!ReadJson(value[i], JsonElementName(where, i), strings[i], error))
            return false;
    }
    out = std::move(strings);
    return true;
}

bool ReadJsonInt(const Json& value, const std::string& where, int min, int max, int& out,
                 std::string& error) {
    const std::string expected = "a whole number from " + std::to_string(min) + " to " + std::to_string(max);
    // Integers only as the document wrote them: a number with a point or an
    // exponent is a double, however whole. The parser keeps a positive
    // integer unsigned, up to 2^64 - 1.
    long long number = 0;
    bool whole = false;
    if (value.is_number_unsigned()) {
        const std::uint64_t positive = value.get<std::uint64_t>();
        whole = positive <= static_cast<std::uint64_t>(std::numeric_limits<long long>::max());
        number = static_cast<long long>(positive);
    } else if (value.is_number_integer()) {
        whole = true;
        number = value.get<long long>();
    }
    if (!whole || number < min || number > max)
        return Refuse(where, expected, value, error);
    out = static_cast<int>(number);
    return true;
}

std::string JsonElementName(const std::string& where, std::size_t index) {
    return where + "[" + std::to_string(index) + "]";
}

JsonMembers::JsonMembers(const Json& value, std::string name, std::string& errorOut)
    : where(std::move(name)), error(errorOut) {
    if (value.is_object())
        object = &value;
    else
        Refuse(where, "an object", value, error);
}

const Json* JsonMembers::Find(std::string_view key) {
    if (!object)
        return nullptr;
    asked.emplace_back(key);
    const auto found = object->find(asked.back());
    return found == object->end() || found->is_null() ? nullptr : &*found;
}

const Json* JsonMembers::Need(std::string_view key) {
    if (!object)
        return nullptr;
    asked.emplace_back(key);
    const auto found = object->find(asked.back());
    if (found == object->end()) {
        error = (where.empty() ? std::string("the document") : where) + ": the member \"" + std::string(key) +
                "\" is missing";
        return nullptr;
    }
    return &*found;
}

bool JsonMembers::ReadInt(std::string_view key, int min, int max, int& out) {
    const Json* value = Need(key);
    return value && ReadJsonInt(*value, Where(key), min, max, out, error);
}

std::string JsonMembers::Where(std::string_view key) const {
    return where.empty() ? std::string(key) : where + "." + std::string(key);
}

bool JsonMembers::NoOthers() {
    if (!object)
        return false;
    for (const auto& [key, value] : object->items()) {
        if (std::find(asked.begin(), asked.end(), key) == asked.end()) {
            error =
                (where.empty() ? std::string("the document") : where) + ": unknown member \"" + key + "\"";
            return false;
        }
    }
    return true;
}

} // namespace ws
