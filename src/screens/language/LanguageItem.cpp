/*
 * Drives one language row, from showing its name and state to switching the app's language. A tap
 * leads to a warning popup, its confirmation to SetLanguage, and the localization manager's change
 * event back to UpdateView. The row never marks itself as selected: the toggle moves only when
 * UpdateView compares codes, so the old and the new row change through the same path.
 */
#include "src/screens/language/LanguageItem.h"

#include "platform/di/Container.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "src/core/localization/ILocalizationManager.h"
#include "src/core/localization/LanguageNameService.h"
#include "src/screens/UniversalPopupHelper.h"

namespace Orvane {

void LanguageItem::Inject(Platform::Container& container)
{
    _localizationManager = container.TryResolve<Localization::ILocalizationManager>();
    _universalPopupHelper = container.TryResolve<UniversalPopupHelper>();
    _languageNameService = container.TryResolve<Localization::LanguageNameService>();
}

void LanguageItem::Setup(std::string languageCode)
{
    _languageCode = std::move(languageCode);
    // Without a localization manager the code is stored but the row's text and toggle stay as they
    // were.
    if (_localizationManager != nullptr)
        UpdateView(_localizationManager->CurrentLanguageCode());
}

void LanguageItem::UpdateView(const std::string& currentLanguageCode)
{
    const bool selected = currentLanguageCode == _languageCode;
    // Set without notifying, since this only mirrors the current language and is not a choice by
    // the user.
    if (_toggle != nullptr)
        _toggle->SetIsOnWithoutNotify(selected);
    if (_languageText != nullptr) {
        _languageText->SetText(_languageNameService != nullptr
                                   ? _languageNameService->GetNameForIsoCode(_languageCode)
                                   : Localization::LanguageNameService::NativeNameOrCode(_languageCode));
        _languageText->SetColor(selected ? _selectedTextColor : _deselectedTextColor);
    }
}

void LanguageItem::ShowLanguageChangePopUp()
{
    // The toggle being on means this is already the current language, so there is nothing to
    // confirm.
    if ((_toggle != nullptr && _toggle->IsOn()) || _universalPopupHelper == nullptr)
        return;
    // The popup may outlive the row (the list can close under it): the confirmation reaches
    // the row only while it exists.
    Platform::WeakRef<LanguageItem> self = WeakAs<LanguageItem>();
    _universalPopupHelper->ShowChangeLanguageWarning(
        [self] {
            if (LanguageItem* item = self.Get())
                item->SetLanguage();
        },
        {});
}

void LanguageItem::SetLanguage()
{
    // Checked again because the language may have become current while the popup was open.
    if (_toggle != nullptr && _toggle->IsOn())
        return;
    if (_localizationManager != nullptr)
        _localizationManager->SetLanguage(_languageCode);
}

void LanguageItem::OnEnable()
{
    if (_button != nullptr)
        _click = _button->onClick.Subscribe([this] { ShowLanguageChangePopUp(); });
    if (_localizationManager != nullptr)
        _languageChanged = _localizationManager->OnLanguageChanged().Subscribe(
            [this](const std::string& currentLanguageCode) { UpdateView(currentLanguageCode); });
}

void LanguageItem::OnDisable()
{
    // Both handlers capture this, so they are dropped whenever the row is disabled and made anew
    // in OnEnable.
    _click.Reset();
    _languageChanged.Reset();
}

} // namespace Orvane
