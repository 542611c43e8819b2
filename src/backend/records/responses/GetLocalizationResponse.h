#pragma once

#include <memory>
#include <string>

#include "src/backend/records/DataResponse.h"
#include "src/core/json/JsonField.h"

namespace Orvane::Protocol {

// Where the remote localization file is and which version it is.
struct LocalizationResource {
    std::string url;
    std::string timestamp;

    static constexpr auto JsonFields()
    {
        return Json::Fields(Json::Field(&LocalizationResource::url, "url"),
                            Json::Field(&LocalizationResource::timestamp, "timestamp"));
    }
};

struct GetLocalizationResponse : DataResponse<std::shared_ptr<LocalizationResource>> { };

} // namespace Orvane::Protocol
