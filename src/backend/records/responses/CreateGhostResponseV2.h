#pragma once

#include <memory>
#include <string>

#include "src/backend/records/AccountInfoResource.h"
#include "src/core/json/JsonField.h"

namespace Orvane::Protocol {

// The answer of the ghost creation. Unlike LoginResponse the account comes as "accountInfo".
// `token` is a credential.
struct CreateGhostResponseV2 {
    std::string userId;
    std::string token;
    std::shared_ptr<AccountInfoResource> accountInfo;

    static constexpr auto JsonFields()
    {
        return Json::Fields(Json::Field(&CreateGhostResponseV2::userId, "user_id"),
                            Json::Field(&CreateGhostResponseV2::token, "token"),
                            Json::Field(&CreateGhostResponseV2::accountInfo, "accountInfo"));
    }
};

} // namespace Orvane::Protocol
