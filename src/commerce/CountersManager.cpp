/*
 * Builds the global coin counter with its manager, then routes display, interactivity and trail
 * calls to the manager of the currency given. Until Initialize has run the manager map is empty;
 * Dispose empties it again, after which Initialize may run anew. The update, request and animation
 * calls for one currency go through Find, which logs an unknown currency so that the call does
 * nothing, while calls for all currencies loop over the map. Visibility events from the managers
 * come back here, are combined over the whole map and handed to each manager.
 */
#include "src/commerce/CountersManager.h"

#include "platform/scene/RectTransform.h"
#include "platform/di/Container.h"
#include "platform/scene/Scene.h"
#include "platform/scene/TemplateRegistry.h"
#include "src/commerce/CoinsTrail.h"
#include "src/commerce/CountersLayout.h"
#include "src/commerce/CurrencyCounter.h"
#include "src/commerce/IntegerCurrencyCounterManager.h"
#include "src/core/logging/Vessik.h"

#include <stdexcept>
#include <string>

namespace Orvane::Commerce {

CountersManager::CountersManager(Platform::Container& container)
    : _container(container), _countersRoot(container.Resolve<CountersLayout>())
{
}

CountersManager::~CountersManager()
{
    // After an explicit Dispose the collections are already empty, so this second run finds
    // nothing to release.
    Dispose();
}

void CountersManager::Initialize()
{
    if (_initialized)
        return;
    Platform::Node& root = _countersRoot.GetNode();
    _currenciesSettings = _countersRoot.GetCurrenciesSettings();
    // The root is inactive while the counter is built, so the currency type, the global flag and
    // the entry in the layout are all set before the counter can become active.
    root.SetActive(false);

    std::map<CurrencyType, std::unique_ptr<CurrencyCounterManager>> managers;
    const CurrencyType currency = CurrencyType::Coins;
    // Missing settings do not stop the start: the service ends up initialised without a manager,
    // and HasCounterManager answers false for the currency.
    if (!_currenciesSettings.HasSettings(currency)) {
        Vessik::LogError("Unable to create the counters of " + std::string(CurrencyTypeName(currency)) +
                             ": the currency has no entry in " + std::string(CurrenciesSettings::ResourcePath),
                         LogChannel);
    } else {
        CurrencyCounter* counter = nullptr;
        // A throw leaves the counter null, which skips the block below and gives the same outcome
        // as missing settings.
        try {
            counter = Platform::TemplateRegistry::Shared().Instantiate<CurrencyCounter>(
                _currenciesSettings.GetSettings(currency).counterTemplate, &root, true, &_container);
        } catch (const std::exception& exception) {
            Vessik::LogError("Unable to create the global counter of " + std::string(CurrencyTypeName(currency)) +
                                 ": " + exception.what(),
                             LogChannel);
        }
        if (counter) {
            counter->SetCurrencyType(currency);
            counter->SetIsGlobal(true);
            counter->GetNode().SetName("Global counter for [" + std::string(CurrencyTypeName(currency)) + "]");
            _countersRoot.AddCounter(*counter);
            _globalCounters.push_back(&counter->GetNode());
            // The manager works on the counter by reference, while the counter's node is kept in
            // _globalCounters for Dispose to destroy.
            managers.emplace(currency, std::make_unique<IntegerCurrencyCounterManager>(
                                           currency, *counter, &AddTrail<CoinsTrail>, _container));
        }
    }

    // The full map is in place before the root is activated and before any handler is attached,
    // because both visibility handlers loop over it.
    _managers = std::move(managers);
    _initialized = true;
    root.SetActive(true);
    _countersRoot.UpdateLayout();

    for (auto& [type, manager] : _managers) {
        // Injection comes first, then this class's handlers, and the manager's own Subscribe last,
        // so a visibility change raised during that call already reaches the handlers.
        manager->Inject(_container);
        _subscriptions.push_back(manager->OnMainCounterOnFrontLayerVisibilityChanged().Subscribe(
            [this] { OnFrontLayerVisibilityChanged(); }));
        _subscriptions.push_back(
            manager->OnMainCounterVisibilityChanged().Subscribe([this] { OnMainCounterVisibilityChanged(); }));
        manager->Subscribe();
    }
    UpdateDisplayValues();
}

void CountersManager::Dispose()
{
    // Order matters here. Dropping the subscriptions first keeps the teardown from calling back
    // into the handlers. The counters then let go of their managers while both still exist, the
    // nodes are destroyed, and the managers go last.
    _subscriptions.clear();
    // The global counters are this service's; what still flies to them goes with them.
    for (auto& [type, manager] : _managers)
        manager->MainCounter().ReleaseManager();
    for (Platform::Node* node : _globalCounters)
        node->Destroy();
    _globalCounters.clear();
    _managers.clear();
    _initialized = false;
}

bool CountersManager::HasCounterManager(CurrencyType currencyType) const
{
    return _initialized && _managers.contains(currencyType);
}

CurrencyCounterManager& CountersManager::GetCounterManager(CurrencyType currencyType)
{
    // Unlike Find, this throws std::out_of_range for a currency without a manager, so ask
    // HasCounterManager first.
    return *_managers.at(currencyType);
}

CurrencyCounter* CountersManager::GlobalCounter(CurrencyType currencyType) const
{
    // Looks in the map directly rather than through Find, so a missing currency gives null without
    // a log line.
    const auto found = _managers.find(currencyType);
    return found == _managers.end() ? nullptr : &found->second->MainCounter();
}

CurrencyCounterManager* CountersManager::Find(CurrencyType currencyType)
{
    const auto found = _managers.find(currencyType);
    if (found != _managers.end())
        return found->second.get();
    Vessik::LogError("Unable to find the counter manager of " + std::string(CurrencyTypeName(currencyType)),
                     LogChannel);
    return nullptr;
}

void CountersManager::UpdateDisplayValue(CurrencyType currencyType, bool animateCounterValue)
{
    if (CurrencyCounterManager* manager = Find(currencyType))
        manager->UpdateDisplayValue(animateCounterValue, nullptr);
}

void CountersManager::UpdateDisplayValues()
{
    for (auto& [type, manager] : _managers)
        manager->UpdateDisplayValue(false, nullptr);
}

void CountersManager::ModifyDisplayValue(CurrencyType currencyType, int amount, const void* modifierLink,
                                         bool updateDisplayValue)
{
    if (CurrencyCounterManager* manager = Find(currencyType))
        manager->ModifyDisplayValue(amount, modifierLink, updateDisplayValue);
}

void CountersManager::ResetModifiedDisplayValue(CurrencyType currencyType, const void* modifierLink,
                                                bool updateDisplayValue)
{
    if (CurrencyCounterManager* manager = Find(currencyType))
        manager->ResetModifiedDisplayValue(modifierLink, updateDisplayValue);
}

void CountersManager::ResetModifiedDisplayValues(const void* modifierLink, bool updateDisplayValue)
{
    for (auto& [type, manager] : _managers)
        manager->ResetModifiedDisplayValue(modifierLink, updateDisplayValue);
}

void CountersManager::SubstractDisplayValues(const std::map<CurrencyType, int>& amounts, const void* modifierLink,
                                             bool updateDisplayValue)
{
    // Amounts are given as positive numbers and negated here: 50 becomes a modification of -50
    // under the same link. A currency without a manager is logged and skipped, and the rest still
    // apply.
    for (const auto& [currency, amount] : amounts)
        ModifyDisplayValue(currency, -amount, modifierLink, updateDisplayValue);
}

void CountersManager::RequestGlobalCounter(CurrencyType currencyType, BaseScreen& screen, bool enabled)
{
    if (CurrencyCounterManager* manager = Find(currencyType))
        manager->RequestGlobalCounter(screen, enabled);
}

void CountersManager::RequestInteractivity(CurrencyType currencyType, BaseScreen& screen,
                                           CounterInteractivity interactivity)
{
    if (CurrencyCounterManager* manager = Find(currencyType))
        manager->RequestInteractivity(screen, interactivity);
}

void CountersManager::RequestInteractivityForAllCurrencies(BaseScreen& screen, CounterInteractivity interactivity)
{
    for (auto& [type, manager] : _managers)
        manager->RequestInteractivity(screen, interactivity);
}

void CountersManager::AnimateTrail(CurrencyType currencyType, int amount, std::function<void()> onComplete,
                                   Platform::Vector3 startPosition, bool isNeedAnimateSpend)
{
    // Only an amount of exactly zero with a callback is logged. A negative amount falls to the
    // next check and returns silently, and its callback is not called either.
    if (amount == 0 && onComplete) {
        Vessik::LogError("Amount is zero, but callback is not null. Callback won't be called", LogChannel);
        return;
    }
    if (amount <= 0)
        return;
    // Without a manager the callback is dropped uncalled, and the line logged by Find is the only
    // trace.
    if (CurrencyCounterManager* manager = Find(currencyType))
        manager->AnimateTrail(amount, startPosition, isNeedAnimateSpend, std::move(onComplete));
}

void CountersManager::AnimateSpend(CurrencyType currencyType)
{
    if (CurrencyCounterManager* manager = Find(currencyType))
        manager->AnimateSpend();
}

void CountersManager::OnFrontLayerVisibilityChanged()
{
    // The answer is gathered over all managers before any of them is told. With a single loop, a
    // manager early in the map would miss a front-layer counter of a later one.
    bool anyOnFront = false;
    for (auto& [type, manager] : _managers)
        anyOnFront = anyOnFront || manager->MainCounterIsVisibleOnFrontLayer();
    for (auto& [type, manager] : _managers)
        manager->SetHideMainCountersOnDefaultLayer(anyOnFront);
}

void CountersManager::OnMainCounterVisibilityChanged()
{
    bool anyVisible = false;
    for (auto& [type, manager] : _managers)
        anyVisible = anyVisible || manager->IsMainCounterVisible();
    // The flag is set before the update, so that the manager decides with the new value. A manager
    // whose own main counter is showing gets the flag but no update.
    for (auto& [type, manager] : _managers) {
        manager->SetAnyMainCounterVisible(anyVisible);
        if (!(manager->IsMainCounterVisible() && anyVisible))
            manager->UpdateCountersVisibility();
    }
}

} // namespace Orvane::Commerce
