/*
 * Turns a card's state, progress, pass and price into visible parts. The setters store their value
 * and end in the virtual Refresh, which derives visibility and the unlock text from the stored
 * fields, so they can be called in whatever order. The access countdown is the exception:
 * SetPassLabelState applies it directly. Parts that were not set are skipped.
 */
#include "src/series/cards/ItemCardEpisodeStateHandlerBase.h"

#include "platform/di/Container.h"
#include "platform/scene/Node.h"
#include "platform/tween/TweenBindings.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "src/core/localization/ILocalizationManager.h"
#include "src/series/labels/TimeLeftLabel.h"

namespace Orvane::Series {

using State = ItemCardEpisodeComicState;

void ItemCardEpisodeStateHandlerBase::Inject(Platform::Container& container)
{
    _localizationManager = container.TryResolve<Localization::ILocalizationManager>();
}

void ItemCardEpisodeStateHandlerBase::Awake()
{
    // A card given its countdown before it first showed keeps it.
    if (_parts.timeLeftLabel && _passEndTime == DateTime())
        _parts.timeLeftLabel->GetNode().SetActive(false);
    Refresh();
}

// The fade runs only on a real change of state; repeating the current one just updates the
// countdown.
void ItemCardEpisodeStateHandlerBase::SetState(ItemCardEpisodeComicState state, DateTime passEndTime)
{
    // Done before the early return, so that a new end time reaches the label even when the state
    // stays the same.
    SetPassLabelState(passEndTime);
    if (state == _currentState)
        return;
    _currentState = state;
    Refresh();
    if (_parts.fadeGroup) {
        // A fade still running would keep writing the alpha, so it is stopped before the new one
        // starts from 0.
        Platform::Tweens::Kill(_parts.fadeGroup);
        _parts.fadeGroup->SetAlpha(0.0f);
        Platform::TweenBindings::FadeTo(*_parts.fadeGroup, 1.0f, FadeDuration);
    }
}

// The text drops the fraction, so 99.9 reads "99%", while the slider gets the full value.
void ItemCardEpisodeStateHandlerBase::SetProgress(float progress)
{
    _progress = progress;
    if (_parts.progressText)
        _parts.progressText->SetText(std::to_string(static_cast<int>(progress)) + "%");
    if (_parts.progressSlider)
        _parts.progressSlider->SetValueWithoutNotify(progress);
    Refresh();
}

void ItemCardEpisodeStateHandlerBase::SetPass(Commerce::PassType passType)
{
    _passType = passType;
    Refresh();
}

// The currency is ignored; only the amount is kept, for the choice and the wording of the unlock
// text.
void ItemCardEpisodeStateHandlerBase::SetPrice(Commerce::CurrencyType, int price)
{
    _price = price;
    Refresh();
}

void ItemCardEpisodeStateHandlerBase::SetSelected(bool selected)
{
    // The selection is not stored in a field, so Refresh cannot restore it; the stroke itself
    // holds it.
    Show(_parts.selectedStroke, selected);
    Refresh();
}

// A default DateTime stands for no limit and hides both the label root and the countdown; the end
// time is passed on only when there is one.
void ItemCardEpisodeStateHandlerBase::SetPassLabelState(DateTime passEndTime)
{
    _passEndTime = passEndTime;
    const bool limited = passEndTime != DateTime();
    Show(_parts.passLabelRoot, limited);
    if (!_parts.timeLeftLabel)
        return;
    _parts.timeLeftLabel->GetNode().SetActive(limited);
    if (limited)
        _parts.timeLeftLabel->SetEndTime(passEndTime);
}

// Text and slider follow different rules: InProgress shows both, DailyPass only the text,
// Completed only the slider. None and Closed show neither. Overrides call this first and then
// adjust the result.
void ItemCardEpisodeStateHandlerBase::Refresh()
{
    const bool progressText = _currentState == State::InProgress || _currentState == State::DailyPass;
    const bool slider = _currentState == State::InProgress || _currentState == State::Completed;
    Show(_parts.progressText, progressText);
    Show(_parts.progressSlider, slider);
    Show(_parts.completedRoot, _currentState == State::Completed);
    Show(_parts.closedRoot, _currentState == State::Closed);
    if (_parts.progressSlider)
        _parts.progressSlider->SetValueWithoutNotify(_progress);
    if (_parts.unlockButtonText)
        _parts.unlockButtonText->SetText(GetUnlockButtonText());
}

// For AdPass the price decides: 5 gives the price text, 0 the ad text. DailyPass ignores the
// price, and None falls out of the switch to the pay text.
std::string ItemCardEpisodeStateHandlerBase::GetUnlockButtonText() const
{
    switch (_passType) {
    case Commerce::PassType::DailyPass:
        return Localize(_keys.unlockPassUnlockButtonTextLocKey);
    case Commerce::PassType::AdPass:
        return _price >= 1 ? GetPriceUnlockButtonText() : GetAdUnlockButtonText();
    case Commerce::PassType::None:
        break;
    }
    return GetPayUnlockButtonText();
}

std::string ItemCardEpisodeStateHandlerBase::GetPayUnlockButtonText() const
{
    return LocalizeWithPrice(_keys.unlockPayUnlockButtonTextLocKey);
}

std::string ItemCardEpisodeStateHandlerBase::GetPriceUnlockButtonText() const
{
    return LocalizeWithPrice(_keys.unlockPriceUnlockButtonTextLocKey);
}

std::string ItemCardEpisodeStateHandlerBase::GetAdUnlockButtonText() const
{
    return Localize(_keys.unlockAdUnlockButtonTextLocKey);
}

// Without a localization manager the result is an empty string, so the button text is blank rather
// than showing a raw key.
std::string ItemCardEpisodeStateHandlerBase::Localize(const std::string& key) const
{
    return _localizationManager ? _localizationManager->GetStringByKey(key) : std::string();
}

// The price is passed as text under the argument name "num", which the localized string must use
// to show it.
std::string ItemCardEpisodeStateHandlerBase::LocalizeWithPrice(const std::string& key) const
{
    return _localizationManager ? _localizationManager->GetStringByKey(key, "num", std::to_string(_price))
                                : std::string();
}

// Missing placeholders count as hidden, so the state alone then decides.
bool ItemCardEpisodeStateHandlerBase::IsSliderShownOverPlaceholders(const Platform::Node* placeholders) const
{
    const bool placeholdersShown = placeholders && placeholders->ActiveSelf();
    return !placeholdersShown && (_currentState == State::InProgress || _currentState == State::Completed);
}

// Accepts null, which lets Refresh run on templates that leave parts out.
void ItemCardEpisodeStateHandlerBase::Show(Platform::Node* node, bool shown)
{
    if (node)
        node->SetActive(shown);
}

void ItemCardEpisodeStateHandlerBase::Show(Platform::Component* component, bool shown)
{
    if (component)
        component->GetNode().SetActive(shown);
}

} // namespace Orvane::Series
