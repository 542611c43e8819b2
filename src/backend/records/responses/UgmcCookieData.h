/*
 * Carries the attributes of one cookie as plain values between JSON and the code that uses them;
 * nothing here checks or applies them.
 */
#pragma once

#include <string>

#include "src/core/json/JsonField.h"

namespace Orvane::Protocol::Ugmc {

// A cookie that comes with the community token; `value` is a credential.
struct UgmcCookieData {
    std::string userId;
    std::string name;
    std::string value;
    std::string path;
    // Both flags start as false, so a cookie counts as secure or HTTP-only only when told so.
    bool secure = false;
    bool httpOnly = false;
    // Kept as text, so an unfamiliar value is held as it came.
    std::string sameSite;

    static constexpr auto JsonFields()
    {
        return Json::Fields(Json::Field(&UgmcCookieData::userId, "userId"), Json::Field(&UgmcCookieData::name, "name"),
                            Json::Field(&UgmcCookieData::value, "value"), Json::Field(&UgmcCookieData::path, "path"),
                            Json::Field(&UgmcCookieData::secure, "secure"),
                            Json::Field(&UgmcCookieData::httpOnly, "httpOnly"),
                            Json::Field(&UgmcCookieData::sameSite, "sameSite"));
    }
};

} // namespace Orvane::Protocol::Ugmc
