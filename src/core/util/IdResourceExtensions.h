/*
 * Finds the first element with a given id by a linear scan, with one piece of code for plain
 * records, raw pointers and smart pointers. Present and IdOf hide the difference at compile time.
 * Present has to be asked first, since IdOf dereferences pointers without a check.
 */
#pragma once

#include <memory>
#include <type_traits>
#include <vector>

namespace Orvane::Extensions {

// Lookups by resource id over lists of records or of pointers to records; a record is
// anything with an `Id()`.
class IdResourceExtensions final {
public:
    IdResourceExtensions() = delete;

    template <class T, class Id>
    static int FindIndexById(const std::vector<T>& list, const Id& id)
    {
        for (std::size_t i = 0; i < list.size(); ++i)
            if (Present(list[i]) && IdOf(list[i]) == id)
                return static_cast<int>(i);
        return -1;
    }

    // On success the element is copied into the output; for pointers that copies the pointer, not
    // the record. Without a match the output becomes T{}, which is null for pointers.
    template <class T, class Id>
    static bool TryFindItemById(const std::vector<T>& list, const Id& id, T& item)
    {
        for (const auto& element : list) {
            if (Present(element) && IdOf(element) == id) {
                item = element;
                return true;
            }
        }
        item = T{};
        return false;
    }

private:
    template <class T>
    static bool Present(const T& element)
    {
        // A type with a get() member counts as a smart pointer. IdOf must use the same condition,
        // or a null could reach its dereference.
        if constexpr (std::is_pointer_v<T> || requires { element.get(); })
            return element != nullptr;
        else
            return true;
    }

    template <class T>
    static auto IdOf(const T& element)
    {
        if constexpr (std::is_pointer_v<T> || requires { element.get(); })
            return element->Id();
        else
            return element.Id();
    }
};

} // namespace Orvane::Extensions
