#pragma once

#include "platform/runtime/Event.h"
#include "platform/scene/Node.h"
#include "src/screens/BaseScreen.h"
#include "src/screens/ICustomScreenManager.h"

#include <string>
#include <string_view>
#include <vector>

namespace Orvane {

// The registry type of a screen class: the name its template is registered under.
template <class T>
constexpr std::string_view ScreenTypeOf()
{
    return T::ScreenType;
}

// A screen stack: the regular one that features use, or the early one of start-up popups.
class IScreenManager {
public:
    virtual ~IScreenManager() = default;

    // The layer the stack parents its screens under.
    virtual Platform::Node& Layer() = 0;
    // After every push, close, reorder and opaque change.
    virtual Platform::Event<>& OnScreensStackChanged() = 0;
    // Bottom first, top last.
    virtual const std::vector<BaseScreen*>& Screens() const = 0;

    virtual bool HasScreen(const BaseScreen& screen) const = 0;
    // The last screen, or null when the stack is empty.
    virtual BaseScreen* GetTopScreen() const = 0;
    virtual bool IsTopScreenPopup() const = 0;
    // Some popup of the stack is awake.
    virtual bool HasActivePopups() const = 0;

    // Creates, initialises and pushes (or delays) the screen registered under the type name;
    // null when the type is not registered or its template cannot be built (both logged).
    virtual BaseScreen* CreateScreen(std::string_view screenType) = 0;
    virtual bool CanOpenScreen(const std::string& screenId) const = 0;
    virtual bool IsScreenDelayed(const BaseScreen& screen) const = 0;

    virtual void CloseScreen(BaseScreen& screen, bool closeInstantly, bool updateAfterClosedScreen) = 0;
    // Closes from the top down to the main screen; never the bottom screen.
    virtual void CloseScreensExceptMain() = 0;
    // Closes the popups on top, down to the first full screen.
    virtual void CloseTopPopups() = 0;
    // Called by a screen whose opaque state changed.
    virtual void FullscreenOpaqueChanged() = 0;
    // A second registration for the same type replaces the first (logged).
    virtual void RegisterCustomScreenManager(std::string_view screenType,
                                             ICustomScreenManager& customScreenManager) = 0;

    // The topmost screen of type T (exact or derived), or null.
    template <class T>
    T* FindScreen() const
    {
        const auto& screens = Screens();
        for (auto it = screens.rbegin(); it != screens.rend(); ++it)
            if (auto* found = dynamic_cast<T*>(*it))
                return found;
        return nullptr;
    }
    template <class T>
    bool TryFindScreen(T*& screen) const
    {
        screen = FindScreen<T>();
        return screen != nullptr;
    }
    // From the top down, the first screen of type T for which the predicate holds.
    template <class T, class Predicate>
    bool TryFindScreen(Predicate predicate, T*& result) const
    {
        const auto& screens = Screens();
        for (auto it = screens.rbegin(); it != screens.rend(); ++it)
            if (auto* found = dynamic_cast<T*>(*it); found && predicate(*found)) {
                result = found;
                return true;
            }
        result = nullptr;
        return false;
    }
    template <class T>
    bool HasScreen() const
    {
        return FindScreen<T>() != nullptr;
    }
    template <class T>
    T* CreateScreen()
    {
        return dynamic_cast<T*>(CreateScreen(ScreenTypeOf<T>()));
    }
    template <class T>
    void CloseScreenIfExists()
    {
        if (T* screen = FindScreen<T>())
            screen->CloseScreen();
    }
    template <class T>
    void RegisterCustomScreenManager(ICustomScreenManager& customScreenManager)
    {
        RegisterCustomScreenManager(ScreenTypeOf<T>(), customScreenManager);
    }
};

} // namespace Orvane
