#pragma once

#include "src/screens/BaseScreen.h"

#include <typeinfo>
#include <vector>

namespace Orvane {

// A screen stack (the regular one, or the early one before the managers exist).
class IScreenManager {
public:
    virtual ~IScreenManager() = default;

    // Creates the screen registered for the type, initialised, on top of the stack or queued.
    virtual BaseScreen* CreateScreen(const std::type_info& type) = 0;
    // The screens on the stack, top first.
    virtual std::vector<BaseScreen*> Screens() const = 0;

    template <class T>
    T* CreateScreen()
    {
        return dynamic_cast<T*>(CreateScreen(typeid(T)));
    }
    template <class T>
    bool TryFindScreen(T*& screen) const
    {
        for (BaseScreen* candidate : Screens())
            if (auto* found = dynamic_cast<T*>(candidate)) {
                screen = found;
                return true;
            }
        screen = nullptr;
        return false;
    }
    template <class T>
    bool HasScreen() const
    {
        T* screen = nullptr;
        return TryFindScreen(screen);
    }
};

} // namespace Orvane
