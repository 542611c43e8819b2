#pragma once

#include <string>
#include <string_view>

#include "platform/runtime/Event.h"

namespace Orvane::Community {

// The reader's panel of community bots of a story group.
class IBotPanelView {
public:
    // The stored template of the panel, for hosts in the subsystems below this one.
    static constexpr std::string_view TemplatePath = "Community/BotPanel";

    virtual ~IBotPanelView() = default;
    // An empty id, an empty list or a failure hides the panel.
    virtual void Init(const std::string& storyGroupId, const std::string& analyticsScreenId) = 0;

    // Raised once a card of the strip opened its bot's community page.
    Platform::Event<> OnBotOpened;
};

} // namespace Orvane::Community
