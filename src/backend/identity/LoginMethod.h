#pragma once

#include <optional>
#include <string_view>

namespace Orvane::Login {

enum class LoginMethod { Google = 0, Apple = 1, Facebook = 2 };

// "Google", "Apple", "Facebook"; empty for a value outside the enumeration.
constexpr std::string_view LoginMethodName(LoginMethod method)
{
    switch (method) {
    case LoginMethod::Google:
        return "Google";
    case LoginMethod::Apple:
        return "Apple";
    case LoginMethod::Facebook:
        return "Facebook";
    }
    return {};
}

} // namespace Orvane::Login
