/*
 * Clamps a value and sizes the bar from it.
 */
#include "src/ui/helpers/ProgressBar.h"

#include <algorithm>

namespace Orvane::UI {

void ProgressBar::SetValue(float value)
{
    _value = std::clamp(value, 0.0f, 1.0f);
    UpdateBar();
}

void ProgressBar::UpdateBar()
{
    // A container 200 wide at 0.25 gives a bar of 50.
    if (_container != nullptr && _bar != nullptr)
        _bar->SetSizeWithCurrentAnchors(Platform::RectTransform::Axis::Horizontal,
                                        _container->GetRect().width * _value);
}

} // namespace Orvane::UI
