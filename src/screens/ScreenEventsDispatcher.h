#pragma once

#include "platform/runtime/Event.h"
#include "platform/runtime/Subscription.h"

#include <optional>

namespace Platform {
class Node;
}

namespace Orvane {

class BaseScreen;

// Tells a component inside a screen whether that screen has focus; no value outside any screen.
class ScreenEventsDispatcher {
public:
    ScreenEventsDispatcher() = default;
    ScreenEventsDispatcher(const ScreenEventsDispatcher&) = delete;
    ScreenEventsDispatcher& operator=(const ScreenEventsDispatcher&) = delete;
    ~ScreenEventsDispatcher() { Dispose(); }

    std::optional<bool> ScreenHasFocus() const;
    Platform::Event<std::optional<bool>>& OnFocusChanged() { return _onFocusChanged; }

    // Follows the nearest screen on the node or above it (inactive ones included).
    void OnParentChanged(const Platform::Node& node);
    void Dispose();

private:
    Platform::Event<std::optional<bool>> _onFocusChanged;
    BaseScreen* _screen = nullptr;
    Platform::Subscription _screenFocus;
};

} // namespace Orvane
