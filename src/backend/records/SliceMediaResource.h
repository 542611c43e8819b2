#pragma once

#include <string>

#include "src/core/json/JsonField.h"
#include "src/core/json/OrderedMap.h"

namespace Orvane::Protocol {

// One image slice of a comic strip.
struct SliceMediaResource {
    std::string uuid;
    std::string number;
    // Size key ("800w") to address, in the answer's order.
    Json::OrderedMap<std::string, std::string> urls;

    static constexpr auto JsonFields()
    {
        return Json::Fields(Json::Field(&SliceMediaResource::uuid, "uuid"),
                            Json::Field(&SliceMediaResource::number, "number"),
                            Json::Field(&SliceMediaResource::urls, "urls"));
    }
};

} // namespace Orvane::Protocol
