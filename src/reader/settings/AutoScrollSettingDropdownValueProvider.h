/*
 * Declares a dropdown provider that caches its option list but not its current value, which comes
 * from the controller. The dirty flag joins the two halves of the cache: the language subscription
 * sets it, and the next GetValues clears it while rebuilding.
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

namespace Orvane::Reader {

// The auto-scroll speeds as a settings dropdown; labels follow the app language lazily.
class AutoScrollSettingDropdownValueProvider : public Platform::Component,
                                               public IReadPageScreenSettingDropdownValueProvider {
public:
    void Inject(Platform::Container& container) override;
    void SetServices(IReadPageAutoScrollController* autoScrollController,
                     Localization::ILocalizationManager* localizationManager);

    [[nodiscard]] Platform::Subscription SubscribeOnUpdate(Platform::Handler<> handler) override;
    std::string GetValue() const override;
    void SetValue(std::string key) override;
    // Hands out the cached member by reference, so a later rebuild or OnDestroy changes what the
    // caller sees.
    const std::vector<ReadPageSettingOption>& GetValues() override;

    void Awake() override;
    void OnDestroy() override;

private:
    void GenerateSettingOptionsIfRequired();

    IReadPageAutoScrollController* _readPageAutoScrollController = nullptr;
    Localization::ILocalizationManager* _localizationManager = nullptr;
    std::vector<ReadPageSettingOption> _settingValues;
    // Starts true so that the first GetValues builds the list.
    bool _dirty = true;
    Platform::Event<> _onUpdate;
    // Both handlers capture this, so OnDestroy resets the subscriptions.
    Platform::Subscription _modeChanged;
    Platform::Subscription _languageChanged;
};

} // namespace Orvane::Reader
