#pragma once

#include <cstddef>
#include <cstdlib>
#include <initializer_list>
#include <unordered_map>
#include <utility>
#include <vector>

// A map that remembers the order in which its keys were first inserted. The
// content tables rely on it: a word table's order is the order in which the
// game offers the words, and the open sort records its pinned words in the
// order they were pinned.
//
// Entries live in a vector of pairs; a hash index gives key look-ups. Iteration
// is read-only (keys must not change behind the index): change values through
// `operator[]`, `at` or `find`.
//
// `find(k)` returns a pointer to the value, or nullptr when `k` is absent.
// `at(k)` on an absent key is a programming error and aborts.
template <class K, class V>
class OrderedMap {
public:
    using value_type = std::pair<K, V>;
    using const_iterator = typename std::vector<value_type>::const_iterator;

    OrderedMap() = default;

    // A key repeated in the list keeps its first position and first value.
    OrderedMap(std::initializer_list<value_type> items) {
        entries.reserve(items.size());
        for (const value_type& item : items) {
            if (!contains(item.first))
                Append(item.first, item.second);
        }
    }

    std::size_t size() const { return entries.size(); }
    bool empty() const { return entries.empty(); }

    const_iterator begin() const { return entries.begin(); }
    const_iterator end() const { return entries.end(); }

    std::vector<K> Keys() const {
        std::vector<K> keys;
        keys.reserve(entries.size());
        for (const value_type& entry : entries)
            keys.push_back(entry.first);
        return keys;
    }

    bool contains(const K& key) const { return index.find(key) != index.end(); }

    const V* find(const K& key) const {
        auto found = index.find(key);
        return found == index.end() ? nullptr : &entries[found->second].second;
    }

    V* find(const K& key) {
        auto found = index.find(key);
        return found == index.end() ? nullptr : &entries[found->second].second;
    }

    const V& at(const K& key) const {
        const V* value = find(key);
        if (value == nullptr)
            std::abort();
        return *value;
    }

    V& at(const K& key) {
        V* value = find(key);
        if (value == nullptr)
            std::abort();
        return *value;
    }

    // Inserts a default value at the end when `key` is absent.
    V& operator[](const K& key) {
        if (V* value = find(key))
            return *value;
        Append(key, V{});
        return entries.back().second;
    }

    // Removes `key` if present and keeps the order of the other entries.
    // Returns the number of entries removed (0 or 1).
    std::size_t erase(const K& key) {
        auto found = index.find(key);
        if (found == index.end())
            return 0;
        const std::size_t position = found->second;
        index.erase(found);
        entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(position));
        for (std::size_t i = position; i < entries.size(); ++i)
            index[entries[i].first] = i;
        return 1;
    }

    void clear() {
        entries.clear();
        index.clear();
    }

    friend bool operator==(const OrderedMap& a, const OrderedMap& b) { return a.entries == b.entries; }

private:
    void Append(const K& key, const V& value) {
        index.emplace(key, entries.size());
        entries.emplace_back(key, value);
    }

    std::vector<value_type> entries;
    std::unordered_map<K, std::size_t> index;
};
