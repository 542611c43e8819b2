/*
 * Collects small generic algorithms for querying, filling, shuffling, joining and trimming
 * containers. Many come as a pair of overloads, where one holds the logic and the other only
 * adapts a reference or a pointer to it, so a change of behaviour belongs in the one with the
 * loop. The random helpers take a callable that gets a count n and must return an index from 0 to
 * n - 1; they call it only when there is something to choose. Lookups report a miss through their
 * bool result and a default value.
 */
#pragma once

#include <cstddef>
#include <iterator>
#include <ranges>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/runtime/ListPool.h"
#include "src/core/util/GlobalRandom.h"

namespace Orvane {

// Stateless helpers over sequences, lists (std::vector), sets and maps. An absent
// collection is a null pointer; the overloads taking pointers accept it where it makes sense.
class CollectionExtensions final {
public:
    CollectionExtensions() = delete;

    template <std::ranges::range R>
    static bool IsNullOrEmpty(const R& sequence)
    {
        // Comparing begin with end needs no size(), so sequences that cannot report their length
        // work too.
        return std::ranges::begin(sequence) == std::ranges::end(sequence);
    }
    template <std::ranges::range R>
    static bool IsNullOrEmpty(const R* sequence)
    {
        return sequence == nullptr || IsNullOrEmpty(*sequence);
    }

    // Scans the whole list with ==, so the cost grows with its length; the order of existing
    // elements is kept and a new one goes to the end. Returns whether it was added.
    template <class T>
    static bool AddIfNotPresent(std::vector<T>& list, const T& element)
    {
        for (const auto& item : list)
            if (item == element)
                return false;
        list.push_back(element);
        return true;
    }

    // Each element is checked against the list as it has grown so far, so repeats inside the range
    // are dropped as well: {"a", "b"} with {"c", "a", "c", "d"} becomes {"a", "b", "c", "d"}.
    template <class T, std::ranges::range R>
    static void AddFromRangeIfNotPresent(std::vector<T>& list, const R& range)
    {
        for (const auto& element : range)
            AddIfNotPresent(list, static_cast<const T&>(element));
    }

    template <class Set, std::ranges::range R>
    static void AddRange(Set& set, const R& collection)
    {
        for (const auto& element : collection)
            set.insert(element);
    }
    template <class Set, std::ranges::range R>
    static void AddRange(Set& set, const R* collection)
    {
        if (collection != nullptr)
            AddRange(set, *collection);
    }

    // Case-insensitive comparison, culture-independent (simple Unicode case folding).
    template <std::ranges::range R>
    static bool ContainsIgnoreCase(const R& texts, std::string_view text)
    {
        // The view avoids copying each element; the whole text has to match, not a part of it.
        for (const auto& element : texts)
            if (EqualsIgnoreCase(std::string_view(element), text))
                return true;
        return false;
    }
    static bool EqualsIgnoreCase(std::string_view left, std::string_view right);

    // Stops at the first element that fails, and is true for an empty sequence, where the
    // predicate is never called.
    template <std::ranges::range R, class Predicate>
    static bool All(const R& sequence, Predicate&& predicate)
    {
        for (const auto& element : sequence)
            if (!predicate(element))
                return false;
        return true;
    }

    template <std::ranges::range R, class Predicate, class T>
    static bool TryGetFirst(const R* sequence, Predicate&& predicate, T& result)
    {
        // Reset before the search, so that a miss or an absent sequence leaves T{} and not the
        // caller's old value.
        result = T{};
        if (sequence == nullptr)
            return false;
        for (const auto& element : *sequence) {
            if (predicate(element)) {
                result = element;
                return true;
            }
        }
        return false;
    }
    template <std::ranges::range R, class Predicate, class T>
    static bool TryGetFirst(const R& sequence, Predicate&& predicate, T& result)
    {
        return TryGetFirst(&sequence, std::forward<Predicate>(predicate), result);
    }

    // Valid indexes run from 0 to size - 1: a list of three accepts 2, while -1 and 3 return false
    // and set result to T{}.
    template <class T>
    static bool TryGetByIndex(const std::vector<T>& list, long long index, T& result)
    {
        if (index < 0 || static_cast<std::size_t>(index) >= list.size()) {
            result = T{};
            return false;
        }
        result = list[static_cast<std::size_t>(index)];
        return true;
    }

    // Lists index directly; other sequences are counted, then walked to the drawn position.
    template <std::ranges::range R, class Random = GlobalRandom>
    static auto GetRandomElement(const R& sequence, Random&& random = {})
    {
        using T = std::ranges::range_value_t<R>;
        // The branch is picked at compile time: a vector is indexed in one step, a std::list takes
        // the counting path below.
        if constexpr (std::ranges::random_access_range<R> && std::ranges::sized_range<R>) {
            const auto count = static_cast<int>(std::ranges::size(sequence));
            // Leaves before the draw, since there is no valid index below 0. The caller cannot
            // tell this T{} from a stored element with the same value.
            if (count == 0)
                return T{};
            return static_cast<T>(std::ranges::begin(sequence)[random(count)]);
        } else {
            // The sequence is walked twice, so it must yield the same elements on both passes.
            int count = 0;
            for (auto it = std::ranges::begin(sequence); it != std::ranges::end(sequence); ++it)
                ++count;
            if (count == 0)
                return T{};
            auto it = std::ranges::begin(sequence);
            // The draw must stay below count; a draw equal to count would land on end, which
            // cannot be dereferenced.
            std::advance(it, random(count));
            return static_cast<T>(*it);
        }
    }

