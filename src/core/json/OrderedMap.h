#pragma once

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace Orvane::Json {

// A map that keeps its entries in the order they were added (for a JSON object: the order
// of the text), where that order means something, such as a server's list of image sizes.
// Lookups walk the entries, which suits the few keys such maps hold. Setting a key that is
// already there replaces its value in its first place.
template <typename Key, typename Value>
class OrderedMap {
public:
    using key_type = Key;
    using mapped_type = Value;
    using value_type = std::pair<Key, Value>;
    using const_iterator = typename std::vector<value_type>::const_iterator;
    using iterator = const_iterator;

    OrderedMap() = default;
    OrderedMap(std::initializer_list<value_type> entries)
    {
        for (const value_type& entry : entries)
            insert_or_assign(entry.first, entry.second);
    }

    std::size_t size() const { return _entries.size(); }
    bool empty() const { return _entries.empty(); }
    const_iterator begin() const { return _entries.begin(); }
    const_iterator end() const { return _entries.end(); }
    void clear() { _entries.clear(); }
    void reserve(std::size_t count) { _entries.reserve(count); }

    // Any key type that compares with Key, so text keys can be looked up by std::string_view.
    template <typename K>
    const_iterator find(const K& key) const
    {
        return std::find_if(_entries.begin(), _entries.end(),
                            [&key](const value_type& entry) { return KeyEquals(entry.first, key); });
    }
    template <typename K>
    bool contains(const K& key) const
    {
        return find(key) != end();
    }

    template <typename K>
    const Value& at(const K& key) const
    {
        const const_iterator it = find(key);
        if (it == end())
            throw std::out_of_range("OrderedMap has no such key");
        return it->second;
    }
    template <typename K>
    Value& at(const K& key)
    {
        return const_cast<Value&>(std::as_const(*this).at(key));
    }

    // The key's value, added after the others when missing.
    Value& operator[](const Key& key)
    {
        if (Value* value = Find(key))
            return *value;
        return _entries.emplace_back(key, Value{}).second;
    }

    template <typename V>
    void insert_or_assign(Key key, V&& value)
    {
        if (Value* existing = Find(key))
            *existing = std::forward<V>(value);
        else
            _entries.emplace_back(std::move(key), std::forward<V>(value));
    }

    template <typename K>
    bool erase(const K& key)
    {
        const const_iterator it = find(key);
        if (it == end())
            return false;
        _entries.erase(it);
        return true;
    }

    // Equal when both hold the same keys with the same values, in any order, so an ordered
    // map also compares with a sorted or hashed one.
    template <typename Map>
    bool operator==(const Map& other) const requires requires
    {
        other.size();
        other.find(std::declval<const Key&>());
        other.end();
    }
    {
        if (other.size() != size())
            return false;
        return std::all_of(_entries.begin(), _entries.end(), [&other](const value_type& entry) {
            const auto it = other.find(entry.first);
            return it != other.end() && it->second == entry.second;
        });
    }

private:
    // Text keys are short and mostly differ in length or first letter; those are settled
    // without a call to memcmp.
    template <typename K>
    static bool KeyEquals(const Key& a, const K& b)
    {
        if constexpr (std::is_same_v<Key, std::string> && std::is_convertible_v<const K&, std::string_view>) {
            const std::string_view x = a;
            const std::string_view y = b;
            if (x.size() != y.size())
                return false;
            for (std::size_t i = 0; i < x.size(); ++i)
                if (x[i] != y[i])
                    return false;
            return true;
        } else {
            return a == b;
        }
    }

    Value* Find(const Key& key)
    {
        const const_iterator it = find(key);
        return it == end() ? nullptr : &_entries[static_cast<std::size_t>(it - _entries.begin())].second;
    }

    std::vector<value_type> _entries;
};

} // namespace Orvane::Json
