#pragma once

#include <map>
#include <string>

#include "src/core/json/JsonField.h"

namespace Orvane::Protocol {

// One image slice of a comic strip.
struct SliceMediaResource {
    std::string uuid;
    std::string number;
    std::map<std::string, std::string> urls;

    static constexpr auto JsonFields() {
        return Json::Fields(Json::Field(&SliceMediaResource::uuid, "uuid"),
                            Json::Field(&SliceMediaResource::number, "number"),
                            Json::Field(&SliceMediaResource::urls, "urls"));
    }
};

} // namespace Orvane::Protocol
