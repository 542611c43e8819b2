#pragma once

#include "platform/runtime/Event.h"
#include "platform/runtime/WeakRef.h"
#include "platform/ui/Selectable.h"

namespace Platform {

class Graphic;
class ToggleGroup;

// An on/off switch: a click flips isOn (a group may refuse to switch its last toggle off);
// the mark graphic is shown only while on.
class Toggle : public Selectable, public IPointerClickHandler {
public:
    Event<bool> onValueChanged;

    bool IsOn() const { return _isOn; }
    void SetIsOn(bool value) { Set(value, true); }
    // Changes the value and the mark without raising onValueChanged.
    void SetIsOnWithoutNotify(bool value) { Set(value, false); }

    ToggleGroup* Group() const { return _group; }
    void SetGroup(ToggleGroup* group);

    Graphic* MarkGraphic() const { return _graphic.Get(); }
    void SetMarkGraphic(Graphic* graphic);

    void OnPointerClick(PointerEventData& eventData) override;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class ToggleGroup;
    void Set(bool value, bool notify);
    void JoinGroup(ToggleGroup* group, bool notifyGroup);
    void ShowMark();

    bool _isOn = false;
    ToggleGroup* _group = nullptr;
    WeakRef<Graphic> _graphic;
};

} // namespace Platform
