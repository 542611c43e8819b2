#pragma once

#include <string>

namespace Orvane::Protocol {

// Base of every home block's data; the suffix picks a variant of the block's view.
struct BlockResponseDataTypeSuffixProvider {
    virtual ~BlockResponseDataTypeSuffixProvider() = default;

    // Empty for no suffix.
    virtual std::string GetTypeSuffix() const { return {}; }
};

} // namespace Orvane::Protocol
