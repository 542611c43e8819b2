/*
 * Names the ways the first-run onboarding can end; None means no result is recorded.
 */
#pragma once

#include <cstdint>

namespace Orvane::Onboarding {

enum class OnboardingResultType : std::int32_t {
    None = 0,
    OnboardingDisabled = 1,
    UserAction = 2,
    Error = 3,
    Completed = 4,
    SkippedByDeferredDeepLink = 5,
    SkippedByUserRestore = 6,
};

} // namespace Orvane::Onboarding
