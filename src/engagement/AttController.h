#pragma once

#include "src/core/startup/AsyncInitializationServiceBase.h"

#include <vector>

namespace Orvane::Analytics {

class GdprController;

// The tracking-authorisation step. The desktop asks nobody: it waits for the legal-consent
// step and always counts as authorised.
class AttController final : public AsyncInitializationServiceBase {
public:
    explicit AttController(GdprController& gdprController) : _gdprController(gdprController) { }

    std::vector<Platform::Task<bool>> DependentServices() const override;
    Platform::Task<> StartInitializationAsync(Platform::CancellationToken token) override;

    bool IsAuthorized() const { return true; }

private:
    GdprController& _gdprController;
    Platform::CancellationTokenSource _lifetime;
};

} // namespace Orvane::Analytics
