/*
 * Turns a tap on a text link into opening a legal document. The click handler maps the link id
 * under the pointer to a document type, and OpenDocument asks the GDPR controller for its address,
 * checks it and hands it to the device. Each failed check logs its own error and stops there.
 */
#include "src/ui/helpers/TextLinksProcessor.h"

#include "platform/di/Container.h"

#include "src/core/logging/Vessik.h"
#include "src/ui/helpers/SafeUrl.h"

#include <string>

namespace Orvane::UI {

void TextLinksProcessor::Inject(Platform::Container& container)
{
    // Dependencies set by hand before injection win over the container's; TryResolve is used since
    // the code copes with either one missing.
    if (_gdprController == nullptr)
        _gdprController = container.TryResolve<Analytics::IGdprController>();
    if (_deviceInfo == nullptr)
        _deviceInfo = container.TryResolve<Platform::DeviceInfo>();
}

void TextLinksProcessor::OnPointerClick(Platform::PointerEventData& eventData)
{
    if (eventData.button != Platform::PointerButton::Left)
        return;
    // Looked up on the first left click and kept, unless SetText has already supplied one.
    if (_text == nullptr)
        _text = GetComponent<Platform::Text>();
    if (_text == nullptr)
        return;
    const std::string link = _text->FindIntersectingLink(eventData.position);
    if (link == TermsLinkId)
        OpenDocument(Protocol::LegalDocumentType::Terms);
    else if (link == PrivacyPolicyLinkId)
        OpenDocument(Protocol::LegalDocumentType::PrivacyPolicy);
    else if (link == SubscriptionTermsLinkId)
        OpenDocument(Protocol::LegalDocumentType::SubscriptionTerms);
}

void TextLinksProcessor::OpenDocument(Protocol::LegalDocumentType type)
{
    const std::string name(Protocol::LegalDocumentTypeExtension::StringValue(type));
    // A missing controller gives an empty address, so it ends in the same logged error as a
    // document that has none.
    const std::string url = _gdprController != nullptr ? _gdprController->GetDocumentUrl(type) : std::string();
    if (url.empty()) {
        Logging::Vessik::LogError("Empty url for legacy document:" + name, LogChannel);
        return;
    }
    if (!SafeUrl::IsWellFormedAbsolute(url)) {
        Logging::Vessik::LogError("Url is not valid for type " + name, LogChannel);
        return;
    }
    // The addresses come from the server: only web pages are opened.
    if (!SafeUrl::IsOpenableWebAddress(url)) {
        Logging::Vessik::LogError("Url is not an https address for type " + name + ", not opened", LogChannel);
        return;
    }
    if (_deviceInfo != nullptr)
        _deviceInfo->OpenUrl(url);
}

} // namespace Orvane::UI
