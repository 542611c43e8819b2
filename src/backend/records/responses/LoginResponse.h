#pragma once

#include <memory>
#include <string>

#include "src/backend/records/AccountInfoResource.h"
#include "src/core/json/JsonField.h"

namespace Orvane::Protocol {

// The answer of a login and of an account restore. `token` is a credential.
struct LoginResponse {
    std::string userId;
    std::string token;
    std::shared_ptr<AccountInfoResource> accountInfo;

    static constexpr auto JsonFields()
    {
        return Json::Fields(Json::Field(&LoginResponse::userId, "user_id"), Json::Field(&LoginResponse::token, "token"),
                            Json::Field(&LoginResponse::accountInfo, "account_info"));
    }
};

} // namespace Orvane::Protocol
