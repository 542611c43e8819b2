#pragma once

#include "platform/di/IInitializable.h"
#include "src/core/config/records/StoreBadgesSettings.h"
#include "src/core/localization/LocPair.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {
class Container;
class Node;
} // namespace Platform
namespace Orvane::Config {
class GameBalanceController;
}

namespace Orvane::Commerce {

struct StoreBadgesTemplatesSettings;

// Builds the remotely described badges of store items and coin packs.
class StoreBadgesManager final : public Platform::IInitializable {
public:
    static constexpr std::string_view LogChannel = "StoreBadgesManager";

    StoreBadgesManager(Config::GameBalanceController& gameBalanceController, Platform::Container& instantiator);
    // Without a balance controller: the record given as it is.
    StoreBadgesManager(std::shared_ptr<Store::StoreBadgesSettings> settings, Platform::Container& instantiator);

    void Initialize() override;

    // False, building nothing, when the id is empty or unknown, the record is missing or the
    // badge's type has no template.
    bool TryCreateBadge(const std::string& badgeId, Platform::Node& parent,
                        const StoreBadgesTemplatesSettings& templates,
                        const std::vector<Localization::LocPair>& locPairs = {}) const;

private:
    Config::GameBalanceController* _gameBalanceController = nullptr;
    Platform::Container& _instantiator;
    std::shared_ptr<Store::StoreBadgesSettings> _settings;
};

} // namespace Orvane::Commerce
