/*
 * Builds a support message and hands it to the e-mail controller. Send reads the recipient from
 * the remote configuration and the texts from the localization, then joins the greeting to the
 * diagnostics of the device, the account and the last seen region. Collecting and formatting are
 * apart: the formatting step is static and depends on its arguments alone, so it runs without any
 * of the services.
 */
#include "src/engagement/support/SupportEmailSender.h"

#include "platform/device/DeviceInfo.h"
#include "src/backend/client/Client.h"
#include "src/backend/identity/UserProfile.h"
#include "src/core/config/FirebaseNames.h"
#include "src/core/config/GameBalanceController.h"
#include "src/core/config/records/AppExternalUrlsConfig.h"
#include "src/core/localization/ILocalizationManager.h"
#include "src/core/util/IndexedFormat.h"
#include "src/engagement/support/EmailController.h"
#include "src/ui/ApplicationVersionComponent.h"

namespace Orvane::Analytics {

const char* SupportEmailSender::SourceName(SupportEmailSource source)
{
    switch (source) {
    case SupportEmailSource::Support:
        return "Support";
    case SupportEmailSource::Feedback:
        return "Feedback";
    case SupportEmailSource::PaymentValidation:
        return "PaymentValidation";
    }
    // Reached for a value outside the enumerators; DiagnosticLines builds a string from the
    // result, so it must not be null.
    return "Support";
}

std::string
SupportEmailSender::DiagnosticLines(const Diagnostics& diagnostics, SupportEmailSource source,
                                    const std::vector<std::pair<std::string, std::string>>& additionalParams)
{
    std::string lines;
    lines += "OS: " + diagnostics.operatingSystem + "\n";
    lines += "Build version: " + diagnostics.applicationVersion + " #" + diagnostics.buildNumber + "\n";
    lines += "Device model: " + diagnostics.deviceModel + "\n";
    lines += FormatIndexed("Backend ID: {0}", {std::to_string(diagnostics.accountId)}) + "\n";
    lines += "Client ID: " + diagnostics.ghostId + "\n";
    lines += FormatIndexed("System Language: {0}", {diagnostics.systemLanguage}) + "\n";
    lines += "App Language: " + diagnostics.appLanguage + "\n";
    lines += FormatIndexed("Source: {0}", {SourceName(source)}) + "\n";
    // An unknown region leaves the line out instead of printing an empty value.
    if (diagnostics.region)
        lines += "Region: " + *diagnostics.region + "\n";
    // Extra pairs keep the caller's order, and a repeated key gives a repeated line.
    for (const auto& [key, value] : additionalParams)
        lines += key + ": " + value + "\n";
    return lines;
}

SupportEmailSender::Diagnostics SupportEmailSender::CollectDiagnostics() const
{
    Diagnostics diagnostics;
    diagnostics.operatingSystem = _d.deviceInfo.OperatingSystem();
    diagnostics.applicationVersion = _d.deviceInfo.AppVersion();
    diagnostics.buildNumber = ApplicationVersionComponent::GetBuildNumber();
    diagnostics.deviceModel = _d.deviceInfo.DeviceModel();
    diagnostics.accountId = _d.userProfile.Id();
    diagnostics.ghostId = _d.userProfile.GhostId();
    diagnostics.systemLanguage = Platform::SystemLanguageName(_d.deviceInfo.GetSystemLanguage());
    diagnostics.appLanguage = _d.localizationManager.CurrentLanguageCode();
    // A local receives the header, so the field stays unset when the lookup returns false.
    std::string region;
    if (_d.client.TryGetHeaderValue("x-ipcountry", region))
        diagnostics.region = region;
    return diagnostics;
}

void SupportEmailSender::Send(SupportEmailSource source,
                              const std::vector<std::pair<std::string, std::string>>& additionalParams)
{
    const auto config = _d.gameBalanceController.GetConfig<AppExternalUrlsConfig>(FirebaseNames::AppExternalUrlsConfig);
    // Without a configuration the list passed below still has one entry, an empty string.
    const std::string recipient = config ? config->supportEmail : std::string();
    // PaymentValidation shares the support subject; the Source line in the body tells the two
    // apart.
    const std::string subject = _d.localizationManager.GetStringByKey(
        source == SupportEmailSource::Feedback ? "feedback_email_subject" : "support_email_subject");
    // Five line breaks leave four empty lines between the greeting and the diagnostics.
    const std::string body =
        FormatIndexed("{0}\n\n\n\n\n{1}", {_d.localizationManager.GetStringByKey("support_email_starter"),
                                           DiagnosticLines(CollectDiagnostics(), source, additionalParams)});
    EmailController::SendMessage(_d.deviceInfo, subject, body, {recipient});
}

} // namespace Orvane::Analytics
