/*
 * Checks how one script line is split into words with quotes, backslashes and comments, and which
 * error an unclosed quote gives.
 */
#include "platform/app/ScriptWords.h"

#include <gtest/gtest.h>

namespace ws {
namespace {

using Words = std::vector<std::string>;

TEST(ScriptWordsTest, LinesSplitAsAShellSplitsThem) {
    // A # that opens the line's first word starts a comment, but within a word it is kept, even
    // straight after a closing quote: the quoted and bare parts join into one word. A pair of
    // empty quotes still yields a word, an empty one.
    const std::pair<const char*, Words> cases[] = {
        {"", {}},
        {"   ", {}},
        {"# comment", {}},
        {"  #comment too", {}},
        {"wait 1.5", {"wait", "1.5"}},
        {"  tap\tPlayButton  ", {"tap", "PlayButton"}},
        {"tap \"text:Week 6\"", {"tap", "text:Week 6"}},
        {"tap \"TilesArea/text:a b\"#2", {"tap", "TilesArea/text:a b#2"}},
        {"tap 'text:say \"hi\"'", {"tap", "text:say \"hi\""}},
        {"tap text:\\\"", {"tap", "text:\""}},
        {"tap \"\"", {"tap", ""}},
        {"tap Tile#2", {"tap", "Tile#2"}},
        {"wait 1\r", {"wait", "1"}},
    };
    for (const auto& [line, expected] : cases) {
        std::string error;
        const auto words = SplitScriptWords(line, error);
        ASSERT_TRUE(words) << line << ": " << error;
        EXPECT_EQ(*words, expected) << line;
    }
}

TEST(ScriptWordsTest, UnclosedQuoteIsAnError) {
    std::string error;
    EXPECT_FALSE(SplitScriptWords("tap \"text:Week", error));
    EXPECT_EQ(error, "unclosed double quote");
    EXPECT_FALSE(SplitScriptWords("tap 'x", error));
    EXPECT_EQ(error, "unclosed single quote");
}

} // namespace
} // namespace ws
