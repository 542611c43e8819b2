#pragma once

#include <string>
#include <string_view>

namespace Orvane::Community {

// The reader's panel of community bots of a story group.
class IBotPanelView {
public:
    // The stored template of the panel, for hosts in the subsystems below this one.
    static constexpr std::string_view TemplatePath = "Community/BotPanel";

    virtual ~IBotPanelView() = default;
    // An empty id, an empty list or a failure hides the panel.
    virtual void Init(const std::string& storyGroupId, const std::string& analyticsScreenId) = 0;
};

} // namespace Orvane::Community
