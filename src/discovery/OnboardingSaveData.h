#pragma once

#include "src/core/json/JsonField.h"
#include "src/discovery/OnboardingResultType.h"

#include <cstdint>
#include <optional>

namespace Orvane::Onboarding {

// How the first-run onboarding ended, as saved in the storage file.
struct OnboardingSaveData {
    // Server time of the end, Unix seconds; none while it has not ended.
    std::optional<std::int64_t> finishTime;
    OnboardingResultType result = OnboardingResultType::None;

    static constexpr auto JsonFields()
    {
        return Json::Fields(Json::Field(&OnboardingSaveData::finishTime, "finishTime"),
                            Json::Field(&OnboardingSaveData::result, "result"));
    }
};

} // namespace Orvane::Onboarding
