#pragma once

#include "src/core/startup/IStartFailurePopups.h"

namespace Orvane {
class IScreenManager;
}

namespace Orvane::Startup {

// The failure and service-unavailable popups of the start, on the early stack.
class StartFailurePopups final : public IStartFailurePopups {
public:
    static constexpr int ServiceUnavailableStatusCode = 503;

    explicit StartFailurePopups(IScreenManager& earlyScreenManager) : _earlyScreenManager(earlyScreenManager) { }

    bool IsServiceUnavailable(const std::exception_ptr& failure) const override { return IsStatus503(failure); }
    // A 503 given directly or as the direct inner failure; one nested deeper is not.
    static bool IsStatus503(const std::exception_ptr& failure);
    void ShowFailurePopup(std::function<void()> onButton) override;
    void ShowServiceUnavailablePopup(std::function<void()> onButton) override;

private:
    void Show(const char* headerKey, const char* bodyKey, const char* buttonKey, const char* screenId,
              std::function<void()> onButton);

    IScreenManager& _earlyScreenManager;
};

} // namespace Orvane::Startup
