#pragma once

#include "Scripts/OrderedMap.h"

#include "platform/core/Json.h"

#include <string>

// A map of the model as a JSON object in the map's own order: how the dump
// writes it, and what a stored model is compared with.
template <class Value>
ws::Json OrderedMapJson(const OrderedMap<std::string, Value>& map) {
    ws::Json json = ws::Json::object();
    for (const auto& [key, value] : map)
        json[key] = value;
    return json;
}
