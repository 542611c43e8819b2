/*
 * Declares the controller that joins a privacy button to the consent manager, listening for clicks
 * only between OnEnable and OnDisable.
 */
#pragma once

#include "platform/runtime/Subscription.h"
#include "platform/scene/Component.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "src/engagement/ICmpManager.h"

#include <string_view>

namespace Orvane::UI {

// The privacy-options button, shown only to users the consent platform covers.
class PrivacyButtonController : public Platform::Component {
public:
    static constexpr std::string_view LogChannel = "PrivacyButtonController";

    void Inject(Platform::Container& container) override;
    // Set before enabling, because OnEnable treats a null manager as a user who is not covered and
    // hides the button.
    void SetCmpManager(Analytics::ICmpManager* cmpManager) { _cmpManager = cmpManager; }
    // Without a button OnEnable does nothing.
    void SetPrivacyButton(Platform::Button* button) { _privacyButton = button; }

    void OnEnable() override;
    void OnDisable() override { _click.Reset(); }

private:
    Platform::Button* _privacyButton = nullptr;
    Analytics::ICmpManager* _cmpManager = nullptr;
    Platform::Subscription _click;
};

} // namespace Orvane::UI
