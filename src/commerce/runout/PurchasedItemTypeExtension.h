/*
 * Turns the kind of item the coins were for into the localization key of its price line. The
 * result says whether there is a line; on false the caller's key is left as it was.
 */
#pragma once

#include "src/commerce/CurrencyType.h"

#include <string>

namespace Orvane::Commerce {

// The line that says what the coins were for.
struct PurchasedItemTypeExtension {
    static bool TryGetChooseToUnlockLocalizationKey(PurchasedItemType type, std::string& key)
    {
        switch (type) {
        case PurchasedItemType::FullToon:
            key = "full_story_price";
            return true;
        case PurchasedItemType::Episode:
            key = "next_episode_price";
            return true;
        case PurchasedItemType::Unknown:
            break;
        }
        // Unknown and values outside the enumerators end up here.
        return false;
    }
};

} // namespace Orvane::Commerce
