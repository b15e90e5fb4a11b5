#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace ws {

// Builds one line of JSON. Commas between members and elements are placed by
// the writer, so callers only open, write and close:
//   JsonWriter json; json.BeginObject(); json.Key("screen"); json.Int(0); json.EndObject();
class JsonWriter {
public:
    void BeginObject();
    void EndObject();
    void BeginArray();
    void EndArray();
    void Key(std::string_view key);
    void String(std::string_view value);
    void Int(long long value);
    void Number(double value);
    void Bool(bool value);
    void Null();

    const std::string& Text() const { return text; }

private:
    void BeforeValue();

    std::string text;
    // One entry per open object or array: whether it has a member yet.
    std::vector<bool> hasMember;
    bool afterKey = false;
};

// Appends `value` to `out` as a quoted JSON string.
void AppendJsonString(std::string& out, std::string_view value);

} // namespace ws
