#pragma once

#include "platform/runtime/Event.h"

namespace Orvane::Startup {

// The engine's application-focus callback as the services subscribe to it (true: focus
// gained); project phase.
struct ApplicationFocusEvents {
    Platform::Event<bool> onAppFocusChanged;
};

} // namespace Orvane::Startup
