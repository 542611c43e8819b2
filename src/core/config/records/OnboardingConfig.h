/*
 * Describes the onboarding step as a switch and a list of selectable titles, both read from JSON.
 * The root record also validates itself, and its rules tie the two fields together: the list
 * matters only while the switch is on.
 */
#pragma once

#include "src/core/config/ConfigBase.h"
#include "src/core/config/IValidation.h"

#include <string>
#include <string_view>
#include <vector>

namespace Orvane::Onboarding {

// One offered title with its genre line.
struct OnboardingToonSelectionConfig {
    // Must differ from the id of every other entry while onboarding is enabled, or IsValid rejects
    // the whole record.
    std::string semanticId{};
    std::string genreNameKey{};
    std::string genreTextHexColor{};

    static constexpr auto JsonFields()
    {
        return Json::Fields(Json::Field(&OnboardingToonSelectionConfig::semanticId, "semanticId"),
                            Json::Field(&OnboardingToonSelectionConfig::genreNameKey, "genreNameKey"),
                            Json::Field(&OnboardingToonSelectionConfig::genreTextHexColor, "genreTextHexColor"));
    }
};

// The titles offered to a first-time reader.
struct OnboardingConfig final : public Config::ConfigRecord<OnboardingConfig>, public Config::IValidation {
    bool isOnboardingEnabled = true;
    // The empty default fails IsValid while onboarding is enabled, so a record with the switch on
    // needs at least one title.
    std::vector<OnboardingToonSelectionConfig> toonSelectionConfigs{};

    static constexpr std::string_view LogChannel = "OnboardingConfig";

    bool IsValid() override;

    static constexpr auto JsonFields()
    {
        return Json::Extends<Config::ConfigBase>(
            Json::Field(&OnboardingConfig::isOnboardingEnabled, "isOnboardingEnabled"),
            Json::Field(&OnboardingConfig::toonSelectionConfigs, "toonSelectionConfigs"));
    }
};

} // namespace Orvane::Onboarding
