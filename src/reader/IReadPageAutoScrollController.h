#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/Event.h"

namespace Orvane::Reader {

// One auto-scroll speed the reader offers.
struct AutoScrollOption {
    std::string key;
    // Shown as is, or as a localization key when isLocKey is set.
    std::string displayValue;
    bool isLocKey = false;
    float scrollModifier = 0.0f;
};

// The reader's auto-scroll as its settings see it.
class IReadPageAutoScrollController {
public:
    static constexpr std::string_view DisabledOptionKey = "off";

    virtual ~IReadPageAutoScrollController() = default;
    virtual const std::string& CurrentOptionKey() const = 0;
    virtual const std::vector<AutoScrollOption>& ScrollOptions() const = 0;
    // Raised when the option changed with notification.
    virtual Platform::Event<>& OnAutoScrollModeChanged() = 0;
    // A key no option has means "off".
    virtual void TrySetScrollOption(const std::string& key, bool notify) = 0;
    // TrySetScrollOption("off", true).
    virtual void StopAutoScrolling() = 0;
};

} // namespace Orvane::Reader
