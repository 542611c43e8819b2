/*
 * Turns the settings asset into a list of currencies with ready sprites and answers lookups by
 * currency type. Load parses the JSON into the two plain structs below, then swaps each sprite
 * name for a sprite. Lookups go through an index that the first query builds and later ones reuse.
 */
#include "src/commerce/CurrenciesSettings.h"

#include "platform/scene/Resources.h"
#include "platform/text/IconFont.h"
#include "src/core/json/JsonMapper.h"
#include "src/core/logging/Vessik.h"

#include <stdexcept>

namespace Orvane::Commerce {

namespace {

// One entry as the asset spells it. The sprite is still a name at this stage, since JSON can carry
// only that.
struct CurrencySettingsEntry {
    CurrencyType currencyType = CurrencyType::Coins;
    std::string defaultSprite;
    std::string counterTemplate;

    static constexpr auto JsonFields()
    {
        return Json::Fields(Json::Field(&CurrencySettingsEntry::currencyType, "currencyType"),
                            Json::Field(&CurrencySettingsEntry::defaultSprite, "defaultSprite"),
                            Json::Field(&CurrencySettingsEntry::counterTemplate, "counterTemplate"));
    }
};

struct CurrenciesSettingsAsset {
    std::vector<CurrencySettingsEntry> currencies;

    static constexpr auto JsonFields()
    {
        return Json::Fields(Json::Field(&CurrenciesSettingsAsset::currencies, "currencies"));
    }
};

// A gold coin: the money glyph of the icon font on a gold disc.
constexpr char32_t CoinSpriteGlyph = 0xE227; // attach_money
constexpr int CoinSpriteSize = 96;

} // namespace

CurrenciesSettings CurrenciesSettings::Load()
{
    const std::optional<nlohmann::json> asset = Platform::Resources::LoadSettings(ResourcePath);
    if (!asset) {
        Vessik::LogError("Unable to load the settings asset " + std::string(ResourcePath), LogChannel);
        return {};
    }
    CurrenciesSettingsAsset parsed;
    std::string error;
    // The mapper reads text, so the loaded JSON is written out again before it is mapped.
    if (!Json::JsonMapper::TryFromJson(asset->dump(), parsed, &error)) {
        Vessik::LogError("Unable to read the settings asset " + std::string(ResourcePath) + ": " + error, LogChannel);
        return {};
    }
    std::vector<CurrencySettings> settings;
    settings.reserve(parsed.currencies.size());
    // The entries are not const so that their template strings can be moved out. An unknown sprite
    // name leaves a null sprite, but the currency keeps its entry.
    for (CurrencySettingsEntry& entry : parsed.currencies)
        settings.push_back({entry.currencyType, SpriteByName(entry.defaultSprite), std::move(entry.counterTemplate)});
    return CurrenciesSettings(std::move(settings));
}

std::shared_ptr<Platform::Sprite> CurrenciesSettings::SpriteByName(std::string_view name)
{
    if (name != CoinSpriteName) {
        Vessik::LogError("Unable to find the currency sprite " + std::string(name), LogChannel);
        return nullptr;
    }
    // One coin sprite is made on first use and shared by later calls. A failed attempt leaves this
    // null, so the next call tries again.
    static std::shared_ptr<Platform::Sprite> coin;
    if (!coin) {
        Platform::IconFont* font = Platform::IconFont::Default().get();
        if (font)
            coin = font->Badge(CoinSpriteGlyph, CoinSpriteSize, Platform::Color32{120, 72, 0, 255},
                               Platform::Color32{255, 196, 40, 255}, 0.7f);
        if (coin)
            coin->SetName(std::string(CoinSpriteName));
    }
    return coin;
}

// Maps each type to a position in the list rather than to an address, so the index stays valid
// when the object is copied. For duplicates emplace keeps the first: Coins at positions 0 and 2
// resolves to 0.
const std::map<CurrencyType, std::size_t>& CurrenciesSettings::Lookup() const
{
    if (!_lookupBuilt) {
        for (std::size_t i = 0; i < _settings.size(); ++i)
            _lookup.emplace(_settings[i].currencyType, i);
        _lookupBuilt = true;
    }
    return _lookup;
}

bool CurrenciesSettings::HasSettings(CurrencyType currencyType) const
{
    return Lookup().contains(currencyType);
}

// The reference points into this object's own list, so it must not outlive the settings.
const CurrencySettings& CurrenciesSettings::GetSettings(CurrencyType currencyType) const
{
    return _settings.at(Lookup().at(currencyType));
}

} // namespace Orvane::Commerce

namespace Orvane::Commerce {

std::string_view CurrencyTypeName(CurrencyType currencyType)
{
    switch (currencyType) {
    case CurrencyType::Coins:
        return "Coins";
    case CurrencyType::AdPass:
        return "AdPass";
    }
    // Reached by a value outside the enum, so a log line can still be written for it.
    return "Unknown";
}

} // namespace Orvane::Commerce
