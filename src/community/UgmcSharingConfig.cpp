/*
 * Builds the list of share items from a settings asset and draws one at random. Load parses the
 * asset into plain entries, then turns each picture path into a texture. Failures are logged and
 * do not stop the app: a bad asset gives an empty config, a bad picture costs only its own item.
 */
#include "src/community/UgmcSharingConfig.h"

#include "platform/render/Texture2D.h"
#include "platform/scene/Resources.h"
#include "src/core/json/JsonMapper.h"
#include "src/core/logging/Vessik.h"
#include "src/core/util/CollectionExtensions.h"

#include <cstdint>
#include <span>

namespace Orvane::Ugmc {

namespace {

// The stored form, where the picture is still a path; ShareItem holds the loaded texture instead.
struct ShareItemEntry {
    std::string image;
    std::string descriptionKey;

    static constexpr auto JsonFields()
    {
        return Json::Fields(Json::Field(&ShareItemEntry::image, "image"),
                            Json::Field(&ShareItemEntry::descriptionKey, "descriptionKey"));
    }
};

// The asset's root is an object with an "items" array, not a bare array.
struct SharingAsset {
    std::vector<ShareItemEntry> items;

    static constexpr auto JsonFields() { return Json::Fields(Json::Field(&SharingAsset::items, "items")); }
};

std::shared_ptr<Platform::Texture2D> LoadPicture(const std::string& path)
{
    const std::optional<std::string> bytes = Platform::Resources::LoadText(path);
    if (!bytes) {
        Vessik::LogError("Unable to find the sharing picture " + path, UgmcSharingConfig::LogChannel);
        return nullptr;
    }
    auto texture = Platform::Texture2D::Create(1, 1, path);
    std::string error;
    // The span only views the loaded bytes, so they must stay alive until LoadImage returns.
    const std::span<const std::uint8_t> data(reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size());
    if (!texture->LoadImage(data, &error)) {
        Vessik::LogError("Unable to read the sharing picture " + path + ": " + error, UgmcSharingConfig::LogChannel);
        return nullptr;
    }
    return texture;
}

} // namespace

UgmcSharingConfig UgmcSharingConfig::Load()
{
    const std::optional<nlohmann::json> asset = Platform::Resources::LoadSettings(ResourcePath);
    if (!asset) {
        Vessik::LogError("Unable to load the settings asset " + std::string(ResourcePath), LogChannel);
        return {};
    }
    SharingAsset parsed;
    std::string error;
    // The mapper reads text, so the parsed asset is written out and parsed again into the records.
    if (!Json::JsonMapper::TryFromJson(asset->dump(), parsed, &error)) {
        Vessik::LogError("Unable to read the settings asset " + std::string(ResourcePath) + ": " + error, LogChannel);
        return {};
    }
    std::vector<std::shared_ptr<ShareItem>> items;
    // Entries are taken by non-const reference so that their keys can be moved out. Three entries
    // with one missing picture give two items.
    for (ShareItemEntry& entry : parsed.items) {
        std::shared_ptr<Platform::Texture2D> picture = LoadPicture(entry.image);
        if (!picture)
            continue;
        items.push_back(std::make_shared<ShareItem>(ShareItem{std::move(picture), std::move(entry.descriptionKey)}));
    }
    return UgmcSharingConfig(std::move(items));
}

std::shared_ptr<UgmcSharingConfig::ShareItem> UgmcSharingConfig::GetRandomItem() const
{
    return CollectionExtensions::GetRandomElement(items);
}

} // namespace Orvane::Ugmc
