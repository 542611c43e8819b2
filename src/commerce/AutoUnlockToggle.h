#pragma once

#include <memory>

#include "platform/runtime/Subscription.h"
#include "platform/runtime/WeakRef.h"
#include "platform/scene/Component.h"
#include "platform/ui/Button.h"
#include "platform/ui/Toggle.h"
#include "src/backend/records/ToonResource.h"

namespace Orvane {
class OverlayMenu;
class UniversalPopupHelper;
} // namespace Orvane

namespace Orvane::Commerce {

class IAutoUnlockService;

// A switch of one title's auto-unlock, with an optional button that explains it.
class AutoUnlockToggle : public Platform::Component {
public:
    void Inject(Platform::Container& container) override;

    // The switch works only for a title and one of its episodes; it then shows the title's state
    // without reporting a change.
    void SetToon(int toonId, std::shared_ptr<Protocol::EpisodeResource> episodeResource);
    bool HasToon() const { return _toonId != 0 && _episode != nullptr; }

    // Template settings: the toggle, and optionally the info button and the overlay menu that
    // holds the switch.
    void SetToggle(Platform::Toggle* toggle);
    void SetInfoButton(Platform::Button* infoButton);
    void SetOverlayMenu(OverlayMenu* overlayMenu);
    Platform::Toggle* GetToggle() const { return _toggle; }

private:
    void OnValueChanged(bool value);
    void OnInfoClick();

    IAutoUnlockService* _autoUnlockService = nullptr;
    UniversalPopupHelper* _popupHelper = nullptr;
    Platform::Toggle* _toggle = nullptr;
    // The menu may go first: it lives in the overlay layer.
    Platform::WeakRef<OverlayMenu> _overlayMenu;
    int _toonId = 0;
    std::shared_ptr<Protocol::EpisodeResource> _episode;
    Platform::Subscription _valueChanged;
    Platform::Subscription _infoClick;
};

} // namespace Orvane::Commerce
