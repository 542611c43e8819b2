#pragma once

#include <string>

#include "src/backend/records/ConfigurableToonsResponseData.h"

namespace Orvane::Protocol {

// Editor's-choice data: its view is chosen per content type, taken from the block or else
// from its first title.
struct ConfigurableToonsResponseDataTypeSuffix : ConfigurableToonsResponseData {
    std::string GetTypeSuffix() const override;
};

} // namespace Orvane::Protocol
