/*
 * Models the home feed as nested records: the top one holds a template list and five categories,
 * and each category holds its blocks, buttons and carousels. Lists that must be present are
 * optional, so that validation can tell a missing list from an empty one; the others are plain
 * vectors. IsValid should pass before code dereferences the optionals.
 */
#pragma once

#include "src/core/config/ConfigBase.h"
#include "src/core/config/IValidation.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Orvane {

// The slugs shown as simple blocks with one template.
struct SimpleTemplateIdForSlugs {
    std::string templateId{};
    // Validation rejects an entry without this list but accepts an empty one.
    std::optional<std::vector<std::string>> blockSlugs{};

    static constexpr auto JsonFields()
    {
        // The JSON key is "prefabId" although the member is templateId; the two names must stay
        // paired here.
        return Json::Fields(Json::Field(&SimpleTemplateIdForSlugs::templateId, "prefabId"),
                            Json::Field(&SimpleTemplateIdForSlugs::blockSlugs, "blockSlugs"));
    }
};

// A button that scrolls the feed to a block.
struct NavigationButtonSettings {
    std::string blockSlug{};
    std::string icon{};
    std::string localizationKey{};

    static constexpr auto JsonFields()
    {
        return Json::Fields(Json::Field(&NavigationButtonSettings::blockSlug, "blockSlug"),
                            Json::Field(&NavigationButtonSettings::icon, "icon"),
                            Json::Field(&NavigationButtonSettings::localizationKey, "localizationKey"));
    }
};

// The banner ids of one banner carousel.
struct BannerCarouselContent {
    std::vector<std::string> banners{};

    static constexpr auto JsonFields() { return Json::Fields(Json::Field(&BannerCarouselContent::banners, "banners")); }
};

// The feed of one category tab: block slugs in display order, navigation buttons and banners.
struct CategoryConfig {
    // Required, with no empty slug and no slug twice, since a slug identifies a block in the feed.
    std::optional<std::vector<std::string>> blocks{};
    // Required as well, but a category without buttons may give an empty list.
    std::optional<std::vector<NavigationButtonSettings>> navigationButtons{};
    // Not optional: a missing key simply leaves no carousels and does not fail validation.
    std::vector<BannerCarouselContent> bannerCarouselsContent{};

    static constexpr auto JsonFields()
    {
        return Json::Fields(Json::Field(&CategoryConfig::blocks, "blocks"),
                            Json::Field(&CategoryConfig::navigationButtons, "navigationButtons"),
                            Json::Field(&CategoryConfig::bannerCarouselsContent, "bannerCarouselsContent"));
    }
};

// The home feed of every category tab.
struct HomeTabConfig final : public Config::ConfigRecord<HomeTabConfig>, public Config::IValidation {
    // Must be present even when no block uses a simple template; an empty list does for that.
    std::optional<std::vector<SimpleTemplateIdForSlugs>> simpleTemplateIdsForSlugs{};
    // All five categories are required; leaving out any one makes the whole record invalid.
    std::optional<CategoryConfig> all{};
    std::optional<CategoryConfig> shows{};
    std::optional<CategoryConfig> audio{};
    std::optional<CategoryConfig> toons{};
    std::optional<CategoryConfig> novels{};
    // Zero when the JSON does not give it, and not part of validation.
    std::int32_t continueReadingToonsCount = 0;

    static constexpr std::string_view LogChannel = "HomeTabConfig";

    // Logs the reason on LogChannel whenever it returns false.
    bool IsValid() override;

    static constexpr auto JsonFields()
    {
        // Here too the key keeps a different name from its member: "simplePrefabIdsForSlugs" fills
        // simpleTemplateIdsForSlugs.
        return Json::Extends<Config::ConfigBase>(
            Json::Field(&HomeTabConfig::simpleTemplateIdsForSlugs, "simplePrefabIdsForSlugs"),
            Json::Field(&HomeTabConfig::all, "all"), Json::Field(&HomeTabConfig::shows, "shows"),
            Json::Field(&HomeTabConfig::audio, "audio"), Json::Field(&HomeTabConfig::toons, "toons"),
            Json::Field(&HomeTabConfig::novels, "novels"),
            Json::Field(&HomeTabConfig::continueReadingToonsCount, "continueReadingToonsCount"));
    }
};

} // namespace Orvane
