/*
 * Checks JSON writing, strict parsing and typed reading. The writing tests compare exact text,
 * because key order, escapes and number format are part of the result. The parsing tests feed
 * whole and damaged text to ParseJson and look for a telling piece of the error message. ReadThing
 * then acts as a small sample client: it parses, reads members through JsonMembers with types and
 * ranges, and refuses leftovers, so the last two tests can check both the values taken and the
 * path named in an error.
 */
#include "platform/core/JsonRead.h"
#include "platform/core/JsonWrite.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

using ws::Json;

TEST(JsonWrite, OneLineInTheOrderWrittenWithOnlyTheNeededEscapes) {
    Json json;
    json["zebra"] = "say \"hi\"\\\n\t\x01";
    // "b" is put before "a" on purpose: sorted keys would swap them, and would also move "apple"
    // ahead of "zebra".
    json["apple"] = {{"b", true}, {"a", nullptr}};
    json["list"] = Json::array();
    json["words"] = std::vector<std::string>{"\xc3\xa9t\xc3\xa9", "/"};
    EXPECT_EQ(ws::JsonLine(json),
              "{\"zebra\":\"say \\\"hi\\\"\\\\\\n\\t\\u0001\",\"apple\":{\"b\":true,\"a\":null},"
              "\"list\":[],\"words\":[\"\xc3\xa9t\xc3\xa9\",\"/\"]}");
    // A name that is not UTF-8 is written, not refused.
    EXPECT_EQ(ws::JsonLine(Json("a\xff")), "\"a\xef\xbf\xbd\"");
}

TEST(JsonWrite, NumbersAsTheDumpsWriteThem) {
    struct Case {
        double value;
        const char* text;
    };
    // Whole values lose their fraction, so 12.0 gives "12", and negative zero loses its sign. JSON
    // has no way to write NaN or infinity, so both become null.
    for (const Case& c : {Case{12.0, "12"}, Case{-0.0, "0"}, Case{117.33, "117.33"}, Case{-342.5, "-342.5"},
                          Case{0.01, "0.01"}, Case{2048.0, "2048"}, Case{1e300, "1e+300"},
                          Case{std::nan(""), "null"}, Case{std::numeric_limits<double>::infinity(), "null"}})
        EXPECT_EQ(ws::JsonLine(ws::JsonNumber(c.value)), c.text) << c.value;
}

TEST(JsonRead, WellFormedTextReadsBackWhole) {
    std::string error;
    // The text starts with a byte order mark, which must be skipped. It gives the smile as an
    // escaped surrogate pair, which must join into one four-byte character, and é once as an
    // escape and once as raw bytes.
    const std::optional<Json> json = ws::ParseJson(
        "\xef\xbb\xbf{\"smile\":\"\\ud83d\\ude00\",\"e\":\"\\u00e9\xc3\xa9\",\"big\":18446744073709551615,"
        "\"n\":[-0,1.5,1e2]}",
        error);
    ASSERT_TRUE(json) << error;
    EXPECT_EQ((*json)["smile"], "\xf0\x9f\x98\x80");
    EXPECT_EQ((*json)["e"], "\xc3\xa9\xc3\xa9");
    // This is the largest unsigned 64-bit value. It fits neither a signed 64-bit integer nor,
    // exactly, a double, so it must be kept as an unsigned integer.
    EXPECT_EQ((*json)["big"].get<std::uint64_t>(), std::numeric_limits<std::uint64_t>::max());
    // The form of a number decides its kind: -0 is read as an integer and becomes 0, while 1e2 is
    // read as a double and is written back as 100.0.
    EXPECT_EQ(ws::JsonLine(*json), "{\"smile\":\"\xf0\x9f\x98\x80\",\"e\":\"\xc3\xa9\xc3\xa9\","
                                   "\"big\":18446744073709551615,\"n\":[0,1.5,100.0]}");
    // Exactly the greatest depth is still accepted; the test of damaged text goes one level deeper
    // and expects a refusal.
    const std::string deepest = std::string(ws::JsonMaxDepth, '[') + std::string(ws::JsonMaxDepth, ']');
    EXPECT_TRUE(ws::ParseJson(deepest, error)) << error;
}

