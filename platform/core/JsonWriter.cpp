/*
 * Builds JSON text in one string as calls arrive, with nothing held back for later. Each value and
 * key first passes through BeforeValue, which decides on a comma from two pieces of state: a stack
 * with one flag per open container, and a mark that a key was just written. Begin calls push a
 * flag and End calls pop it, so they must pair up.
 */
#include "platform/core/JsonWriter.h"

#include <cmath>
#include <cstdio>

namespace ws {

void AppendJsonString(std::string& out, std::string_view value) {
    out += '"';
    for (char c : value) {
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            // Where char is signed, a UTF-8 byte such as 0xC3 is negative; without the cast it
            // would count as a control character.
            if (static_cast<unsigned char>(c) < 0x20) {
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
                out += escaped;
            } else {
                out += c;
            }
        }
    }
    out += '"';
}

// In [1,2] the first value finds the flag false and sets it, and the second finds it true and
// writes the comma. A value right after its key skips this, as Key already did it.
void JsonWriter::BeforeValue() {
    if (afterKey) {
        afterKey = false;
        return;
    }
    if (!hasMember.empty()) {
        if (hasMember.back())
            text += ',';
        hasMember.back() = true;
    }
}

void JsonWriter::BeginObject() {
    BeforeValue();
    text += '{';
    hasMember.push_back(false);
}

void JsonWriter::EndObject() {
    text += '}';
    hasMember.pop_back();
}

void JsonWriter::BeginArray() {
    BeforeValue();
    text += '[';
    hasMember.push_back(false);
}

void JsonWriter::EndArray() {
    text += ']';
    hasMember.pop_back();
}

void JsonWriter::Key(std::string_view key) {
    BeforeValue();
    AppendJsonString(text, key);
    text += ':';
    afterKey = true;
}

void JsonWriter::String(std::string_view value) {
    BeforeValue();
    AppendJsonString(text, value);
}

void JsonWriter::Int(long long value) {
    BeforeValue();
    text += std::to_string(value);
}

void JsonWriter::Number(double value) {
    BeforeValue();
    if (!std::isfinite(value)) {
        text += "null";
        return;
    }
    char buffer[32];
    // Keeps ten significant digits: 12345678901 comes out as 1.23456789e+10.
    std::snprintf(buffer, sizeof buffer, "%.10g", value);
    text += buffer;
}

void JsonWriter::Bool(bool value) {
    BeforeValue();
    text += value ? "true" : "false";
}

void JsonWriter::Null() {
    BeforeValue();
    text += "null";
}

} // namespace ws
