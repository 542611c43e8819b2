#pragma once

#include "platform/runtime/Event.h"

#include <string>

namespace Orvane::Discovery {

// The main screen's catalogue tab, as the search hints see it.
class IToonsTab {
public:
    virtual ~IToonsTab() = default;

    // Raised when the catalogue tab gains the focus.
    virtual Platform::Event<>& OnToonsTabFocusEnter() = 0;
    // The analytics screen id of the catalogue view that is open.
    virtual std::string GetOpenedTabAnalyticsId() const = 0;
};

} // namespace Orvane::Discovery
