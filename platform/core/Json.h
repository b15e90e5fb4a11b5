#pragma once

// JSON documents through nlohmann-json. Objects keep their members in the
// order they were added (ordered_json), so a dump reads in the order its
// writer put it together and a document read back keeps its order.
#include <nlohmann/json.hpp>

namespace ws {

using Json = nlohmann::ordered_json;

} // namespace ws
