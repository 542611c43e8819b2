#pragma once

#include <string>

#include "src/core/json/JsonField.h"

namespace Orvane::Commerce {

// The digest of the restore token last used successfully for the account; never the token.
struct AccountRestoreFromSubscriptionData {
    std::string jwt;

    static constexpr auto JsonFields()
    {
        return Json::Fields(Json::Field(&AccountRestoreFromSubscriptionData::jwt, "jwt"));
    }
};

} // namespace Orvane::Commerce
