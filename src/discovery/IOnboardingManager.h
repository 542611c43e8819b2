#pragma once

#include "src/discovery/OnboardingResultType.h"

#include <string>

namespace Orvane {
class BaseScreen;
} // namespace Orvane

namespace Orvane::Onboarding {

// What the launch routing and the deferred deep link read and write of the onboarding.
class IOnboardingManager {
public:
    virtual ~IOnboardingManager() = default;

    // True once the configured titles were loaded at start and every one was found.
    virtual bool IsLoaded() const = 0;
    // The enabled flag of the onboarding configuration.
    virtual bool IsOnboardingEnabled() const = 0;
    // A finish time is stored and the result is Completed.
    virtual bool IsOnboardingCompleted() const = 0;
    // A finish time is stored and the result is anything but Completed.
    virtual bool IsOnboardingSkipped() const = 0;
    // Enabled, and neither completed nor skipped.
    virtual bool ShouldLaunchOnboarding() const = 0;
    // Records the result once; an empty screen id sends no analytics event.
    virtual void Complete(const std::string& analyticsScreenId, OnboardingResultType result) = 0;
    // Fills the onboarding screen, just created on the regular stack, with the loaded titles.
    virtual void StartOnboarding(BaseScreen& onboardingScreen) = 0;
};

} // namespace Orvane::Onboarding
