/*
 * Checks the reader and writer of the plain text files in which teachers describe their weeks.
 * ReadWeekFile turns a text into a report holding the weeks it accepted and the problems it found;
 * WriteWeekFile turns weeks back into text. One sample with all three activities is read and then
 * taken through writing and reading again. A long table of broken weeks then checks that each
 * problem names the file, the line and the rule, and that a good week after the broken one is
 * still accepted.
 */
#include "Scripts/WeekFile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Mixes the spellings the reader has to accept: a byte order mark, a # comment, blank lines, one
// CRLF line ending, tiles with or without "+", lists with or without commas, and keywords and
// activities in either case. The extra tile "ir" is already used by words and must not enter the
// tray twice.
const char* const ThreeWeeks =
    "\xEF\xBB\xBF# March, class 2B\n"
    "\n"
    "week: Bossy R\n"
    "activity: Word building, 12 words\n"
    "bird = b ir d\r\n"
    "chirp = ch + ir + p\n"
    "dirt = d ir t\nshirt = sh ir t\nstir = s t ir\nburn = b ur n\nhurt = h ur t\n"
    "turn = t ur n\nherd = h er d\nperch = p er ch\nburp = b ur p\nfirst = f ir s t\n"
    "extra tiles: ar or ir\n"
    "say: chirp = churp\n"
    "\n"
    "Week: Long o\n"
    "activity: closed sort\n"
    "jars: o_e, oa, ow\n"
    "know = ow\nsoap = oa\nwhole = o_e\nboat = oa\n"
    "\n"
    "week: Sky words\n"
    "activity: open sort\n"
    "too balloon sundown cloud\nnew, cartoon, shower, proud\n"
    "knew chew crowd flower\ngrew zoo loud flowerpot\n";

TEST(WeekFile, ReadsEachActivityWithItsTitleWordsAndTray) {
    const WeekFileReport report = ReadWeekFile(ThreeWeeks, "march.txt");
    EXPECT_TRUE(report.problems.empty()) << report.problems.front();
    ASSERT_EQ(report.weeks.size(), 3u);

    const TeacherWeek& building = report.weeks[0];
    EXPECT_EQ(building.title, "Bossy R");
    EXPECT_EQ(building.activity, WeekActivity::WordBuilding);
    EXPECT_EQ(building.type, 12);
    // Lines count from 1 and include comments and blank lines: the title follows "# March" and an
    // empty line.
    EXPECT_EQ(building.line, 3);
    ASSERT_EQ(building.words.size(), 12u);
    EXPECT_EQ(building.words.at("chirp"), (std::vector<std::string>{"ch", "ir", "p"}));
    // The tray: every tile a word uses, in order of first use, then the extra ones.
    EXPECT_EQ(building.tiles, (std::vector<std::string>{"b", "ir", "d", "ch", "p", "t", "sh", "s", "ur", "n",
                                                        "h", "er", "f", "ar", "or"}));
    // The say line changes only how the word is spoken; its spelling and tiles stay as they are.
    EXPECT_EQ(building.sayAs.at("chirp"), "churp");

    const TeacherWeek& closed = report.weeks[1];
    EXPECT_EQ(closed.type, 4);
    EXPECT_EQ(closed.jarLabels, (std::vector<std::string>{"o_e", "oa", "ow"}));
    // The words keep the order of the file and are not grouped by jar.
    EXPECT_EQ(closed.jarWords.Keys(), (std::vector<std::string>{"know", "soap", "whole", "boat"}));
    EXPECT_EQ(closed.jarWords.at("whole"), "o_e");

    const TeacherWeek& open = report.weeks[2];
    EXPECT_EQ(open.type, 3);
    ASSERT_EQ(open.openWords.size(), 16u);
    // The open sort is spread over four lines of four words, which are joined into one list: index
    // 4 is the first word of the second line.
    EXPECT_EQ(open.openWords[4], "new");
    EXPECT_EQ(open.AllWords().back(), "flowerpot");
}

TEST(WeekFile, WritesWeeksThatReadBackTheSame) {
    const WeekFileReport first = ReadWeekFile(ThreeWeeks, "march.txt");
    const std::string written = WriteWeekFile(first.weeks);
    // The second argument is the name that problems are reported under.
    const WeekFileReport again = ReadWeekFile(written, "pack");
    ASSERT_TRUE(again.problems.empty()) << again.problems.front();
    // Compares the two written texts and not the sample, whose comment and loose spacing need not
    // survive.
    EXPECT_EQ(WriteWeekFile(again.weeks), written);
    ASSERT_EQ(again.weeks.size(), 3u);
    // Something lost in the first writing would be missing from both texts and go unnoticed there,
    // so tray and jar order are compared with the first reading.
    EXPECT_EQ(again.weeks[0].tiles, first.weeks[0].tiles);
    EXPECT_EQ(again.weeks[1].jarWords.Keys(), first.weeks[1].jarWords.Keys());
}

