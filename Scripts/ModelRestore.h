#pragma once

#include <optional>
#include <string>
#include <string_view>

// Reads back a model that DumpModelJson wrote (the browser keeps it in the
// tab's storage, so that a reload resumes the child's run) into the
// application model, building the catalogues first if need be. The stored
// model must be whole and of this app's content: the same weeks and kinds of
// level in the same order, words and tiles of each level's own, the content's
// labels and word lists unchanged. Anything else (cut off, wrong types,
// unknown members, numbers out of range, text that is not UTF-8, a model of
// other content) changes nothing and gives nullopt with the reason in
// `error`.
//
// Gives the screen to open: the stored one, or the home screen when the
// stored screen needs a current level the model does not have.
std::optional<int> RestoreModelJson(std::string_view text, std::string& error);
