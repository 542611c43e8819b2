#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {
class Texture2D;
}

namespace Orvane::Ugmc {

// The pictures and texts offered when a community page asks to share, shipped with the app.
class UgmcSharingConfig {
public:
    static constexpr std::string_view LogChannel = "UgmcSharingConfig";
    static constexpr std::string_view ResourcePath = "Settings/UgmcSharingConfig";

    struct ShareItem {
        std::shared_ptr<Platform::Texture2D> image;
        // The localization key of the share text.
        std::string descriptionKey;
    };

    UgmcSharingConfig() = default;
    explicit UgmcSharingConfig(std::vector<std::shared_ptr<ShareItem>> items) : items(std::move(items)) { }

    // The built-in asset; an item whose picture is missing or unreadable is left out (logged).
    static UgmcSharingConfig Load();

    // A uniformly drawn item, or null when there are none.
    std::shared_ptr<ShareItem> GetRandomItem() const;

    std::vector<std::shared_ptr<ShareItem>> items;
};

} // namespace Orvane::Ugmc
