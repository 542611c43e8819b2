/*
 * Offers the current episode's locales as dropdown entries and changes the app language after a
 * confirmation popup. The list is built at the first request and emptied when the title or the
 * episode changes, which also notifies subscribers so that they can ask again. SetValue does not
 * switch the language itself: it requests the dropdown to close, shows the warning and leaves the
 * switch to the popup's callback. The resource wrapper must be set before Awake, which subscribes
 * to it.
 */
#include "src/reader/settings/LanguageSettingDropdownValueProvider.h"

#include "platform/di/Container.h"
#include "src/core/localization/LanguageNameService.h"
#include "src/reader/ToonResourceWrapper.h"
#include "src/screens/UniversalPopupHelper.h"

namespace Orvane::Reader {

void LanguageSettingDropdownValueProvider::Inject(Platform::Container& container)
{
    if (_localizationManager == nullptr)
        _localizationManager = container.TryResolve<Localization::ILocalizationManager>();
    if (_languageNameService == nullptr)
        _languageNameService = container.TryResolve<Localization::LanguageNameService>();
    if (_universalPopupHelper == nullptr)
        _universalPopupHelper = container.TryResolve<UniversalPopupHelper>();
    if (_readPageAutoScrollController == nullptr)
        _readPageAutoScrollController = container.TryResolve<IReadPageAutoScrollController>();
    if (_toonResourceWrapper == nullptr)
        _toonResourceWrapper = container.TryResolve<ToonResourceWrapper>();
}

void LanguageSettingDropdownValueProvider::SetServices(const Services& services)
{
    _localizationManager = services.localizationManager;
    _languageNameService = services.languageNameService;
    _universalPopupHelper = services.universalPopupHelper;
    _readPageAutoScrollController = services.autoScrollController;
    _toonResourceWrapper = services.toonResourceWrapper;
}

void LanguageSettingDropdownValueProvider::Awake()
{
    // Both events that empty the list come from the wrapper, so without it there is nothing to
    // subscribe to.
    if (_toonResourceWrapper == nullptr)
        return;
    _toonUpdated = _toonResourceWrapper->OnToonResourceUpdated().Subscribe([this] { PurgeSettings(); });
    _episodeChanged = _toonResourceWrapper->OnCurrentEpisodeChanged().Subscribe([this] { PurgeSettings(); });
}

void LanguageSettingDropdownValueProvider::OnDestroy()
{
    _toonUpdated.Reset();
    _episodeChanged.Reset();
    _settingValues = {};
}

Platform::Subscription LanguageSettingDropdownValueProvider::SubscribeOnUpdate(Platform::Handler<> handler)
{
    return _onUpdate.Subscribe(std::move(handler));
}

std::string LanguageSettingDropdownValueProvider::GetValue() const
{
    return _localizationManager != nullptr ? _localizationManager->CurrentLanguageCode() : std::string();
}

const std::vector<ReadPageSettingOption>& LanguageSettingDropdownValueProvider::GetValues()
{
    GenerateSettingOptionsIfRequired();
    return _settingValues;
}

void LanguageSettingDropdownValueProvider::GenerateSettingOptionsIfRequired()
{
    // An empty list means not built yet, so no separate flag is needed; an episode with zero
    // locales is simply looked at again on each call.
    if (!_settingValues.empty() || _toonResourceWrapper == nullptr || _languageNameService == nullptr)
        return;
    const std::shared_ptr<EpisodeResource>& episode = _toonResourceWrapper->CurrentEpisodeResource();
    // Either can be absent; the list then stays empty and the next call tries again.
    if (episode == nullptr || !episode->locales)
        return;
    _settingValues.reserve(episode->locales->size());
    // The raw code is the option's key, the same form that GetValue returns and SetLanguage takes;
    // only the label is the readable name.
    for (const std::string& code : *episode->locales)
        _settingValues.push_back({code, _languageNameService->GetNameForIsoCode(code)});
}

void LanguageSettingDropdownValueProvider::PurgeSettings()
{
    // Cleared before notifying, so that a subscriber calling GetValues from its handler gets a
    // newly built list and not the previous episode's.
    _settingValues.clear();
    _onUpdate.Invoke();
}

void LanguageSettingDropdownValueProvider::SetValue(std::string key)
{
    // Picking the language already in use ends here, with no popup and no request to close.
    if (_localizationManager == nullptr || key == _localizationManager->CurrentLanguageCode())
        return;
    if (_dropdownOptionsCloseInvoker != nullptr)
        _dropdownOptionsCloseInvoker->RequestClose(false);
    if (_universalPopupHelper == nullptr)
        return;
    // The popup can outlive the reader screen: the language is the app's, the auto-scroll the screen's.
    Localization::ILocalizationManager* localizationManager = _localizationManager;
    // A captured this could dangle once the screen is gone. The weak reference gives null instead,
    // and then the language is still set but no scrolling is stopped.
    const Platform::WeakRef<LanguageSettingDropdownValueProvider> self = WeakAs<LanguageSettingDropdownValueProvider>();
    _universalPopupHelper->ShowChangeLanguageWarning(
        [localizationManager, self, key] {
            localizationManager->SetLanguage(key);
            LanguageSettingDropdownValueProvider* provider = self.Get();
            if (provider != nullptr && provider->_readPageAutoScrollController != nullptr)
                provider->_readPageAutoScrollController->StopAutoScrolling();
        },
        nullptr);
}

} // namespace Orvane::Reader
