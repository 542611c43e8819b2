#pragma once

#include "src/core/json/JsonField.h"

namespace Orvane::Protocol {

// A response that wraps its record (or list of records) in "data".
// Each endpoint derives its own named response from it, so listeners can tell them apart.
template <class TData>
struct DataResponse {
    TData data{};

    static constexpr auto JsonFields() { return Json::Fields(Json::Field(&DataResponse::data, "data")); }
};

} // namespace Orvane::Protocol
