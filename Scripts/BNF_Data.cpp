/*
 * Holds the fixed content of the sorting levels as tables matched by position. A level is an index
 * into the week numbers and types; its type says which group of tables to use, and its week number
 * gives the position within that group. For instance, index 18 is week 23 of type 4, and week 23
 * stands at position 4 of the closed-sort group. The tables are built during program start, so the
 * initializer of a static object in another source file must not read them.
 */
#include "Scripts/BNF_Data.h"

// One entry for each of the 25 levels, in ascending order. Weeks 21 and 22 have no level, so a
// week number cannot be turned into an index by subtraction: week 20 is at index 17 and week 23 at
// index 18.
const std::vector<int> BNF_Data::WeekNumbers = {3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15,
                                                16, 17, 18, 19, 20, 23, 24, 25, 26, 27, 28, 29};

// Must stay as long as WeekNumbers. The four leading 4s belong to weeks 3 to 6 and the single
// later 4, at index 18, to week 23; these are the five weeks in CS_WeekNumbers. A 3 has to have
// its week in OS_WeekNumbers.
const std::vector<int> BNF_Data::LevelTypes = {4, 4, 4, 4, 3, 3, 3, 3, 3, 3, 3, 3, 3,
                                               3, 3, 3, 3, 3, 4, 3, 3, 3, 3, 3, 3};

// Position here selects the row in both CS_ContainerLabels and CS_LevelWords, so a week is added
// or removed in all three at once.
const std::vector<int> BNF_Data::CS_WeekNumbers = {3, 4, 5, 6, 23};

// The order within a row is the order of the jars: label k is written on jar k. The closed sort
// has tile lists for five jars, which week 5 uses up, so a sixth label would have no tiles to
// fill.
const std::vector<std::vector<std::string>> BNF_Data::CS_ContainerLabels = {
    {"o_e", "oa", "ow"},           // Week 3.
    {"igh", "y", "i_e"},           // Week 4.
    {"e", "ee", "ea", "e_e", "y"}, // Week 5.
    {"er", "ir", "ur"},            // Week 6.
    {"1", "2"},                    // Week 23.
};

// The second string must be one of the labels in the same row of CS_ContainerLabels. Words are
// mixed so that neighbouring tiles do not simply follow the jars. An underscore in a label stands
// for a letter in between, as in "stone" for o_e. In week 23 the label is the number of consonants
// between the first two vowels: "lizard" has z, giving 1, and "seldom" has l and d, giving 2.
// Weeks 3 to 6 have 18 words, week 23 has 12.
const std::vector<OrderedMap<std::string, std::string>> BNF_Data::CS_LevelWords = {
    // Week 3.
    {
        {"know", "ow"},
        {"soap", "oa"},
        {"whole", "o_e"},
        {"boast", "oa"},
        {"bowl", "ow"},
        {"toast", "oa"},
        {"show", "ow"},
        {"stone", "o_e"},
        {"hope", "o_e"},
        {"slow", "ow"},
        {"boat", "oa"},
        {"nose", "o_e"},
        {"row", "ow"},
        {"road", "oa"},
        {"mole", "o_e"},
        {"crow", "ow"},
        {"coat", "oa"},
        {"note", "o_e"},
    },
    // Week 4.
    {
        {"hike", "i_e"},
        {"might", "igh"},
        {"pry", "y"},
        {"ride", "i_e"},
        {"fry", "y"},
        {"right", "igh"},
        {"sight", "igh"},
        {"try", "y"},
        {"write", "i_e"},
        {"time", "i_e"},
        {"night", "igh"},
        {"fly", "y"},
        {"cry", "y"},
        {"light", "igh"},
        {"spy", "y"},
        {"mine", "i_e"},
        {"my", "y"},
        {"pile", "i_e"},
    },
    // Week 5.
    {
        {"family", "y"},
        {"feet", "ee"},
        {"funny", "y"},
        {"happy", "y"},
        {"me", "e"},
        {"meat", "ea"},
        {"read", "ea"},
        {"real", "ea"},
        {"sea", "ea"},
        {"see", "ee"},
        {"she", "e"},
        {"street", "ee"},
        {"these", "e_e"},
        {"tree", "ee"},
        {"scene", "e_e"},
        {"party", "y"},
        {"please", "ea"},
        {"we", "e"},
    },
    // Week 6.
    {
        {"burn", "ur"},
        {"locker", "er"},
        {"burst", "ur"},
        {"nurse", "ur"},
        {"curl", "ur"},
        {"shorter", "er"},
        {"dirt", "ir"},
        {"skirt", "ir"},
        {"faster", "er"},
        {"slurp", "ur"},
        {"first", "ir"},
        {"stir", "ir"},
        {"fur", "ur"},
        {"third", "ir"},
        {"germ", "er"},
        {"tiger", "er"},
        {"bird", "ir"},
        {"hurt", "ur"},
    },
    // Week 23.
    {
        {"until", "2"},
        {"lizard", "1"},
        {"confuse", "2"},
        {"ribbon", "2"},
        {"spider", "1"},
        {"travel", "1"},
        {"seldom", "2"},
        {"reread", "1"},
        {"decide", "1"},
        {"moment", "1"},
        {"predict", "1"},
        {"model", "1"},
    },
};

