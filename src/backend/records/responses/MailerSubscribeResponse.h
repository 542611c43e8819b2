/*
 * Holds two texts, status and code, read straight from the top level of the body without a data
 * wrapper.
 */
#pragma once

#include <string>

#include "src/core/json/JsonField.h"

namespace Orvane::Protocol {

struct MailerSubscribeResponse {
    std::string status;
    std::string code;

    static constexpr auto JsonFields()
    {
        return Json::Fields(Json::Field(&MailerSubscribeResponse::status, "status"),
                            Json::Field(&MailerSubscribeResponse::code, "code"));
    }
};

} // namespace Orvane::Protocol
