/*
 * Checks that OrderedMap iterates in insertion order while still finding values by key. It also
 * covers what erasing, adding again and repeated keys do to that order.
 */
#include "Scripts/OrderedMap.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Map = OrderedMap<std::string, int>;

std::vector<std::string> KeysOf(const Map& map) {
    return map.Keys();
}

} // namespace

TEST(OrderedMap, IteratesInInsertionOrderNotKeyOrder) {
    Map map{{"pear", 1}, {"apple", 2}, {"fig", 3}};
    map["banana"] = 4;
    std::vector<std::pair<std::string, int>> seen(map.begin(), map.end());
    EXPECT_EQ(seen, (std::vector<std::pair<std::string, int>>{
                        {"pear", 1}, {"apple", 2}, {"fig", 3}, {"banana", 4}}));
    EXPECT_EQ(map.size(), 4u);
}

TEST(OrderedMap, SubscriptOfAPresentKeyKeepsItsPlace) {
    // Writing to a key already present changes its value only; it does not move to the end.
    Map map{{"a", 1}, {"b", 2}};
    map["a"] = 10;
    EXPECT_EQ(KeysOf(map), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(map.at("a"), 10);
}

TEST(OrderedMap, EraseKeepsTheOrderOfTheRestAndLookUpsStayRight) {
    Map map{{"a", 1}, {"b", 2}, {"c", 3}, {"d", 4}};
    EXPECT_EQ(map.erase("b"), 1u);
    EXPECT_EQ(map.erase("missing"), 0u);
    EXPECT_EQ(KeysOf(map), (std::vector<std::string>{"a", "c", "d"}));
    // Erasing "b" moves "c" and "d" up one place, so look-ups must follow the new places. find
    // gives a pointer, null for an absent key.
    ASSERT_NE(map.find("d"), nullptr);
    EXPECT_EQ(*map.find("d"), 4);
    EXPECT_EQ(map.find("b"), nullptr);
    // An erased key counts as new and goes to the end.
    map["b"] = 5;
    EXPECT_EQ(KeysOf(map), (std::vector<std::string>{"a", "c", "d", "b"}));
    EXPECT_EQ(map.at("c"), 3);
}

TEST(OrderedMap, ARepeatedKeyInTheInitialListKeepsItsFirstEntry) {
    Map map{{"a", 1}, {"b", 2}, {"a", 3}};
    EXPECT_EQ(KeysOf(map), (std::vector<std::string>{"a", "b"}));
    // The later {"a", 3} is dropped: neither value nor place changes.
    EXPECT_EQ(map.at("a"), 1);
}

TEST(OrderedMap, EmptyMapFindsNothing) {
    Map map;
    EXPECT_TRUE(map.empty());
    EXPECT_FALSE(map.contains("a"));
    EXPECT_EQ(map.find("a"), nullptr);
    EXPECT_EQ(map.begin(), map.end());
}
