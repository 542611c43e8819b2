/*
 * Holds a list of named pack sprites and looks them up by exact id.
 */
#pragma once

#include "platform/render/Sprite.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Orvane::Commerce {

// The pictures of the store's packs by pack name.
struct ItemIconSettings {
    struct Icon {
        std::string id;
        std::shared_ptr<Platform::Sprite> sprite;
    };

    std::vector<Icon> icons;

    // Searches in list order, so the first of two equal ids wins; an unknown id gives null.
    std::shared_ptr<Platform::Sprite> GetSprite(std::string_view id) const
    {
        for (const Icon& icon : icons)
            if (icon.id == id)
                return icon.sprite;
        return nullptr;
    }
    // Overwrites the output with null on failure. An entry whose sprite is null counts as not
    // found.
    bool TryGetSprite(std::string_view id, std::shared_ptr<Platform::Sprite>& sprite) const
    {
        sprite = GetSprite(id);
        return sprite != nullptr;
    }
};

} // namespace Orvane::Commerce
