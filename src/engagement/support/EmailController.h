#pragma once

#include "platform/runtime/Event.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {
class DeviceInfo;
}

namespace Orvane::Analytics {

enum class EmailMessageSendResult { None = -1, Cancelled = 0, Saved = 1, Sent = 2, Failed = 3 };

// Hands an e-mail to the device's mail program as a "mailto:" address through the app's
// open-URL operation.
class EmailController final {
public:
    EmailController() = delete;

    static void SendMessage(Platform::DeviceInfo& device, const std::optional<std::string>& subject,
                            const std::optional<std::string>& body, const std::vector<std::string>& recipients);
    // "mailto:" + the recipients joined with "," + "?subject=" + "&body=", both escaped.
    static std::string MailtoAddress(const std::optional<std::string>& subject, const std::optional<std::string>& body,
                                     const std::vector<std::string>& recipients);
    // Form encoding with every blank as "%20": mail programs show a "+" as it is.
    static std::string EscapeURL(std::string_view text);

    static Platform::Event<EmailMessageSendResult>& OnSendingEmailFinishedWithResult();
    static void SendEmailCallback(int result);
};

} // namespace Orvane::Analytics
