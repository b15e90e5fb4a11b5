/*
 * Feeds whole scripts to the reader from memory and checks the lines it yields, its error text and
 * the line number it stops at.
 */
#include "platform/app/ScriptReader.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

namespace ws {
namespace {

struct Read {
    std::vector<std::string> lines;
    std::string error;
    int errorLine = 0;
};

// Lines read before a failure stay in the result, so a test sees how far reading got; errorLine
// stays 0 when nothing failed.
Read ReadAll(const std::string& text) {
    std::istringstream in(text);
    ScriptReader reader(in);
    Read result;
    std::string line;
    for (ScriptReader::Result next; (next = reader.Next(line, result.error)) != ScriptReader::Result::End;) {
        if (next == ScriptReader::Result::Failed) {
            result.errorLine = reader.LineNumber();
            break;
        }
        result.lines.push_back(line);
    }
    return result;
}

TEST(ScriptReaderTest, SplitsLinesWithOrWithoutAFinalBreakAndDropsCarriageReturns) {
    EXPECT_EQ(ReadAll("wait 1\r\n\nframes 2").lines, (std::vector<std::string>{"wait 1", "", "frames 2"}));
    EXPECT_EQ(ReadAll("wait 1\n").lines, (std::vector<std::string>{"wait 1"}));
    EXPECT_TRUE(ReadAll("").lines.empty());
}

TEST(ScriptReaderTest, ALineOverTheBoundFailsNamingItsLine) {
    // Exactly the bound still fits, and the line break is not counted in it; one more byte fails.
    const std::string longest(ScriptReader::MaxLineBytes, 'x');
    const Read fits = ReadAll("wait 1\n" + longest + "\n");
    EXPECT_EQ(fits.lines.size(), 2u);
    EXPECT_TRUE(fits.error.empty());

    for (const std::string& tail : {std::string("\n"), std::string()}) {
        const Read over = ReadAll("wait 1\n" + longest + "y" + tail + "wait 2\n");
        EXPECT_EQ(over.lines, (std::vector<std::string>{"wait 1"}));
        EXPECT_EQ(over.errorLine, 2);
        EXPECT_EQ(over.error, "the line is longer than 4096 bytes");
    }
}

TEST(ScriptReaderTest, AScriptOverTheBoundFailsButOneOfExactlyTheBoundIsRead) {
    const std::string line = std::string(1023, '#') + "\n";
    std::string exact;
    while (exact.size() < ScriptReader::MaxScriptBytes)
        exact += line;
    EXPECT_EQ(ReadAll(exact).lines.size(), ScriptReader::MaxScriptBytes / 1024);
    const Read over = ReadAll(exact + "wait 1\n");
    EXPECT_EQ(over.error, "the script is longer than 8 MiB");
    EXPECT_EQ(over.errorLine, static_cast<int>(ScriptReader::MaxScriptBytes / 1024) + 1);
}

} // namespace
} // namespace ws
