#pragma once

#include "platform/runtime/Event.h"
#include "platform/runtime/Subscription.h"
#include "platform/scene/Component.h"

namespace Orvane {

// Turns the engine's application-focus callback into one event for the services. Lives in
// the project phase as an existing instance.
class ApplicationFocusDispatcher : public Platform::Component {
public:
    // Raised with true when the application gains focus and false when it loses it.
    Platform::Event<bool>& OnAppFocusChanged() { return _onAppFocusChanged; }

    // The engine's callback; also reached through the event system while enabled.
    void OnApplicationFocus(bool hasFocus) { _onAppFocusChanged.Invoke(hasFocus); }

    void OnEnable() override;
    void OnDisable() override;

private:
    Platform::Event<bool> _onAppFocusChanged;
    Platform::Subscription _engineFocus;
};

} // namespace Orvane
