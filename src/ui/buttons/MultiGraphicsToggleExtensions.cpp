/*
 * Sets a toggle's value silently, then redraws an active multi-graphic toggle directly, because
 * the change event that normally drives its look is not raised.
 */
#include "src/ui/buttons/MultiGraphicsToggleExtensions.h"

#include "src/ui/buttons/MultiGraphicsToggle.h"

namespace Orvane::UI {

void MultiGraphicsToggleExtensions::SetIsOnWithoutNotifyWithMultiGraphicsSupport(Platform::Toggle* toggle, bool value)
{
    if (toggle == nullptr)
        return;
    toggle->SetIsOnWithoutNotify(value);
    auto* multi = dynamic_cast<MultiGraphicsToggle*>(toggle);
    if (multi != nullptr && multi->IsActiveAndEnabled())
        multi->SetIsOnState(value);
}

} // namespace Orvane::UI