    // Fisher-Yates in place; fewer than two elements draw no number.
    template <class T, class Random = GlobalRandom>
    static std::vector<T>& Shuffle(std::vector<T>& list, Random&& random = {})
    {
        auto n = static_cast<int>(list.size());
        // n is the length of the part not yet shuffled; everything from index n on is final.
        while (n > 1) {
            // Drawn before n is decreased, so k may be the last open slot itself and an element
            // can stay where it is. Drawing from the smaller range would rule out those orders.
            const int k = random(n);
            --n;
            using std::swap;
            swap(list[static_cast<std::size_t>(k)], list[static_cast<std::size_t>(n)]);
        }
        return list;
    }
    // Hands the same pointer back, null included; a null list draws no number.
    template <class T, class Random = GlobalRandom>
    static std::vector<T>* Shuffle(std::vector<T>* list, Random&& random = {})
    {
        if (list != nullptr)
            Shuffle(*list, std::forward<Random>(random));
        return list;
    }

    // Compares in order, with ==, and the two containers may be of different kinds. Two absent
    // sequences are equal, but an absent one does not equal an empty one.
    template <std::ranges::range A, std::ranges::range B>
    static bool IsElementsEquals(const A* first, const B* second)
    {
        if (first == nullptr || second == nullptr)
            return first == nullptr && second == nullptr;
        auto a = std::ranges::begin(*first);
        auto b = std::ranges::begin(*second);
        for (; a != std::ranges::end(*first) && b != std::ranges::end(*second); ++a, ++b)
            if (!(*a == *b))
                return false;
        // The loop ends with the shorter sequence, so this line settles the length: for {1, 2} and
        // {1, 2, 3}, b still points at 3 and the result is false.
        return a == std::ranges::end(*first) && b == std::ranges::end(*second);
    }
    template <std::ranges::range A, std::ranges::range B>
    static bool IsElementsEquals(const A& first, const B& second)
    {
        return IsElementsEquals(&first, &second);
    }

    // An absent list counts as empty, and the result is a new vector even when one side
    // contributes nothing.
    template <class T>
    static std::vector<T> Concat(const std::vector<T>* first, const std::vector<T>* second)
    {
        std::vector<T> result;
        // Reserving the full length up front means neither insert has to reallocate.
        result.reserve((first ? first->size() : 0) + (second ? second->size() : 0));
        if (first != nullptr)
            result.insert(result.end(), first->begin(), first->end());
        if (second != nullptr)
            result.insert(result.end(), second->begin(), second->end());
        return result;
    }
    template <class T>
    static std::vector<T> Concat(const std::vector<T>& first, const std::vector<T>& second)
    {
        return Concat(&first, &second);
    }

    // A negative size leaves the list as it is.
    template <class T>
    static void Resize(std::vector<T>& list, long long size, const T& element)
    {
        if (size < 0)
            return;
        const auto target = static_cast<std::size_t>(size);
        // Shrinking cuts from the end: three elements resized to 1 keep the first. An equal size
        // matches neither branch and changes nothing.
        if (target < list.size()) {
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(target), list.end());
        } else if (target > list.size()) {
            // Growing may move the storage here, so element must not refer to an item of this same
            // list.
            if (list.capacity() < target)
                list.reserve(target);
            list.insert(list.end(), target - list.size(), element);
        }
    }

    // Collects the keys first so the map is never changed while it is walked; the key list
    // comes from the shared list pool and goes back to it also when the predicate throws.
    template <class Map, class Predicate>
    static void RemoveWhere(Map& dictionary, Predicate&& predicate)
    {
        typename Platform::ListPool<typename Map::key_type>::Lease keys;
        // The predicate gets the whole entry, key and value. All its calls finish before the first
        // erase, so if it throws, no entry has been removed.
        for (const auto& entry : dictionary)
            if (predicate(entry))
                keys->push_back(entry.first);
        for (const auto& key : *keys)
            dictionary.erase(key);
    }

    // Works for maps of whole and of real numbers alike.
    template <class Map, class Key>
    static void AddOrIncrease(Map& dictionary, const Key& key, typename Map::mapped_type value)
    {
        // One lookup serves both cases: a new key starts at value, and an existing one has value
        // added to it. Adding 2 and then 3 under the same key gives 2, then 5.
        auto [it, inserted] = dictionary.try_emplace(key, value);
        if (!inserted)
            it->second += value;
    }

    // Content types (Comic 0, Novel 1, Show 2, Audio 3) to their flag bits (1, 2, 4, 8);
    // other numbers add nothing.
    template <class Flags = int, std::ranges::range R>
    static Flags HashSetToTypeFlags(const R* set)
    {
        // The flags are joined with OR, so repeated types change nothing: {0, 3} gives 1 | 8 = 9.
        // An absent or empty set gives 0.
        int flags = 0;
        if (set != nullptr)
            for (const auto& type : *set)
                flags |= TypeToFlag(static_cast<int>(type));
        return static_cast<Flags>(flags);
    }
    template <class Flags = int, std::ranges::range R>
    static Flags HashSetToTypeFlags(const R& set)
    {
        return HashSetToTypeFlags<Flags>(&set);
    }

private:
    // The range check must come before the shift, because shifting by a negative number is
    // undefined and a type such as 7 would set a bit outside the four flags.
    static constexpr int TypeToFlag(int type) { return type >= 0 && type <= 3 ? 1 << type : 0; }
};

} // namespace Orvane
