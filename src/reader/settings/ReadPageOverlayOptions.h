#pragma once

#include "platform/runtime/Subscription.h"
#include "platform/ui/Button.h"
#include "src/reader/ReadPageDropdownOptionsCloseInvoker.h"
#include "src/screens/overlay/OverlayOptionsPanel.h"

namespace Orvane {
class UniversalPopupHelper;
}

namespace Orvane::Reader {

// The reader's settings panel: the shared options panel with the relay through which its
// providers ask it to close, and the auto-unlock information button.
class ReadPageOverlayOptions : public OverlayOptionsPanel {
public:
    void Inject(Platform::Container& container) override;

    // Template settings.
    void SetAutoUnlockInfoButton(Platform::Button* button) { _autoUnlockInfoButton = button; }
    void SetUniversalPopupHelper(UniversalPopupHelper* helper) { _universalPopupHelper = helper; }

    ReadPageDropdownOptionsCloseInvoker& OptionsCloseInvoker() { return _optionsCloseInvoker; }

    void Awake() override;

private:
    Platform::Button* _autoUnlockInfoButton = nullptr;
    ReadPageDropdownOptionsCloseInvoker _optionsCloseInvoker;
    UniversalPopupHelper* _universalPopupHelper = nullptr;
    Platform::Subscription _infoClick;
};

} // namespace Orvane::Reader
