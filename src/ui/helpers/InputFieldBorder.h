/*
 * Declares the component that ties a border image to a field's selection through two subscriptions
 * held from Start to OnDestroy.
 */
#pragma once

#include "platform/runtime/Subscription.h"
#include "platform/scene/Component.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"

namespace Orvane::UI {

// Shows a border image while its input field is selected.
class InputFieldBorder : public Platform::Component {
public:
    // Optional: Start falls back to the field on its own node.
    void SetInputField(Platform::InputField* field) { _inputField = field; }
    // Has no fallback; set before Start.
    void SetBorderImage(Platform::Image* image) { _borderImage = image; }

    void Start() override;
    void OnDestroy() override;

private:
    Platform::InputField* _inputField = nullptr;
    Platform::Image* _borderImage = nullptr;
    Platform::Subscription _select;
    Platform::Subscription _deselect;
};

} // namespace Orvane::UI
