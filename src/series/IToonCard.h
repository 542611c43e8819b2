#pragma once

#include <memory>

#include "src/backend/records/ToonResource.h"

namespace Orvane::Series {

// A title card; it handles its own tap.
class IToonCard {
public:
    virtual ~IToonCard() = default;
    // A placeholder for none.
    virtual void SetDataOrNull(std::shared_ptr<Protocol::ToonResource> toon) = 0;
};

} // namespace Orvane::Series
