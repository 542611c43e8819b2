/*
 * Declares a dropdown row that ties a toggle and a text label to the key of one option. Its owner
 * fills it with Init, marks the current one with SetSelected, and listens for the row being
 * picked.
 */
#pragma once

#include <string>

#include "platform/render/Color.h"
#include "platform/runtime/Event.h"
#include "platform/runtime/Subscription.h"
#include "platform/scene/Component.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/ToggleGroup.h"

namespace Orvane::Reader {

// One row of a settings dropdown section.
class ReadPageOverlayOption : public Platform::Component {
public:
    // Template settings.
    void SetToggle(Platform::Toggle* toggle) { _toggle = toggle; }
    void SetLabelField(Platform::Text* label) { _labelField = label; }
    // Takes effect at the next recolouring, not at once.
    void SetColors(Platform::Color inactiveColor, Platform::Color activeColor);

    // Joins the group before the values are set; without a toggle just the key and label are
    // stored.
    void Init(const std::string& key, const std::string& label, Platform::ToggleGroup* toggleGroup);
    void UpdateValues(const std::string& key, const std::string& label);
    // Without notification.
    void SetSelected(bool selected);
    // A row without a toggle counts as not selected.
    bool Selected() const { return _toggle != nullptr && _toggle->IsOn(); }
    const std::string& Key() const { return _key; }
    // Null until Awake has run.
    Platform::RectTransform* RectTransform() const { return _rectTransform; }
    Platform::Toggle* Toggle() const { return _toggle; }

    // Raised when the row's toggle turns on.
    Platform::Event<const std::string&, ReadPageOverlayOption&>& OnOptionSelected() { return _onOptionSelected; }

    void Awake() override;

private:
    void Recolor();

    Platform::Toggle* _toggle = nullptr;
    Platform::Text* _labelField = nullptr;
    // Both colours start white, so the label of a selected row looks no different until SetColors
    // is called.
    Platform::Color _inactiveColor{1, 1, 1, 1};
    Platform::Color _activeColor{1, 1, 1, 1};
    Platform::Event<const std::string&, ReadPageOverlayOption&> _onOptionSelected;
    std::string _key;
    Platform::RectTransform* _rectTransform = nullptr;
    Platform::Subscription _toggleChanged;
};

} // namespace Orvane::Reader