// Open sort words for the cases below: sixteen of them.
const std::string Sixteen =
    "too balloon sundown cloud new cartoon shower proud knew chew crowd flower grew zoo "
    "loud flowerpot\n";

// problem is the beginning of the expected message, so a case may leave out advice that follows
// it.
struct BrokenCase {
    const char* what;
    std::string text;
    std::string problem;
};

TEST(WeekFile, RefusesABrokenWeekNamingTheFileTheLineAndTheRule) {
    const std::string twelve =
        "bird = b ir d\nchirp = ch ir p\ndirt = d ir t\nshirt = sh ir t\nstir = s t ir\n"
        "burn = b ur n\nhurt = h ur t\nturn = t ur n\nherd = h er d\nperch = p er ch\n"
        "burp = b ur p\n";
    const std::string building = "week: Bossy R\nactivity: word building, 12 words\n";
    const std::string closed = "week: Long o\nactivity: closed sort\njars: o_e oa ow\n";
    const std::string open = "week: Sky\nactivity: open sort\n";
    // A fault of one line is reported at that line, a fault of the whole week at its title line
    // with the title. The full tray has 13 different tiles from its twelve words and 6 extra ones,
    // 19 for 18 places. "homemade" holds both o-m-e and a-d-e, so it fits two pattern jars.
    // "lizard" has one consonant between its first two vowels, so the jar "2" refuses it, while
    // "until" has n and t.
    const BrokenCase cases[] = {
        {"a line before any week", "bird = b ir d\n" + open + Sixteen,
         "w.txt line 1: a week begins with its title, as in \"week: Bossy R\"; write that line first"},
        {"no title", "week:\nactivity: open sort\n" + Sixteen,
         "w.txt line 1: the week has no title: write it after \"week:\", as in \"week: Bossy R\""},
        {"a title too long", "week: The longest title ever\nactivity: open sort\n" + Sixteen,
         "w.txt line 1: the title \"The longest title ever\" is too long for a level button: at most 14"},
        {"a title the font lacks", "week: Stars \xE2\x98\x85\nactivity: open sort\n" + Sixteen,
         "w.txt line 1: the title cannot show the character \"\xE2\x98\x85\""},
        {"a title like a built-in week", "week: Week 6\nactivity: open sort\n" + Sixteen,
         "w.txt line 1: the title \"Week 6\" would look like one of the app's own weeks"},
        {"text that is not UTF-8", open + "caf\xE9 " + Sixteen,
         "w.txt line 3: this line is not UTF-8 text; save the file as UTF-8"},
        {"no activity", "week: Sky\n" + Sixteen,
         "w.txt line 2: say which activity the week is before its words"},
        {"an unknown activity", "week: Sky\nactivity: spelling bee\n" + Sixteen,
         "w.txt line 2: the activity \"spelling bee\" is not one the app plays"},
        {"a word-building size the game lacks", "week: Bossy R\nactivity: word building, 14 words\n" + twelve,
         "w.txt line 2: a word-building week asks 12, 16 or 20 words a play, not \"14\""},
        {"too few words for a play", building + twelve,
         "w.txt line 1 (week \"Bossy R\"): a play asks 12 words, but the week has 11: add 1 more"},
        {"tiles that spell another word", building + twelve + "first = f ir s d\n",
         "w.txt line 14: the tiles f ir s d spell \"firsd\", not \"first\""},
        {"a tile used twice", building + twelve + "little = l i t t le\n",
         "w.txt line 14: \"little\" uses the tile \"t\" twice, but a word may use each tile once"},
        {"a word twice", building + twelve + "bird = b ir d\n",
         "w.txt line 14: \"bird\" is in this week twice (also on line 3); each word once"},
        {"a word without tiles", building + twelve + "first =\n",
         "w.txt line 14: give the tiles of \"first\" after \"=\""},
        {"a letter the games cannot use", building + twelve + "caf\xC3\xA9 = c a f \xC3\xA9\n",
         "w.txt line 14: \"caf\xC3\xA9\": the character \"\xC3\xA9\" cannot be used in a word"},
        {"a tray too full", building + twelve + "first = f ir s t\nextra tiles: a e i o u y\n",
         "w.txt line 1 (week \"Bossy R\"): the tray would hold 19 different tiles, but it has room for 18"},
        {"jars in a word-building week", building + twelve + "jars: a b\n",
         "w.txt line 14: jars belong to a closed sort; this week is word building, 12 words"},
        {"no jars", "week: Long o\nactivity: closed sort\nknow = ow\nboat = oa\n",
         "w.txt line 1 (week \"Long o\"): say the jar labels, as in \"jars: o_e oa ow\""},
        {"one jar", "week: Long o\nactivity: closed sort\njars: oa\nboat = oa\nsoap = oa\n",
         "w.txt line 3: a closed sort has 2 to 5 jars, not 1"},
        {"six jars", "week: Vowels\nactivity: closed sort\njars: a e i o u y\nboat = a\nsoap = e\n",
         "w.txt line 3: a closed sort has 2 to 5 jars, not 6"},
        {"a pattern jar of the wrong shape",
         "week: Long o\nactivity: closed sort\njars: o__e oa\nboat = oa\n",
         "w.txt line 3: the jar label \"o__e\": a pattern is a letter, \"_\" for any one letter, and a "
         "letter"},
        {"a word's jar that is not there", closed + "know = ow\nboat = ou\n",
         "w.txt line 5: the jar \"ou\" is not one of this week's jars (o_e oa ow)"},
        {"a word that does not fit its jar", closed + "know = ow\nboat = o_e\n",
         "w.txt line 5: \"boat\" does not fit the jar \"o_e\": the jar takes words with o, one letter, then "
         "e"},
        {"a word that fits two jars",
         "week: Long o\nactivity: closed sort\njars: o_e a_e\ncake = a_e\n"
         "homemade = o_e\nhope = o_e\n",
         "w.txt line 5: \"homemade\" fits the jar \"a_e\" as well as its own jar \"o_e\", but a word must "
         "fit "
         "one "
         "jar only"},
        {"a count jar's word without that count",
         "week: Between\nactivity: closed sort\njars: 1 2\n"
         "until = 2\nlizard = 2\n",
         "w.txt line 5: \"lizard\" does not fit the jar \"2\": the jar takes words with 2 consonants between "
         "two "
         "vowels"},
        {"a jar too full",
         closed + "a = oa\nb = oa\nc = oa\nd = oa\ne = oa\nf = oa\ng = oa\nh = oa\ni = oa\n",
         "w.txt line 12: the jar \"oa\" would take more than 8 words, but a jar has room for 8"},
        {"too few words for a closed sort", closed + "boat = oa\n",
         "w.txt line 1 (week \"Long o\"): a closed sort has 2 to 18 words, not 1"},
        {"an open sort of fifteen",
         open + "too balloon sundown cloud new cartoon shower proud knew chew crowd "
                "flower grew zoo loud\n",
         "w.txt line 1 (week \"Sky\"): an open sort has exactly 16 words, not 15"},
        {"an open sort word twice", open + Sixteen + "zoo\n",
         "w.txt line 4: \"zoo\" is in this week twice (also on line 3)"},
        {"an open sort line with tiles", open + "bird = b ir d\n" + Sixteen,
         "w.txt line 3: an open sort lists its words only"},
        {"a respelling of no word of the week", open + Sixteen + "say: bird = burd\n",
         "w.txt line 4: \"bird\" is not a word of this week, so there is nothing to say"},
        {"two weeks of one title", open + Sixteen + open + Sixteen,
         "w.txt line 4: the title \"Sky\" is already used by the sorting week on line 1"},
    };
    for (const BrokenCase& c : cases) {
        // Adds the case's name to any failure below, since all cases share the same checks.
        SCOPED_TRACE(c.what);
        // The broken week sits between two good ones, which are kept.
        const std::string text = c.text + "\nweek: Good one\nactivity: open sort\n" + Sixteen;
        const WeekFileReport report = ReadWeekFile(text, "w.txt");
        // Ends the test if there is no problem at all, because front() below needs at least one.
        ASSERT_FALSE(report.problems.empty());
        bool found = false;
        // A broken week may give several problems, so the expected one may stand anywhere in the
        // list. rfind at position 0 accepts it only as the start of a message.
        for (const std::string& problem : report.problems)
            found = found || problem.rfind(c.problem, 0) == 0;
        EXPECT_TRUE(found) << "got: " << report.problems.front();
        ASSERT_FALSE(report.weeks.empty());
        // The reader must pick up again at the next week line: the good week added after the
        // broken text has to come out as the last one.
        EXPECT_EQ(report.weeks.back().title, "Good one");
    }
}

} // namespace
