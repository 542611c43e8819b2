/*
 * Decides whether a screen may open over another, using one mode and id set for popups and a
 * separate pair for full screens.
 */
#include "src/screens/ScreenShowRuleBase.h"

#include <stdexcept>

namespace Orvane {

bool ScreenShowRuleBase::CanShowOnTopOf(const std::string& screenBelowId, bool screenBelowIsPopup) const
{
    const Mode mode = screenBelowIsPopup ? PopupsRule() : ScreensRule();
    const std::set<std::string>* ids = screenBelowIsPopup ? Popups() : Screens();
    switch (mode) {
    // A null set forbids nothing here, but permits nothing as a whitelist.
    case Mode::Blacklist:
        return !ids || !ids->contains(screenBelowId);
    case Mode::Whitelist:
        return ids && ids->contains(screenBelowId);
    }
    throw std::logic_error("Unknown rule: " + std::to_string(static_cast<int>(mode)));
}

} // namespace Orvane
