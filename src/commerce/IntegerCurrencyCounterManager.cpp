/*
 * Keeps one whole number on the counters in step with the balance plus the pending modifications.
 * An update either jumps to the target at once or runs a linear count towards it, and the trail
 * animation's start signal asks for the counted kind. Both ways end in SetIntegerDisplayValue,
 * which writes the text and tells listeners. The count is tagged with this object's address, so a
 * new update can stop the one before it.
 */
#include "src/commerce/IntegerCurrencyCounterManager.h"

#include "platform/di/Container.h"
#include "platform/tween/Tweens.h"
#include "src/commerce/CurrenciesSettings.h"
#include "src/commerce/CurrencyCounterManagerTrailAnimation.h"
#include "src/commerce/ICurrenciesManager.h"

#include <cmath>
#include <string>

namespace Orvane::Commerce {

IntegerCurrencyCounterManager::IntegerCurrencyCounterManager(CurrencyType currencyType, CurrencyCounter& mainCounter,
                                                             TrailType trailType, Platform::Container& container)
    : CurrencyCounterManager(mainCounter, trailType, container), _currencyType(currencyType)
{
    _animationStart =
        TrailAnimation().OnDisplayValueAnimationStart().Subscribe([this] { UpdateDisplayValue(true, nullptr); });
}

IntegerCurrencyCounterManager::~IntegerCurrencyCounterManager()
{
    // The count is tagged with the manager; nothing may step it once the manager is gone.
    Platform::Tweens::KillById(Platform::TweenId(static_cast<const void*>(this)));
}

std::string IntegerCurrencyCounterManager::LogChannel() const
{
    return "IntegerCurrencyCounterManager_" + std::string(CurrencyTypeName(_currencyType));
}

void IntegerCurrencyCounterManager::Inject(Platform::Container& container)
{
    CurrencyCounterManager::Inject(container);
    _currenciesManager = &container.Resolve<ICurrenciesManager>();
}

int IntegerCurrencyCounterManager::Target() const
{
    // Until Inject has run the balance counts as 0. A balance of 120 with a pending modification
    // of -20 gives 100.
    return (_currenciesManager ? _currenciesManager->GetAmount(_currencyType) : 0) + ModificationsSum();
}

void IntegerCurrencyCounterManager::SetIntegerDisplayValue(int value)
{
    // The field starts at 0, so the empty text is what lets a first 0 through; without that test a
    // zero balance would leave the counter blank.
    if (value == _integerDisplayValue && !DisplayValue().empty())
        return;
    _integerDisplayValue = value;
    SetDisplayValue(std::to_string(value));
    OnDisplayValueChanged().Invoke();
}

void IntegerCurrencyCounterManager::UpdateDisplayValue(bool animateCounterValue, std::function<void()> onCompleted)
{
    const Platform::TweenId countId(static_cast<const void*>(this));
    // Stopping the old count leaves the in-progress flag set, so a plain update that arrives in
    // the middle of a count starts a new count to the new target instead of jumping.
    Platform::Tweens::KillById(countId);
    const int target = Target();
    if (!animateCounterValue && !_displayValueAnimationInProgress) {
        SetIntegerDisplayValue(target);
        return;
    }
    _displayValueAnimationInProgress = true;
    // The count starts from the number on show: stopped at 40 with a new target of 100, it goes on
    // from 40.
    Platform::Tweens::Virtual(static_cast<float>(_integerDisplayValue), static_cast<float>(target),
                              DisplayValueAnimationDuration(),
                              [this](float value) { SetIntegerDisplayValue(static_cast<int>(std::lround(value))); })
        .SetEase(Platform::Ease::Linear)
        .SetId(countId)
        .OnComplete([this, target, onCompleted = std::move(onCompleted)] {
            // A float holds whole numbers exactly only up to 16777216, so the last step writes the
            // integer target itself.
            SetIntegerDisplayValue(target);
            // Cleared before the callback, so an update made there sees no count in progress.
            _displayValueAnimationInProgress = false;
            if (onCompleted)
                onCompleted();
        });
}

} // namespace Orvane::Commerce
