/*
 * Passes the event system's focus changes on while the component is enabled; without a current
 * event system, enabling subscribes to nothing.
 */
#include "src/core/startup/ApplicationFocusDispatcher.h"

#include "platform/input/EventSystem.h"

namespace Orvane {

void ApplicationFocusDispatcher::OnEnable()
{
    if (Platform::EventSystem* system = Platform::EventSystem::Current())
        _engineFocus = system->OnApplicationFocus().Subscribe([this](bool hasFocus) { OnApplicationFocus(hasFocus); });
}

void ApplicationFocusDispatcher::OnDisable()
{
    _engineFocus.Reset();
}

} // namespace Orvane