TEST(JsonRead, DamagedTextIsRefusedSayingWhy) {
    struct Case {
        const char* what;
        std::string text;
        const char* reason;
    };
    const std::string tooDeep =
        std::string(ws::JsonMaxDepth + 1, '[') + std::string(ws::JsonMaxDepth + 1, ']');
    // Each reason is only a part of the message, so the rest of the wording may change. For the
    // number too large, the byte is counted from 1: in "[1e400]" the bracket is byte 1 and the
    // last zero is byte 6.
    for (const Case& c : {
             Case{"empty", "", "unexpected end of input"},
             Case{"cut off in an array", "{\"a\":[1,2", "unexpected end of input"},
             Case{"cut off in a string", "{\"a\":\"abc", "missing closing quote"},
             Case{"cut off after a key", "{\"a\"", "unexpected end of input"},
             Case{"not JSON", "hello", "invalid literal"},
             Case{"a second document", "{} {}", "expected end of input"},
             Case{"a trailing comma", "[1,2,]", "syntax error"},
             Case{"a byte that is never UTF-8", "[\"\xff\"]", "ill-formed UTF-8"},
             Case{"an overlong encoding", "[\"\xc0\xaf\"]", "ill-formed UTF-8"},
             Case{"a surrogate encoded in UTF-8", "[\"\xed\xa0\x80\"]", "ill-formed UTF-8"},
             Case{"a UTF-8 sequence cut short", "[\"\xe2\x82\"]", "ill-formed UTF-8"},
             Case{"half a surrogate pair", "[\"\\ud83d\"]", "surrogate"},
             Case{"a raw line break in a string", "[\"a\nb\"]", "control character"},
             Case{"a number too large for a double", "[1e400]",
                  "a number too large for a double, ending at byte 6"},
             Case{"nested too deep", tooDeep, "deeper than 32"},
             Case{"a member named twice", "{\"a\":1,\"b\":2,\"a\":3}", "\"a\" is named twice"},
         }) {
        std::string error;
        EXPECT_FALSE(ws::ParseJson(c.text, error)) << c.what;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
    }
}

// A small document of the kind a kept state is: a name, a count, a list of
// tags, a switch, an optional note and a list of parts with counts.
struct Thing {
    std::string name;
    int count = 0;
    std::vector<std::string> tags;
    bool on = false;
    // The default is a visible word, so that a note that was left alone can be told from one that
    // was read as empty.
    std::string note = "none";
    std::vector<int> partCounts;
};

// Parses the text, then takes the members one by one and stops at the first failure, leaving its
// message in error. Thing is filled along the way, so after a false return it may hold some of the
// new values and must not be used.
bool ReadThing(const std::string& text, Thing& thing, std::string& error) {
    const std::optional<Json> json = ws::ParseJson(text, error);
    if (!json)
        return false;
    // The empty string is the path of the root. In messages it shows up as "the document", whereas
    // members are named by their path, such as "parts[1].count".
    ws::JsonMembers root(*json, "", error);
    const Json* parts = nullptr;
    // The && chain fixes the order of the checks, and so which error is reported: {"count":1}
    // complains about "name", although "tags", "on" and "parts" are missing as well.
    if (!(root.Read("name", thing.name) && root.ReadInt("count", 0, 10, thing.count) &&
          root.Read("tags", thing.tags) && root.Read("on", thing.on) && (parts = root.Need("parts"))))
        return false;
    // Find suits an optional member: a missing note is no error and keeps the default, while a
    // note of the wrong type is still refused.
    if (const Json* note = root.Find("note");
        note && !ws::ReadJson(*note, root.Where("note"), thing.note, error))
        return false;
    // This has to come after the reads of the known members, "note" included, because it refuses
    // whatever has not been asked for, such as "colour".
    if (!root.NoOthers())
        return false;
    // Need only ensures that the member is there, not what type it has, so the type is checked
    // before the loop indexes into it.
    if (!parts->is_array()) {
        error = "parts: expected an array";
        return false;
    }
    for (std::size_t i = 0; i < parts->size(); ++i) {
        // The element's name carries its index, so a bad count in the second element is reported
        // as "parts[1].count".
        ws::JsonMembers part((*parts)[i], ws::JsonElementName("parts", i), error);
        int count = 0;
        if (!(part.ReadInt("count", -5, 5, count) && part.NoOthers()))
            return false;
        thing.partCounts.push_back(count);
    }
    return true;
}

