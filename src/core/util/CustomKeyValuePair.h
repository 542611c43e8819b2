/*
 * A plain pair with assignable members; default construction value-initialises both, so numbers
 * start at 0.
 */
#pragma once

#include <utility>

namespace Orvane {

template <class TKey, class TValue>
struct CustomKeyValuePair {
    TKey Key{};
    TValue Value{};

    CustomKeyValuePair() = default;
    CustomKeyValuePair(TKey key, TValue value) : Key(std::move(key)), Value(std::move(value)) { }
};

} // namespace Orvane
