/*
 * Builds a "mailto:" address from an optional subject, an optional body and a list of recipients,
 * and has the device open it. Subject and body are percent-encoded byte by byte, while recipients
 * go in as given. Apart from that, one process-wide event passes numeric send results on to
 * subscribers.
 */
#include "src/engagement/support/EmailController.h"

#include "platform/device/DeviceInfo.h"

#include <cstring>

namespace Orvane::Analytics {

namespace {

// What form encoding escapes besides control bytes, non-ASCII and the blank.
constexpr const char* FormForbidden = "@&;:<>=?\"'/\\!#%+$,{}|^[]`";

} // namespace

void EmailController::SendMessage(Platform::DeviceInfo& device, const std::optional<std::string>& subject,
                                  const std::optional<std::string>& body, const std::vector<std::string>& recipients)
{
    device.OpenUrl(MailtoAddress(subject, body, recipients));
}

std::string EmailController::MailtoAddress(const std::optional<std::string>& subject,
                                           const std::optional<std::string>& body,
                                           const std::vector<std::string>& recipients)
{
    std::string address = "mailto:";
    for (std::size_t i = 0; i < recipients.size(); ++i) {
        if (i > 0)
            address += ',';
        address += recipients[i];
    }
    // Both fields are written even without a value: no recipients, subject or body gives
    // "mailto:?subject=&body=".
    address += "?subject=";
    if (subject)
        address += EscapeURL(*subject);
    address += "&body=";
    if (body)
        address += EscapeURL(*body);
    return address;
}

std::string EmailController::EscapeURL(std::string_view text)
{
    static constexpr char Hex[] = "0123456789ABCDEF";
    std::string out;
    // Room for the worst case, in which each byte becomes three characters, so the string need not
    // grow in the loop.
    out.reserve(text.size() * 3);
    for (const char c : text) {
        // Plain char may be signed; without the cast a byte such as 0xC3 would be negative and
        // give a wrong index into Hex.
        const auto byte = static_cast<unsigned char>(c);
        if (byte == ' ') {
            // Form encoding would write "+"; the text's own "+" is already "%2B" here.
            out += "%20";
        } else if (byte < 0x20 || byte >= 0x7F || std::strchr(FormForbidden, c) != nullptr) {
            // The upper four bits give the first digit and the lower four the second: "&" is 0x26
            // and becomes "%26", and the two UTF-8 bytes of "é" become "%C3%A9".
            out += '%';
            out += Hex[byte >> 4];
            out += Hex[byte & 0x0F];
        } else {
            out += c;
        }
    }
    return out;
}

Platform::Event<EmailMessageSendResult>& EmailController::OnSendingEmailFinishedWithResult()
{
    // Created on the first call and shared from then on, so subscribers and SendEmailCallback meet
    // at the same event.
    static Platform::Event<EmailMessageSendResult> event;
    return event;
}

void EmailController::SendEmailCallback(int result)
{
    // The number is taken as the enum's value: 2 arrives as Sent, -1 as None.
    OnSendingEmailFinishedWithResult().Invoke(static_cast<EmailMessageSendResult>(result));
}

} // namespace Orvane::Analytics
