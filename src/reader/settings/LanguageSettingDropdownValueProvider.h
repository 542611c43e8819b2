/*
 * Declares the language dropdown's provider, whose options come from the loaded episode while its
 * current value comes from the app's localization manager. The two sources are independent, so the
 * current language may be missing from the list. The list is a cache that a title or episode
 * change empties and the next GetValues refills.
 */
#pragma once

#include <string>
#include <vector>

#include "platform/runtime/Event.h"
#include "platform/runtime/Subscription.h"
#include "platform/scene/Component.h"
#include "src/core/localization/ILocalizationManager.h"
#include "src/reader/IReadPageAutoScrollController.h"
#include "src/reader/IReadPageScreenSettingDropdownValueProvider.h"
#include "src/reader/ReadPageDropdownOptionsCloseInvoker.h"

namespace Orvane {
class UniversalPopupHelper;
}
namespace Orvane::Localization {
class LanguageNameService;
}

namespace Orvane::Reader {

class ToonResourceWrapper;

// The app language as a settings dropdown of the current episode's languages; a change is
// confirmed in the warning popup first.
class LanguageSettingDropdownValueProvider : public Platform::Component,
                                             public IReadPageScreenSettingDropdownValueProvider {
public:
    // SetServices copies all five fields, so one left null here also clears that service in the
    // provider.
    struct Services {
        Localization::ILocalizationManager* localizationManager = nullptr;
        Localization::LanguageNameService* languageNameService = nullptr;
        UniversalPopupHelper* universalPopupHelper = nullptr;
        IReadPageAutoScrollController* autoScrollController = nullptr;
        ToonResourceWrapper* toonResourceWrapper = nullptr;
    };

    void Inject(Platform::Container& container) override;
    void SetServices(const Services& services);
    // Template setting: the settings panel's close relay.
    void SetDropdownOptionsCloseInvoker(ReadPageDropdownOptionsCloseInvoker* invoker)
    {
        _dropdownOptionsCloseInvoker = invoker;
    }

    [[nodiscard]] Platform::Subscription SubscribeOnUpdate(Platform::Handler<> handler) override;
    std::string GetValue() const override;
    // Can return before the language has changed, so GetValue may still give the old code right
    // after this call.
    void SetValue(std::string key) override;
    // The reference is to the cached member, which a title or episode change empties; read it
    // again after an update instead of holding on to it.
    const std::vector<ReadPageSettingOption>& GetValues() override;

    void Awake() override;
    void OnDestroy() override;

private:
    void GenerateSettingOptionsIfRequired();
    void PurgeSettings();

    // Inject does not resolve this one. It comes through its setter alone and may stay null, in
    // which case SetValue skips the close request.
    ReadPageDropdownOptionsCloseInvoker* _dropdownOptionsCloseInvoker = nullptr;
    Localization::ILocalizationManager* _localizationManager = nullptr;
    Localization::LanguageNameService* _languageNameService = nullptr;
    UniversalPopupHelper* _universalPopupHelper = nullptr;
    IReadPageAutoScrollController* _readPageAutoScrollController = nullptr;
    ToonResourceWrapper* _toonResourceWrapper = nullptr;
    // Being empty doubles as the sign that the list has to be built.
    std::vector<ReadPageSettingOption> _settingValues;
    Platform::Event<> _onUpdate;
    Platform::Subscription _toonUpdated;
    Platform::Subscription _episodeChanged;
};

} // namespace Orvane::Reader
