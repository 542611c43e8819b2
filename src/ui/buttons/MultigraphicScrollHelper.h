#pragma once

#include "platform/runtime/Subscription.h"
#include "platform/scene/Component.h"
#include "platform/scene/Vector3.h"
#include "src/ui/buttons/IMovingUIContainer.h"
#include "src/ui/buttons/IScrollContentView.h"

namespace Orvane::UI {

// Sits on a scroll view's node and tells the buttons below when its content really moved.
class MultigraphicScrollHelper : public Platform::Component, public IMovingUIContainer {
public:
    static constexpr float ScrollContentMoveThreshold = 0.1f;

    Platform::Event<>& OnMove() override { return _onMove; }

    // Gives every active scroll view on the node or above it a helper that listens to it.
    static void SetScrollHelpers(Platform::Node& node);

    void Init(IScrollContentView& scrollRect);
    void AssignListeningIfNeed();
    void ProcessScrollingState();

    void OnEnable() override { AssignListeningIfNeed(); }
    void OnDisable() override { _valueChanged.Reset(); }

private:
    Platform::Event<> _onMove;
    Platform::Vector3 _prevScrollContentPosition{0, 0, 0};
    IScrollContentView* _scrollRect = nullptr;
    Platform::Subscription _valueChanged;
};

} // namespace Orvane::UI
