/*
 * Declares the click handler for legal links and the link ids it recognises. The text, controller
 * and device info are borrowed pointers that may be null: the text is looked up on demand, the
 * other two come from Inject or the setters.
 */
#pragma once

#include "platform/device/DeviceInfo.h"
#include "platform/input/EventHandlers.h"
#include "platform/scene/Component.h"
#include "platform/ui/Text.h"
#include "src/backend/records/LegalDocumentType.h"
#include "src/engagement/IGdprController.h"

#include <string_view>

namespace Orvane::UI {

// Opens the legal document whose link id was tapped in a text.
class TextLinksProcessor : public Platform::Component, public Platform::IPointerClickHandler {
public:
    static constexpr std::string_view LogChannel = "TextLinksProcessor";
    // These ids are compared exactly, case included, with the link ids inside the displayed text.
    // Changing one here without changing the texts makes that link do nothing when tapped.
    static constexpr std::string_view TermsLinkId = "terms";
    static constexpr std::string_view PrivacyPolicyLinkId = "policy";
    static constexpr std::string_view SubscriptionTermsLinkId = "subscription";

    void Inject(Platform::Container& container) override;
    // A non-null controller set here before Inject is kept by it; the same holds for the device
    // info.
    void SetGdprController(Analytics::IGdprController* gdprController) { _gdprController = gdprController; }
    void SetDeviceInfo(Platform::DeviceInfo* deviceInfo) { _deviceInfo = deviceInfo; }
    void SetText(Platform::Text* text) { _text = text; }

    void OnPointerClick(Platform::PointerEventData& eventData) override;

private:
    void OpenDocument(Protocol::LegalDocumentType type);

    Platform::Text* _text = nullptr;
    Analytics::IGdprController* _gdprController = nullptr;
    Platform::DeviceInfo* _deviceInfo = nullptr;
};

} // namespace Orvane::UI
