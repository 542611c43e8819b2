#pragma once

#include "platform/runtime/Event.h"

#include <string_view>
#include <vector>

namespace Orvane {

class BaseScreen;
class IScreenManager;

// The screens a stack created while the show rules kept them back, oldest first.
class DelayedScreensManager {
public:
    static constexpr std::string_view LogChannel = "DelayedScreensManager";

    explicit DelayedScreensManager(IScreenManager& screenManager) : _screenManager(screenManager) { }

    void Add(BaseScreen& screen) { _delayedScreens.push_back(&screen); }
    bool IsScreenDelayed(const BaseScreen& screen) const;
    // Activates the oldest delayed screen that may open now; ones no longer relevant are destroyed.
    void ShowDelayedScreenIfNeeded();

    Platform::Event<BaseScreen&>& OnActivateScreen() { return _onActivateScreen; }
    const std::vector<BaseScreen*>& DelayedScreens() const { return _delayedScreens; }

private:
    IScreenManager& _screenManager;
    std::vector<BaseScreen*> _delayedScreens;
    Platform::Event<BaseScreen&> _onActivateScreen;
};

} // namespace Orvane
