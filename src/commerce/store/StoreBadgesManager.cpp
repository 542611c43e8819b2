/*
 * Turns a badge id into a badge view under a given node. The settings supply the badge's texts,
 * colors and template type, the templates settings map that type to a path, and the shared
 * registry creates the view.
 */
#include "src/commerce/store/StoreBadgesManager.h"

#include "platform/scene/Node.h"
#include "platform/scene/TemplateRegistry.h"
#include "src/commerce/store/StoreBadgesTemplatesSettings.h"
#include "src/commerce/store/StoreItemBadge.h"
#include "src/core/config/FirebaseNames.h"
#include "src/core/config/GameBalanceController.h"

#include <utility>

namespace Orvane::Commerce {

// Settings stay unset until Initialize, and TryCreateBadge returns false until then.
StoreBadgesManager::StoreBadgesManager(Config::GameBalanceController& gameBalanceController,
                                       Platform::Container& instantiator)
    : _gameBalanceController(&gameBalanceController), _instantiator(instantiator)
{
}

// Takes ready settings, so badges can be created without calling Initialize.
StoreBadgesManager::StoreBadgesManager(std::shared_ptr<Store::StoreBadgesSettings> settings,
                                       Platform::Container& instantiator)
    : _instantiator(instantiator), _settings(std::move(settings))
{
}

void StoreBadgesManager::Initialize()
{
    if (_gameBalanceController != nullptr)
        _settings =
            _gameBalanceController->GetConfig<Store::StoreBadgesSettings>(FirebaseNames::StoreStoreBadgesSettings);
}

// True only when a view was created and filled in. An empty or unknown id, or a template type
// without a registered template, gives false before anything is created.
bool StoreBadgesManager::TryCreateBadge(const std::string& badgeId, Platform::Node& parent,
                                        const StoreBadgesTemplatesSettings& templates,
                                        const std::vector<Localization::LocPair>& locPairs) const
{
    if (badgeId.empty() || !_settings)
        return false;
    const Store::StoreBadge* badge = nullptr;
    // The first badge with the id wins if it is listed twice.
    for (const Store::StoreBadge& candidate : _settings->badges)
        if (candidate.id == badgeId) {
            badge = &candidate;
            break;
        }
    if (badge == nullptr)
        return false;
    const std::string* path = templates.GetTemplateOrNull(badge->templateType);
    Platform::TemplateRegistry& registry = Platform::TemplateRegistry::Shared();
    if (path == nullptr || !registry.Contains(*path))
        return false;
    auto* view = registry.Instantiate<StoreItemBadge>(*path, &parent, true, &_instantiator);
    if (view == nullptr)
        return false;
    view->Init(badge->labelText, badge->labelColor, badge->backgroundColor, locPairs);
    return true;
}

} // namespace Orvane::Commerce