TEST(JsonRead, TypedReadsTakeAWholeDocument) {
    Thing thing;
    std::string error;
    ASSERT_TRUE(ReadThing("{\"name\":\"crane\",\"count\":10,\"tags\":[\"a\",\"b\"],\"on\":true,\"note\":null,"
                          "\"parts\":[{\"count\":-5},{\"count\":5}]}",
                          thing, error))
        << error;
    EXPECT_EQ(thing.name, "crane");
    EXPECT_EQ(thing.count, 10);
    EXPECT_EQ(thing.tags, (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(thing.on);
    EXPECT_EQ(thing.note, "none"); // null: as if missing
    // -5 and 5 are the two ends of the allowed range, and the count of 10 above is the upper end
    // of its own, so the bounds are inclusive.
    EXPECT_EQ(thing.partCounts, (std::vector<int>{-5, 5}));
}

TEST(JsonRead, ForeignOrDamagedDocumentsAreRefusedNamingTheValue) {
    // Builds a document that is valid except for what the caller adds. The argument must hold at
    // least one member, since an empty one would leave a trailing comma, which the parser refuses.
    const auto with = [](const std::string& members) {
        return "{\"name\":\"crane\",\"tags\":[],\"on\":false,\"parts\":[{\"count\":1}]," + members + "}";
    };
    struct Case {
        std::string text;
        const char* reason;
    };
    // 3.0 is refused although its value is whole, because it is written as a fraction. The two
    // 64-bit extremes guard against narrowing before the range check: cut down to a 32-bit int,
    // -9223372036854775808 would become 0 and pass as a count from 0 to 10. The number with twenty
    // nines fits no 64-bit integer, so it is read as a double and reported as 1e+20.
    for (const Case& c : {
             Case{"[]", "the document: expected an object, found an array"},
             Case{"{\"count\":1}", "the document: the member \"name\" is missing"},
             Case{with("\"count\":\"3\""), "count: expected a whole number from 0 to 10, found a string"},
             Case{with("\"count\":3.0"), "count: expected a whole number from 0 to 10, found 3.0"},
             Case{with("\"count\":2.5"), "found 2.5"},
             Case{with("\"count\":11"), "found 11"},
             Case{with("\"count\":-1"), "found -1"},
             Case{with("\"count\":1e30"), "found 1e+30"},
             Case{with("\"count\":99999999999999999999"), "found 1e+20"},
             Case{with("\"count\":18446744073709551615"), "found 18446744073709551615"},
             Case{with("\"count\":-9223372036854775808"), "found -9223372036854775808"},
             Case{with("\"count\":null"), "count: expected a whole number from 0 to 10, found null"},
             Case{"{\"name\":7,\"count\":1}", "name: expected a string, found 7"},
             Case{with("\"count\":1,\"note\":false"), "note: expected a string, found true or false"},
             Case{"{\"name\":\"crane\",\"count\":1,\"tags\":[\"a\",2]}",
                  "tags[1]: expected a string, found 2"},
             Case{"{\"name\":\"crane\",\"count\":1,\"tags\":{},\"on\":true}",
                  "tags: expected an array of strings"},
             Case{"{\"name\":\"crane\",\"count\":1,\"tags\":[],\"on\":1}",
                  "on: expected true or false, found 1"},
             Case{with("\"count\":1,\"colour\":\"red\""), "the document: unknown member \"colour\""},
             Case{"{\"name\":\"crane\",\"count\":1,\"tags\":[],\"on\":true,\"parts\":[{\"count\":1},{"
                  "\"count\":9}]}",
                  "parts[1].count: expected a whole number from -5 to 5, found 9"},
             Case{
                 "{\"name\":\"crane\",\"count\":1,\"tags\":[],\"on\":true,\"parts\":[{\"count\":1,\"x\":0}]}",
                 "parts[0]: unknown member \"x\""},
             Case{"{\"name\":\"crane\",\"count\":1,\"tags\":[],\"on\":true,\"parts\":[3]}",
                  "parts[0]: expected an object, found 3"},
         }) {
        // A fresh Thing for each case, because a failed read can leave values and part counts
        // behind.
        Thing thing;
        std::string error;
        EXPECT_FALSE(ReadThing(c.text, thing, error)) << c.text;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.text << "\n  " << error;
    }
}

} // namespace
