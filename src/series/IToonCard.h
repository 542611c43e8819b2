#pragma once

#include <memory>
#include <string_view>

#include "src/backend/records/ToonResource.h"

namespace Orvane::Series {

// A title card; it handles its own tap.
class IToonCard {
public:
    // The template of the plain title card, for views that make their card themselves.
    static constexpr std::string_view TemplatePath = "Cards/ToonCard";

    virtual ~IToonCard() = default;
    // A placeholder for none.
    virtual void SetDataOrNull(std::shared_ptr<Protocol::ToonResource> toon) = 0;
};

} // namespace Orvane::Series
