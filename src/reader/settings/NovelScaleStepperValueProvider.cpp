/*
 * Shows and steps one controller value through the member function pointers chosen by the derived
 * class. Without a controller the text is empty and the steps do nothing.
 */
#include "src/reader/settings/NovelScaleStepperValueProvider.h"

#include <cmath>

#include "platform/di/Container.h"

namespace Orvane::Reader {

void NovelScaleStepperValueProvider::Inject(Platform::Container& container)
{
    if (_settingsController == nullptr)
        _settingsController = container.TryResolve<ReadPageNovelSettingsController>();
}

std::string NovelScaleStepperValueProvider::GetValue() const
{
    if (_settingsController == nullptr)
        return {};
    // The invariant number format: the app sets no number culture of its own ("105 %").
    const double scale = (_settingsController->*_scale.value)();
    // Rounding matters because 1.05f is really about 1.04999995: times 100 it is just under 105,
    // which lround turns into 105 and a plain cast would cut to 104.
    return std::to_string(std::lround(scale * 100.0)) + " %";
}

void NovelScaleStepperValueProvider::Increase()
{
    if (_settingsController != nullptr)
        (_settingsController->*_scale.increase)();
}

void NovelScaleStepperValueProvider::Decrease()
{
    if (_settingsController != nullptr)
        (_settingsController->*_scale.decrease)();
}

} // namespace Orvane::Reader
