#pragma once

#include "src/core/config/records/StoreBadgesSettings.h"

#include <string>
#include <string_view>
#include <vector>

namespace Orvane::Commerce {

// Which badge template each badge type is built from.
struct StoreBadgesTemplatesSettings {
    struct Entry {
        Store::StoreBadgeType type = Store::StoreBadgeType::Common;
        std::string templatePath;
    };

    std::vector<Entry> entries;

    // The first entry's template of that type; null when there is none.
    const std::string* GetTemplateOrNull(Store::StoreBadgeType type) const
    {
        for (const Entry& entry : entries)
            if (entry.type == type)
                return &entry.templatePath;
        return nullptr;
    }

    // The app's three badge templates.
    static const StoreBadgesTemplatesSettings& Default();
};

} // namespace Orvane::Commerce
