#pragma once

#include "src/backend/records/SkuResource.h"

namespace Orvane::Protocol {

class SkuResourceExtensions final {
public:
    SkuResourceExtensions() = delete;

    // The product's coins; 0 for a missing product or amount, which is logged with the
    // product's JSON unless zero is a valid answer for the caller.
    static int GetCoinsAmount(const SkuResource* sku, bool canBeZero);
};

} // namespace Orvane::Protocol
