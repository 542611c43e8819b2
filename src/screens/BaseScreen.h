#pragma once

#include <functional>
#include <string>
#include <utility>

namespace Orvane {

// Base of every screen, as the back end's popups use it.
class BaseScreen {
public:
    virtual ~BaseScreen() = default;

    // Runs before the screen's first frame.
    virtual void OnScreenStart() { }

    // Asks the screen's own manager to close it.
    void CloseScreen()
    {
        if (_closeRequested)
            _closeRequested(*this);
    }
    const std::string& AnalyticsScreenId() const { return _analyticsScreenId; }

    // Set by the screen's manager.
    void SetCloseRequestHandler(std::function<void(BaseScreen&)> handler) { _closeRequested = std::move(handler); }

protected:
    std::string _analyticsScreenId;

private:
    std::function<void(BaseScreen&)> _closeRequested;
};

} // namespace Orvane
