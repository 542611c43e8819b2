/*
 * Forwards visibility requests for two button groups to the matching controller; the public
 * methods differ only in the controller and the immediate flag they hand to Set.
 */
#pragma once

#include "platform/scene/Component.h"
#include "src/ui/widgets/CanvasVisibilityController.h"

namespace Orvane::UI {

// The two corner button groups of an overlay, each shown and hidden by its own controller.
class UniversalOverlay : public Platform::Component {
public:
    // Stores plain pointers that this class never deletes, so the controllers must stay alive
    // while it can use them. Passing null detaches a group.
    void SetControllers(CanvasVisibilityController* topRight, CanvasVisibilityController* topLeft)
    {
        _topRightButtonsVisibilityController = topRight;
        _topLeftButtonsVisibilityController = topLeft;
    }

    void ChangeTopRightButtonsVisibility(bool visible) { Set(_topRightButtonsVisibilityController, visible, false); }
    void ChangeTopRightButtonsVisibilityImmediately(bool visible)
    {
        Set(_topRightButtonsVisibilityController, visible, true);
    }
    void ChangeTopLeftButtonsVisibility(bool visible) { Set(_topLeftButtonsVisibilityController, visible, false); }
    void ChangeTopLeftButtonsVisibilityImmediately(bool visible)
    {
        Set(_topLeftButtonsVisibilityController, visible, true);
    }

private:
    // Without a controller the request is dropped, and nothing is remembered for a controller set
    // later.
    static void Set(CanvasVisibilityController* controller, bool visible, bool immediately)
    {
        if (controller)
            controller->SetVisibility(visible, immediately);
    }

    CanvasVisibilityController* _topRightButtonsVisibilityController = nullptr;
    CanvasVisibilityController* _topLeftButtonsVisibilityController = nullptr;
};

} // namespace Orvane::UI
