#pragma once

#include "src/core/json/JsonField.h"

namespace Orvane::Protocol {

// The answer of calls whose body is ignored.
struct EmptyResponse {
    static constexpr auto JsonFields() { return Json::Fields(); }
};

} // namespace Orvane::Protocol
