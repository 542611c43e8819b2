#pragma once

#include <string>
#include <vector>

#include "src/community/IBotPanelView.h"

namespace Orvane::Community::Testing {

// Records every Init as "storyGroupId/analyticsScreenId"; OpenBot stands for a tap on a card.
class BotPanelViewDouble final : public IBotPanelView {
public:
    void Init(const std::string& storyGroupId, const std::string& analyticsScreenId) override
    {
        inits.push_back(storyGroupId + "/" + analyticsScreenId);
    }
    void OpenBot() { OnBotOpened.Invoke(); }
    std::vector<std::string> inits;
};

} // namespace Orvane::Community::Testing
