#pragma once

#include "platform/ui/Toggle.h"

namespace Orvane::UI {

class MultiGraphicsToggleExtensions {
public:
    MultiGraphicsToggleExtensions() = delete;

    // Sets the value without raising the change event and keeps a live multi-graphic toggle's
    // look in step with it.
    static void SetIsOnWithoutNotifyWithMultiGraphicsSupport(Platform::Toggle* toggle, bool value);
};

} // namespace Orvane::UI