// The fourteen weeks 7 to 20 and the six weeks 24 to 29. Together with the five closed-sort weeks
// they make up the 25 levels, and no week is in both groups.
const std::vector<int> BNF_Data::OS_WeekNumbers = {7,  8,  9,  10, 11, 12, 13, 14, 15, 16,
                                                   17, 18, 19, 20, 24, 25, 26, 27, 28, 29};

// Row i belongs to OS_WeekNumbers[i]; week 24, for example, is row 14. These rows have no labels,
// since the child chooses the groups. Each row has sixteen different words, and they must stay
// different: pinned words are recorded by their text, so a repeated word would be recorded once
// and the record could never reach the size of the row. The same word may appear in several weeks,
// as "hopeless" does in weeks 17, 18 and 19.
const std::vector<std::vector<std::string>> BNF_Data::OS_LevelWords = {
    // Week 7.
    {"too", "balloon", "sundown", "cloud", "new", "cartoon", "shower", "proud", "knew", "chew", "crowd",
     "flower", "grew", "zoo", "loud", "flowerpot"},
    // Week 8.
    {"enjoy", "cowboy", "crawl", "straw", "soil", "royal", "jigsaw", "author", "joy", "join", "launch",
     "claw", "point", "choice", "seesaw", "haul"},
    // Week 9.
    {"drinking", "reading", "sipping", "gulping", "eating", "running", "skipping", "hopping", "leaping",
     "snacking", "slurping", "jumping", "thinking", "munching", "writing", "racing"},
    // Week 10.
    {"yelled", "reached", "painted", "tripped", "dropped", "stopped", "traded", "landed", "smiled", "chatted",
     "dressed", "spilled", "baked", "saved", "buzzed", "smelled"},
    // Week 11.
    {"lollipop", "pony", "airplane", "computer", "skateboard", "television", "gloves", "elevator", "bicycle",
     "motorcycle", "helmet", "wagon", "umbrella", "jacket", "radio", "dress"},
    // Week 12.
    {"water", "lake", "beach", "canyon", "mountain", "ocean", "jungle", "valley", "island", "stream",
     "desert", "prairie", "hill", "sea", "sand", "forest"},
    // Week 13.
    {"bubble", "settle", "rumble", "apple", "wiggle", "turtle", "rattle", "tremble", "riddle", "marble",
     "stumble", "dribble", "simple", "handle", "struggle", "mumble"},
    // Week 14.
    {"weakest", "neat", "strong", "smaller", "smart", "deepest", "faster", "longer", "neater", "weak",
     "weaker", "deeper", "fastest", "smarter", "longest", "small"},
    // Week 15.
    {"slowly", "brave", "kind", "brightly", "braver", "slowest", "brightest", "slower", "kinder", "bravest",
     "kindly", "bravely", "kindest", "slow", "bright", "brighter"},
    // Week 16.
    {"quicker", "sailor", "artist", "largest", "clearest", "brighter", "lower", "teacher", "swimmer",
     "illustrator", "slower", "hunter", "faster", "helper", "darker", "player"},
    // Week 17.
    {"caring", "helpful", "hope", "careful", "fear", "helping", "hopeless", "care", "help", "careless",
     "fearless", "hopeful", "hoping", "fearful", "helpless", "hoped"},
    // Week 18.
    {"helped", "used", "hoped", "slowly", "useful", "fearless", "careful", "cared", "hopeless", "fearful",
     "hopeful", "carefully", "fearlessly", "slowed", "uselessly", "helpfully"},
    // Week 19.
    {"zipped", "unlock", "hopeless", "hopeful", "unlocked", "unzipped", "lock", "fair", "unpack", "unpacked",
     "fearful", "pack", "fearless", "unfair", "helpful", "helpless"},
    // Week 20.
    {"tell", "lock", "packing", "unlock", "retell", "review", "reread", "reheat", "unzip", "reviewer",
     "reheating", "read", "reader", "repack", "unfair", "unpack"},
    // Week 24.
    {"invention", "discussion", "station", "fiction", "motion", "revision", "vacation", "invasion",
     "question", "prediction", "division", "action", "prevention", "connection", "confusion", "instruction"},
    // Week 25.
    {"cleverly", "river", "paper", "complicate", "shiver", "level", "proper", "spider", "computer", "limited",
     "never", "moment", "vacation", "over", "vanishes", "reread"},
    // Week 26.
    {"happiness", "appointment", "treatment", "agreement", "improvement", "announcement", "gladness",
     "sadness", "punishment", "amazement", "brightness", "excitement", "soreness", "softness", "tidiness",
     "darkness"},
    // Week 27.
    {"important", "connection", "forgiveness", "continue", "experiment", "unwelcome", "fantastic",
     "excitement", "introduce", "invention", "recognize", "memorize", "explained", "forgetful", "discover",
     "introduction"},
    // Week 28.
    {"edible", "terrible", "impossible", "payable", "believable", "bendable", "visible", "moveable",
     "comfortable", "breakable", "horrible", "adorable", "agreeable", "invisible", "understandable",
     "possible"},
    // Week 29.
    {"predict", "successful", "unenjoyable", "forget", "hopefully", "predictable", "unsuccessfully",
     "forgetful", "forgetfully", "importantly", "hopelessness", "unpredictable", "hopefulness", "success",
     "successfully", "enjoyable"},
};
