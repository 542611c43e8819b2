#pragma once

#include <string_view>

namespace Platform {
class TemplateRegistry;
} // namespace Platform

namespace Orvane::Login {

// The sign-in popup with its provider buttons, the profile button and the "signed in with" label.
class LoginTemplates {
public:
    static constexpr std::string_view LoggedInLabelPath = "Login/LoggedInLabel";
    static constexpr float ProfileButtonSide = 144;

    static void Register(Platform::TemplateRegistry& templates);
};

} // namespace Orvane::Login
