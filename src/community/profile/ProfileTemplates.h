#pragma once

#include <string_view>

namespace Platform {
class TemplateRegistry;
} // namespace Platform

namespace Orvane {

// The profile screen, the two account-deletion popups and the notifications shell.
class ProfileTemplates {
public:
    // Hosted when their subsystems register them.
    static constexpr std::string_view SupportEmailButtonPath = "Support/SupportEmailButton";
    static constexpr std::string_view NewsletterBannerPath = "Newsletter/NewsletterBanner";
    static constexpr std::string_view LoggedInLabelPath = "Login/LoggedInLabel";

    static void Register(Platform::TemplateRegistry& templates);
};

} // namespace Orvane
