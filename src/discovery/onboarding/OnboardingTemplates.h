#pragma once

#include <string_view>

namespace Platform {
class TemplateRegistry;
}

namespace Orvane::Onboarding {

// The onboarding screen, its title card and the card's tag chip.
struct OnboardingTemplates {
    static constexpr std::string_view ToonCard = "Onboarding/ToonCard";
    static constexpr std::string_view TagView = "Onboarding/TagView";

    // Canvas units.
    static constexpr float CardWidth = 1016;
    static constexpr float CardHeight = 380;
    static constexpr float TagsRowWidth = 680;

    static void Register(Platform::TemplateRegistry& templates);
};

} // namespace Orvane::Onboarding
