#pragma once

#include "platform/render/Sprite.h"
#include "src/commerce/CurrencyType.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Orvane::Commerce {

// One currency's look: its sprite and the template its counters are made from.
struct CurrencySettings {
    CurrencyType currencyType = CurrencyType::Coins;
    std::shared_ptr<Platform::Sprite> defaultSprite;
    // The template path of the currency's counter; its root carries a CurrencyCounter.
    std::string counterTemplate;
};

// The currencies' sprites and counter templates, the data asset "Settings/CurrenciesSettings".
class CurrenciesSettings {
public:
    static constexpr std::string_view LogChannel = "CurrenciesSettings";
    static constexpr std::string_view ResourcePath = "Settings/CurrenciesSettings";
    // The sprite name the asset gives coins.
    static constexpr std::string_view CoinSpriteName = "currency_coin";

    CurrenciesSettings() = default;
    explicit CurrenciesSettings(std::vector<CurrencySettings> settings) : _settings(std::move(settings)) { }

    // The shipped asset; no entries (logged) when it is missing or unreadable.
    static CurrenciesSettings Load();
    // The sprite the asset names; null (logged) for an unknown name.
    static std::shared_ptr<Platform::Sprite> SpriteByName(std::string_view name);

    bool HasSettings(CurrencyType currencyType) const;
    // Throws std::out_of_range for a currency without an entry.
    const CurrencySettings& GetSettings(CurrencyType currencyType) const;
    const std::vector<CurrencySettings>& Settings() const { return _settings; }

private:
    const std::map<CurrencyType, std::size_t>& Lookup() const;

    std::vector<CurrencySettings> _settings;
    mutable std::map<CurrencyType, std::size_t> _lookup;
    mutable bool _lookupBuilt = false;
};

} // namespace Orvane::Commerce

namespace Orvane::Commerce {

// The member's name, as logs and object names write it ("Coins").
std::string_view CurrencyTypeName(CurrencyType currencyType);

} // namespace Orvane::Commerce
