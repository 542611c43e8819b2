/*
 * Presents the auto-scroll controller's options as dropdown entries and passes a picked key back
 * to the controller. The list is built at the first GetValues call and kept until a language
 * change marks it dirty. A mode change only notifies subscribers, since the current value is read
 * from the controller on each call. Services have to be in place before Awake, which is where the
 * subscriptions are made.
 */
#include "src/reader/settings/AutoScrollSettingDropdownValueProvider.h"

#include "platform/di/Container.h"

namespace Orvane::Reader {

void AutoScrollSettingDropdownValueProvider::Inject(Platform::Container& container)
{
    // Only an empty slot is resolved, so a service handed in earlier through SetServices is kept.
    if (_readPageAutoScrollController == nullptr)
        _readPageAutoScrollController = container.TryResolve<IReadPageAutoScrollController>();
    if (_localizationManager == nullptr)
        _localizationManager = container.TryResolve<Localization::ILocalizationManager>();
}

void AutoScrollSettingDropdownValueProvider::SetServices(IReadPageAutoScrollController* autoScrollController,
                                                         Localization::ILocalizationManager* localizationManager)
{
    _readPageAutoScrollController = autoScrollController;
    _localizationManager = localizationManager;
}

void AutoScrollSettingDropdownValueProvider::Awake()
{
    if (_readPageAutoScrollController != nullptr)
        _modeChanged =
            _readPageAutoScrollController->OnAutoScrollModeChanged().Subscribe([this] { _onUpdate.Invoke(); });
    // The handler only sets the flag, so several language changes in a row cost a single rebuild.
    if (_localizationManager != nullptr)
        _languageChanged =
            _localizationManager->OnLanguageChanged().Subscribe([this](const std::string&) { _dirty = true; });
}

void AutoScrollSettingDropdownValueProvider::OnDestroy()
{
    _modeChanged.Reset();
    _languageChanged.Reset();
    _settingValues = {};
}

Platform::Subscription AutoScrollSettingDropdownValueProvider::SubscribeOnUpdate(Platform::Handler<> handler)
{
    return _onUpdate.Subscribe(std::move(handler));
}

std::string AutoScrollSettingDropdownValueProvider::GetValue() const
{
    // Without a controller the value falls back to the key of the disabled option instead of an
    // empty string.
    return _readPageAutoScrollController != nullptr ? _readPageAutoScrollController->CurrentOptionKey()
                                                    : std::string(IReadPageAutoScrollController::DisabledOptionKey);
}

void AutoScrollSettingDropdownValueProvider::SetValue(std::string key)
{
    if (_readPageAutoScrollController != nullptr)
        _readPageAutoScrollController->TrySetScrollOption(key, false);
}

const std::vector<ReadPageSettingOption>& AutoScrollSettingDropdownValueProvider::GetValues()
{
    GenerateSettingOptionsIfRequired();
    return _settingValues;
}

void AutoScrollSettingDropdownValueProvider::GenerateSettingOptionsIfRequired()
{
    // With no controller the flag stays set, so a later call can still build the list once there
    // is one.
    if (!_dirty || _readPageAutoScrollController == nullptr)
        return;
    _settingValues.clear();
    _dirty = false;
    const std::vector<AutoScrollOption>& options = _readPageAutoScrollController->ScrollOptions();
    _settingValues.reserve(options.size());
    for (const AutoScrollOption& option : options) {
        // Only options marked isLocKey are looked up; the others, and all of them when there is no
        // localization manager, show displayValue as it is.
        std::string label = option.isLocKey && _localizationManager != nullptr
                                ? _localizationManager->GetStringByKey(option.displayValue)
                                : option.displayValue;
        _settingValues.push_back({option.key, std::move(label)});
    }
}

} // namespace Orvane::Reader
