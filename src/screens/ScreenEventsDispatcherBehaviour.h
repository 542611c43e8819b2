#pragma once

#include "platform/scene/Component.h"
#include "src/screens/ScreenEventsDispatcher.h"

#include <optional>

namespace Orvane {

// Base of components that follow the focus of the screen they sit in.
class ScreenEventsDispatcherBehaviour : public Platform::Component {
public:
    std::optional<bool> ScreenHasFocus() const { return _dispatcher.ScreenHasFocus(); }
    Platform::Event<std::optional<bool>>& OnFocusChanged() { return _dispatcher.OnFocusChanged(); }

    void Awake() override
    {
        _focus =
            _dispatcher.OnFocusChanged().Subscribe([this](std::optional<bool> focus) { OnScreenFocusChanged(focus); });
        _dispatcher.OnParentChanged(GetNode());
    }
    void OnTransformParentChanged() override { _dispatcher.OnParentChanged(GetNode()); }
    void OnDestroy() override
    {
        _focus.Reset();
        _dispatcher.Dispose();
    }

protected:
    // What the component does when its screen's focus changes; no value outside any screen.
    virtual void OnScreenFocusChanged(std::optional<bool> hasFocus) = 0;

private:
    ScreenEventsDispatcher _dispatcher;
    Platform::Subscription _focus;
};

} // namespace Orvane
