#pragma once

#include <string>

// The application model as one line of JSON, for the headless driver's
// `dump model`: the screen index, the four instruction flags, both catalogues
// and the catalogue index of each current level (null when none is chosen).
std::string DumpModelJson(int screenIndex);
