/*
 * Passes on a scroll view's value changes as move events, leaving out the tiny ones.
 * SetScrollHelpers finds the scroll views and reuses or adds one helper on each node, Init ties it
 * to its view, and ProcessScrollingState decides whether to raise the event.
 */
#include "src/ui/buttons/MultigraphicScrollHelper.h"

#include "platform/scene/Node.h"

#include <cmath>

namespace Orvane::UI {

void MultigraphicScrollHelper::SetScrollHelpers(Platform::Node& node)
{
    for (IScrollContentView* view : node.GetComponentsInParent<IScrollContentView>()) {
        auto* component = dynamic_cast<Platform::Component*>(view);
        if (component == nullptr || !component->IsActiveAndEnabled())
            continue;
        Platform::Node& owner = component->GetNode();
        auto* helper = owner.GetComponent<MultigraphicScrollHelper>();
        if (helper == nullptr)
            helper = &owner.AddComponent<MultigraphicScrollHelper>();
        helper->Init(*view);
    }
}

void MultigraphicScrollHelper::Init(IScrollContentView& scrollRect)
{
    _scrollRect = &scrollRect;
    AssignListeningIfNeed();
}

void MultigraphicScrollHelper::AssignListeningIfNeed()
{
    // OnEnable also comes here and may run before Init has set the view; Init then subscribes
    // itself.
    if (_scrollRect == nullptr)
        return;
    _valueChanged = _scrollRect->OnValueChanged().Subscribe([this](Platform::Vector2) { ProcessScrollingState(); });
}

void MultigraphicScrollHelper::ProcessScrollingState()
{
    const Platform::Vector3 position = _scrollRect->ContentLocalPosition();
    // The stored position changes only when an event is raised, so small steps add up. From x = 5,
    // a move to 5.06 is ignored, and a further one to 5.12 is 0.12 away and counts.
    if (std::abs(position.x - _prevScrollContentPosition.x) < ScrollContentMoveThreshold &&
        std::abs(position.y - _prevScrollContentPosition.y) < ScrollContentMoveThreshold)
        return;
    _prevScrollContentPosition = position;
    _onMove.Invoke();
}

} // namespace Orvane::UI
