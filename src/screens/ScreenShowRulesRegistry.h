#pragma once

#include "platform/di/Container.h"
#include "src/screens/ScreenShowRuleBase.h"

#include <map>
#include <string>
#include <vector>

namespace Orvane {

// The bound show rules by the id they govern.
class ScreenShowRulesRegistry {
public:
    ScreenShowRulesRegistry() = default;
    explicit ScreenShowRulesRegistry(const std::vector<ScreenShowRuleBase*>& rules);
    explicit ScreenShowRulesRegistry(Platform::Container& container)
        : ScreenShowRulesRegistry(container.ResolveAll<ScreenShowRuleBase>())
    {
    }

    // True for an empty id or one without a rule; otherwise the rule's answer.
    bool CanShowOnTopOf(const std::string& createdScreenId, const std::string& screenBelowId,
                        bool screenBelowIsPopup) const;

private:
    std::map<std::string, ScreenShowRuleBase*> _rules;
};

} // namespace Orvane
