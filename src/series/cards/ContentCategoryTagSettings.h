#pragma once

#include <memory>
#include <string>
#include <vector>

#include "src/backend/records/ToonTypeSingle.h"

namespace Platform {
class Sprite;
}

namespace Orvane::Series {

// The icon and label of each content type's tag; at most one entry per type.
struct ContentCategoryTagSettings {
    struct TagSettings {
        Protocol::ToonTypeSingle category = Protocol::ToonTypeSingle::Comic;
        std::shared_ptr<Platform::Sprite> sprite;
        std::string localizationKey;
    };

    std::vector<TagSettings> data;

    const TagSettings* Find(Protocol::ToonTypeSingle category) const
    {
        for (const TagSettings& entry : data)
            if (entry.category == category)
                return &entry;
        return nullptr;
    }
};

} // namespace Orvane::Series
