#pragma once

#include "platform/render/Sprite.h"

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace Orvane::UI {

// Named pairs of icons (default and active), looked up by name.
class IconsSettings {
public:
    struct IconData {
        std::string name;
        std::shared_ptr<Platform::Sprite> iconDefault;
        std::shared_ptr<Platform::Sprite> iconActive;
    };

    explicit IconsSettings(std::vector<IconData> icons) : _icons(std::move(icons)) { }

    // Both sprites and true for a known name; two empty sprites and false otherwise. Names
    // must be unique: a duplicate is a data error that leaves the lookup empty (logged).
    bool TryGetIcons(const std::string& name, std::shared_ptr<Platform::Sprite>& defaultIcon,
                     std::shared_ptr<Platform::Sprite>& activeIcon);

private:
    std::vector<IconData> _icons;
    std::optional<std::unordered_map<std::string, const IconData*>> _iconsDictionary;
};

} // namespace Orvane::UI
