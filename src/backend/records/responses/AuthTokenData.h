#pragma once

#include <memory>
#include <string>

#include "src/backend/records/responses/UgmcCookieData.h"
#include "src/core/json/JsonField.h"
#include "src/core/util/DateTime.h"

namespace Orvane::Protocol::Ugmc {

// The community service's access for an account; the body is this record. `token` is a credential.
struct AuthTokenData {
    int userId = 0;
    std::string token;
    int ttl = 0;
    DateTime createdAt;
    DateTime expiredAt;
    std::shared_ptr<UgmcCookieData> cookie;

    static constexpr auto JsonFields()
    {
        return Json::Fields(
            Json::Field(&AuthTokenData::userId, "userId"), Json::Field(&AuthTokenData::token, "token"),
            Json::Field(&AuthTokenData::ttl, "ttl"), Json::Field(&AuthTokenData::createdAt, "createdAt"),
            Json::Field(&AuthTokenData::expiredAt, "expiredAt"), Json::Field(&AuthTokenData::cookie, "cookie"));
    }
};

} // namespace Orvane::Protocol::Ugmc
