/*
 * Fills a store tab with the items its config entry lists and groups them into rows. Init finds
 * the entry and builds the list; after that, enabling the tab or a change of subscriptions
 * rebuilds all of it. A rebuild destroys the children of the content node, then hands each
 * configured id to the item factory, with the tab itself as the container to insert into. Inject
 * must run before Init, since the config is looked up through the injected container.
 */
#include "src/commerce/shop/StoreTab.h"

#include "platform/di/Container.h"
#include "platform/scene/Node.h"
#include "platform/scene/RectTransform.h"
#include "platform/scene/TemplateRegistry.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/VerticalLayoutGroup.h"
#include "src/commerce/IShopScreen.h"
#include "src/commerce/ISubscriptionManager.h"
#include "src/commerce/store/StoreItem.h"
#include "src/core/config/FirebaseNames.h"
#include "src/core/config/GameBalanceController.h"
#include "src/core/logging/Vessik.h"
#include "src/screens/BaseScreen.h"
#include "src/screens/IMainScreen.h"
#include "src/ui/helpers/TemplateNodes.h"

namespace Orvane::Commerce {

// The two templates differ in layout direction and in the flag stored on StoreContainer, which
// InsertItem later compares with the kind of the next item.
void StoreContainer::RegisterTemplates(Platform::TemplateRegistry& templates)
{
    const auto build = [](Platform::Node& root, bool isSingle) {
        root.SetName(isSingle ? "SingleContainer" : "MultiContainer");
        if (isSingle) {
            auto& layout = root.AddComponent<Platform::VerticalLayoutGroup>();
            layout.SetSpacing(24);
            layout.SetChildAlignment(Platform::TextAnchor::UpperCenter);
        } else {
            auto& layout = root.AddComponent<Platform::HorizontalLayoutGroup>();
            layout.SetSpacing(24);
            layout.SetChildAlignment(Platform::TextAnchor::MiddleCenter);
        }
        root.AddComponent<StoreContainer>().SetIsSingle(isSingle);
    };
    // The builder is captured by value because the registered function outlives this call.
    templates.Register(std::string(SingleTemplatePath), [build](Platform::Node& root) { build(root, true); });
    templates.Register(std::string(MultiTemplatePath), [build](Platform::Node& root) { build(root, false); });
}

void BaseFactoryTab::Inject(Platform::Container& container)
{
    _container = &container;
}

// Creates the item under the content node first, since its kind is known only from the StoreItem
// on the finished node, then moves it into a row container. Items of kinds single, multi, multi,
// single end up in three containers, the middle one holding two. Null means there is no content
// node or no such template.
Platform::Node* BaseFactoryTab::InsertItem(std::string_view templatePath)
{
    if (_views.content == nullptr)
        return nullptr;
    Platform::TemplateRegistry& templates = Platform::TemplateRegistry::Shared();
    if (!templates.Contains(templatePath))
        return nullptr;
    Platform::Node& item = templates.Instantiate(templatePath, _views.content, true, _container);
    const auto* storeItem = item.GetComponent<StoreItem>();
    // An item without a StoreItem component counts as single.
    const bool isSingle = storeItem == nullptr || storeItem->IsSingle();
    if (_lastContainer == nullptr || _lastContainer->IsSingle() != isSingle) {
        _lastContainer = templates.Instantiate<StoreContainer>(isSingle ? StoreContainer::SingleTemplatePath
                                                                        : StoreContainer::MultiTemplatePath,
                                                               _views.content, true, _container);
    }
    // If no container could be made, the item stays directly under the content node.
    if (_lastContainer != nullptr)
        item.SetParent(&_lastContainer->GetNode(), false);
    return &item;
}

void StoreTab::Inject(Platform::Container& container)
{
    BaseFactoryTab::Inject(container);
    _subscriptionManager = container.TryResolve<ISubscriptionManager>();
}

void StoreTab::OnEnable()
{
    if (_subscriptionManager != nullptr)
        _subscriptionsChanged = _subscriptionManager->OnSubscriptionsChanged().Subscribe([this] { Rebuild(); });
    // Also catches up on subscription changes missed while the tab was disabled. Before Init has
    // run, this does nothing.
    Rebuild();
}

void StoreTab::OnDisable()
{
    _subscriptionsChanged.Reset();
}

// Only pointers to the factory and the parent screen are kept, so both must outlive the tab.
StoreTab* StoreTab::Init(ItemFactory& factory, StoreTabId storeTabId, BaseScreen& parentScreen)
{
    _initialized = true;
    _factory = &factory;
    _storeTabId = storeTabId;
    _parentScreen = &parentScreen;
    auto* balance = _container != nullptr ? _container->TryResolve<Config::GameBalanceController>() : nullptr;
    auto tabs = balance != nullptr ? balance->GetConfig<StoreTabsConfig>(FirebaseNames::StoreTabsConfig) : nullptr;
    const StoreTabConfig* entry = tabs ? tabs->TryFindTabConfig(storeTabId) : nullptr;
    if (entry == nullptr) {
        Vessik::LogError("Unable to find tab config, storeTabId = " +
                             std::string(storeTabId == StoreTabId::Coins ? "Coins" : "Subscriptions"),
                         LogChannel);
        return nullptr;
    }
    // Copied, so later rebuilds do not depend on the loaded config staying alive.
    _config = *entry;
    if (entry->items.empty())
        return nullptr;
    Rebuild();
    return this;
}

// The parent's interfaces decide the id, with the main screen tested first. A null parent fails
// both casts and ends in the log and an empty id.
std::string StoreTab::AnalyticsScreenId() const
{
    if (dynamic_cast<IMainScreen*>(_parentScreen) != nullptr)
        return "main_screen/shop/coins";
    if (dynamic_cast<IShopScreen*>(_parentScreen) != nullptr)
        return "shop_screen";
    Vessik::LogError("Unable to get screen id for " + (_parentScreen != nullptr ? _parentScreen->GetNode().Name() : ""),
                     LogChannel);
    return "";
}

void StoreTab::Rebuild()
{
    DestroyItems();
    CreateItems();
}

void StoreTab::DestroyItems()
{
    if (!_initialized || _views.content == nullptr)
        return;
    // Goes from the last child to the first, so the indexes still to visit stay valid if a child
    // leaves the list at once. With three children it visits 2, 1, 0.
    for (std::size_t i = _views.content->ChildCount(); i > 0; --i)
        _views.content->GetChild(i - 1)->Destroy();
    // The row it pointed to has just been destroyed; InsertItem must start a new one.
    _lastContainer = nullptr;
}

void StoreTab::CreateItems()
{
    if (!_initialized || _factory == nullptr)
        return;
    bool anything = false;
    if (_config)
        for (const std::string& id : _config->items)
            anything = anything || _factory->CanCreateStoreItem(id);
    // Done before the config check, so a tab whose entry was not found shows the empty notice too.
    if (_views.noContent != nullptr)
        _views.noContent->SetActive(!anything);
    if (!_config)
        return;
    const std::string screenId = AnalyticsScreenId();
    for (const std::string& id : _config->items)
        _factory->CreateStoreItem(id, *this, screenId);
}

} // namespace Orvane::Commerce
