/*
 * A press makes the counter the first sibling and a release makes it the last again; without a
 * counter both do nothing.
 */
#include "src/discovery/toons/FiltersButton.h"

#include "platform/scene/Node.h"

namespace Orvane::Discovery {

void FiltersButton::OnPointerDown(Platform::PointerEventData&)
{
    if (_counterContainer)
        _counterContainer->SetAsFirstSibling();
}

void FiltersButton::OnPointerUp(Platform::PointerEventData&)
{
    if (_counterContainer)
        _counterContainer->SetAsLastSibling();
}

} // namespace Orvane::Discovery
