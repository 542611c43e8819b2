#pragma once

#include "src/core/json/JsonField.h"

namespace Orvane::Protocol {

// The back end's time in Unix seconds; 0 when it gave none.
struct GetPingResponse {
    int timestamp = 0;

    static constexpr auto JsonFields() { return Json::Fields(Json::Field(&GetPingResponse::timestamp, "timestamp")); }
};

} // namespace Orvane::Protocol
