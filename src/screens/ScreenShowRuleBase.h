#pragma once

#include <set>
#include <string>

namespace Orvane {

// Which screens a given screen may open over. The app defines no rule; features may add some.
class ScreenShowRuleBase {
public:
    enum class Mode { Whitelist = 0, Blacklist = 1 };

    virtual ~ScreenShowRuleBase() = default;

    // The registry id of the screen the rule governs.
    virtual std::string AppliesToId() const = 0;
    virtual Mode ScreensRule() const { return Mode::Blacklist; }
    // Null: no set.
    virtual const std::set<std::string>* Screens() const { return nullptr; }
    virtual Mode PopupsRule() const { return Mode::Blacklist; }
    virtual const std::set<std::string>* Popups() const { return nullptr; }

    // Throws std::logic_error "Unknown rule: <mode>" for a mode that is neither list kind.
    bool CanShowOnTopOf(const std::string& screenBelowId, bool screenBelowIsPopup) const;
};

} // namespace Orvane
