#pragma once

#include "platform/di/IInitializable.h"

#include <type_traits>

namespace Orvane::Extensions {

// Runs the container's initialise operation on objects built outside it.
class InitializableExtensions final {
public:
    template <class T>
    requires std::is_base_of_v<Platform::IInitializable, T>
    static void Initialize(T& object) { static_cast<Platform::IInitializable&>(object).Initialize(); }

    // Initialises the object when it implements the operation; nothing otherwise.
    // A failure inside Initialize reaches the caller.
    template <class T>
    static void TryInitialize(T& object)
    {
        if constexpr (std::is_base_of_v<Platform::IInitializable, T>) {
            static_cast<Platform::IInitializable&>(object).Initialize();
        } else if constexpr (std::is_polymorphic_v<T>) {
            if (auto* initializable = dynamic_cast<Platform::IInitializable*>(&object))
                initializable->Initialize();
        }
    }
};

} // namespace Orvane::Extensions
