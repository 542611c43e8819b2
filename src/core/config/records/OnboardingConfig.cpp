/*
 * Decides whether the onboarding titles can be used, stopping at the first problem and logging it.
 * A disabled onboarding passes without its list being looked at.
 */
#include "src/core/config/records/OnboardingConfig.h"

#include "src/core/logging/Vessik.h"

namespace Orvane::Onboarding {

bool OnboardingConfig::IsValid()
{
    if (!isOnboardingEnabled)
        return true;
    if (toonSelectionConfigs.empty()) {
        Vessik::LogError("toonSelectionConfigs is null or empty!", LogChannel);
        return false;
    }
    for (std::size_t i = 0; i < toonSelectionConfigs.size(); ++i) {
        // Starting j after i compares each pair once and never an entry with itself: three entries
        // give the pairs 0-1, 0-2 and 1-2.
        for (std::size_t j = i + 1; j < toonSelectionConfigs.size(); ++j) {
            if (toonSelectionConfigs[i].semanticId == toonSelectionConfigs[j].semanticId) {
                Vessik::LogError("Found same semantic id under indexes '" + std::to_string(i) + "' and '" +
                                     std::to_string(j) + "' !",
                                 LogChannel);
                return false;
            }
        }
    }
    return true;
}

} // namespace Orvane::Onboarding
