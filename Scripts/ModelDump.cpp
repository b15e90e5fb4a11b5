#include "Scripts/ModelDump.h"

#include "Scripts/ApplicationModel.h"

#include "platform/core/JsonWriter.h"

#include <optional>
#include <vector>

namespace {

void WriteStrings(ws::JsonWriter& json, const std::vector<std::string>& strings) {
    json.BeginArray();
    for (const std::string& text : strings)
        json.String(text);
    json.EndArray();
}

// The fields both kinds of level have.
template <class Level>
void WriteLevelHead(ws::JsonWriter& json, const Level& level) {
    json.Key("weekNumber");
    json.Int(level.weekNumber);
    json.Key("progress");
    json.Int(level.progress);
    json.Key("type");
    json.Int(level.type);
}

void WriteValue(ws::JsonWriter& json, const std::string& text) {
    json.String(text);
}

void WriteValue(ws::JsonWriter& json, int number) {
    json.Int(number);
}

template <class Value>
void WriteMap(ws::JsonWriter& json, const OrderedMap<std::string, Value>& map) {
    json.BeginObject();
    for (const auto& [key, value] : map) {
        json.Key(key);
        WriteValue(json, value);
    }
    json.EndObject();
}

void WriteLevel(ws::JsonWriter& json, const LXC_Level& level) {
    json.BeginObject();
    WriteLevelHead(json, level);
    json.Key("words");
    WriteStrings(json, level.words);
    json.Key("currentWord");
    json.String(level.currentWord);
    json.Key("tileStrings");
    WriteStrings(json, level.tileStrings);
    json.EndObject();
}

void WriteLevel(ws::JsonWriter& json, const BNF_Level& level) {
    json.BeginObject();
    WriteLevelHead(json, level);
    json.Key("soundBaseUrl");
    json.String(level.soundBaseUrl);
    if (level.CS_containerLabels) {
        json.Key("CS_containerLabels");
        WriteStrings(json, *level.CS_containerLabels);
    }
    if (level.CS_words) {
        json.Key("CS_words");
        WriteMap(json, *level.CS_words);
    }
    if (level.CS_pickedWords) {
        json.Key("CS_pickedWords");
        WriteStrings(json, *level.CS_pickedWords);
    }
    if (level.OS_words) {
        json.Key("OS_words");
        WriteStrings(json, *level.OS_words);
    }
    if (level.OS_droppedWords) {
        json.Key("OS_droppedWords");
        WriteMap(json, *level.OS_droppedWords);
    }
    json.EndObject();
}

template <class Level>
void WriteCatalogue(ws::JsonWriter& json, const std::optional<std::vector<Level>>& levels) {
    if (!levels) {
        json.Null();
        return;
    }
    json.BeginArray();
    for (const Level& level : *levels)
        WriteLevel(json, level);
    json.EndArray();
}

// The current level as its catalogue index; null when none is chosen (or, which
// never happens, when it is not a catalogue entry).
template <class Level>
void WriteCurrentIndex(ws::JsonWriter& json, const std::optional<std::vector<Level>>& levels,
                       const Level* current) {
    if (levels && current) {
        for (std::size_t i = 0; i < levels->size(); ++i) {
            if (&(*levels)[i] == current) {
                json.Int(static_cast<long long>(i));
                return;
            }
        }
    }
    json.Null();
}

} // namespace

std::string DumpModelJson(int screenIndex) {
    ws::JsonWriter json;
    json.BeginObject();
    json.Key("screen");
    json.Int(screenIndex);
    json.Key("flags");
    json.BeginObject();
    json.Key("LXC_InstructionsPlayed");
    json.Bool(ApplicationModel::LXC_InstructionsPlayed);
    json.Key("BNF_OS_InstructionsPlayed");
    json.Bool(ApplicationModel::BNF_OS_InstructionsPlayed);
    json.Key("BNF_CS_SpellingPlayed");
    json.Bool(ApplicationModel::BNF_CS_SpellingPlayed);
    json.Key("BNF_CS_ConsonantsPlayed");
    json.Bool(ApplicationModel::BNF_CS_ConsonantsPlayed);
    json.EndObject();
    json.Key("LXC_Levels");
    WriteCatalogue(json, ApplicationModel::LXC_Levels);
    json.Key("LXC_CurrentLevel");
    WriteCurrentIndex(json, ApplicationModel::LXC_Levels, ApplicationModel::LXC_CurrentLevel);
    json.Key("BNF_Levels");
    WriteCatalogue(json, ApplicationModel::BNF_Levels);
    json.Key("BNF_CurrentLevel");
    WriteCurrentIndex(json, ApplicationModel::BNF_Levels, ApplicationModel::BNF_CurrentLevel);
    json.EndObject();
    return json.Text();
}
