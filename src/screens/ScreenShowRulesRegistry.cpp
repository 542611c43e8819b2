/*
 * Looks up the rule of the screen being created and asks it; a screen without an id or a rule may
 * open over anything.
 */
#include "src/screens/ScreenShowRulesRegistry.h"

namespace Orvane {

ScreenShowRulesRegistry::ScreenShowRulesRegistry(const std::vector<ScreenShowRuleBase*>& rules)
{
    // For two rules with the same id, the later one wins.
    for (ScreenShowRuleBase* rule : rules)
        _rules[rule->AppliesToId()] = rule;
}

bool ScreenShowRulesRegistry::CanShowOnTopOf(const std::string& createdScreenId, const std::string& screenBelowId,
                                             bool screenBelowIsPopup) const
{
    if (createdScreenId.empty())
        return true;
    auto it = _rules.find(createdScreenId);
    if (it == _rules.end())
        return true;
    return it->second->CanShowOnTopOf(screenBelowId, screenBelowIsPopup);
}

} // namespace Orvane
