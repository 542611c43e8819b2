/*
 * Reads a product's coin amount, folding a missing product, a missing amount and a stored zero
 * into 0, and logs that 0 unless the caller accepts it.
 */
#include "src/backend/resources/SkuResourceExtensions.h"

#include "src/core/json/JsonMapper.h"
#include "src/core/logging/Vessik.h"

#include <string>

namespace Orvane::Protocol {

int SkuResourceExtensions::GetCoinsAmount(const SkuResource* sku, bool canBeZero)
{
    const int coinsAmount = sku && sku->coinsAmount ? *sku->coinsAmount : 0;
    if (coinsAmount == 0 && !canBeZero) {
        const std::string response = sku ? Json::JsonMapper::ToJson(*sku) : "null";
        Vessik::LogError("Unexpected empty value for coinsAmount, response = " + response);
    }
    return coinsAmount;
}

} // namespace Orvane::Protocol
