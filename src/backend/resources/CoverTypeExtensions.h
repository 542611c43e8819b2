#pragma once

#include "src/backend/resources/CoverType.h"

#include <string_view>

namespace Orvane::Protocol {

class CoverTypeExtensions final {
public:
    CoverTypeExtensions() = delete;

    // The media collection of the kind; std::invalid_argument "Unknown cover type {0}" otherwise.
    static std::string_view GetCoverCollectionName(CoverType coverType);
};

} // namespace Orvane::Protocol
