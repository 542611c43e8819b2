#pragma once

#include "src/backend/records/ToonResource.h"

#include <memory>
#include <string_view>
#include <vector>

namespace Orvane::Series {

// The reader's panel with the same story in its other content types.
class ITryOtherFormatsController {
public:
    // The column's template, for screens that make their column themselves.
    static constexpr std::string_view TemplatePath = "Cards/TryOtherFormats";

    virtual ~ITryOtherFormatsController() = default;
    virtual void SetOtherFormatToonResources(
        const std::shared_ptr<const std::vector<std::shared_ptr<Protocol::ToonResource>>>& toonResources) = 0;
};

} // namespace Orvane::Series
