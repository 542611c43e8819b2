/*
 * Fills a list of event parameters with values common to analytics events, in two stages. Device
 * and app values come first and need no login; user, balance, session and country values follow
 * only when a profile is given. Values that may be missing are mostly left out, while the app
 * language is sent as null. RemoveExtraParameters later strips from such a list what
 * IsParameterCanBeRemoved allows.
 */
#include "src/engagement/CommonParameters.h"

#include "platform/device/DeviceInfo.h"
#include "platform/runtime/Loop.h"
#include "src/backend/client/Client.h"
#include "src/backend/identity/UserProfile.h"
#include "src/core/localization/LocalizationNames.h"
#include "src/core/logging/Vessik.h"
#include "src/core/storage/AppPreferences.h"
#include "src/core/time/TimeFormatExtensions.h"
#include "src/core/util/DateExtensions.h"
#include "src/engagement/AnalyticsConstants.h"
#include "src/engagement/ParameterNames.h"

#include <algorithm>
#include <cmath>

namespace Orvane::Analytics {

using Names = ParameterNames::CommonParameterNames;

// Appends to the caller's list and neither clears it nor looks for duplicates, so a second call on
// the same list adds every key again.
void CommonParameters::BuildStandardParameters(const Login::UserProfile* userProfile, const Network::Client& client,
                                               std::vector<EventParameter>& parameters) const
{
    const Platform::SystemLanguage language = _device.GetSystemLanguage();
    // Carries both the number and the name of the language.
    parameters.emplace_back(Names::SystemLanguage,
                            EnumValue{static_cast<std::int64_t>(language), Platform::SystemLanguageName(language)});
    const std::string languageKey(Localization::LocalizationNames::SavedLanguageCode);
    // With no saved language the key is still sent, with a null value.
    parameters.emplace_back(Names::AppLanguage, _preferences.HasKey(languageKey)
                                                    ? EventValue(_preferences.GetString(languageKey))
                                                    : EventValue(nullptr));
    parameters.emplace_back(Names::AppVersion, _device.AppVersion());
    parameters.emplace_back(Names::Platform, AnalyticsConstants::Android);
    // The four parameters added so far stay in the list. Everything below is skipped, including
    // the header values that do not come from the profile.
    if (!userProfile) {
        Vessik::LogError("Cannot build standard parameters for user as UserProfile is null. These parameters will "
                         "not be attached!",
                         LogChannel);
        return;
    }
    parameters.emplace_back(Names::UserId, userProfile->Id());
    parameters.emplace_back(Names::GhostId, userProfile->GhostId());
    TryAddParameter(Names::RegisteredAt, userProfile->RegisteredAt(), parameters);
    TryAddParameter(Names::SocialAccountLinkedAt, userProfile->SocialAccountLinkedAt(), parameters);
    parameters.emplace_back(Names::LinkedAccount, userProfile->OriginName());
    parameters.emplace_back(Names::CoinBalance, userProfile->Balance());
    const Platform::Loop* loop = Platform::Loop::Current();
    // Without a current loop the time is sent as 0 and not left out.
    parameters.emplace_back(Names::TimeSinceStartup, RoundSeconds(loop ? loop->RealtimeSinceStartup() : 0.0));
    // One buffer serves both lookups; it is read only after a lookup has succeeded, so the country
    // cannot end up as the session id.
    std::string header;
    if (client.TryGetHeaderValue("x-ipcountry", header))
        parameters.emplace_back(Names::Country, header);
    if (client.TryGetHeaderValue("x-asession", header))
        parameters.emplace_back(Names::SessionId, header);
    if (!client.CfRayId().empty())
        parameters.emplace_back(Names::CfRayId, client.CfRayId());
}

void CommonParameters::RemoveExtraParameters(std::vector<EventParameter>& parameters)
{
    // The remaining parameters keep their order.
    std::erase_if(parameters, [](const EventParameter& parameter) { return IsParameterCanBeRemoved(parameter); });
}

bool CommonParameters::IsParameterCanBeRemoved(const EventParameter& parameter)
{
    // The single place that decides what may be dropped; a further removable key belongs here.
    return parameter.key == Names::CfRayId;
}

void CommonParameters::TryAddParameter(std::string_view parameterName, std::optional<std::int64_t> unixSeconds,
                                       std::vector<EventParameter>& parameters)
{
    // Only an absent time is skipped. A stored 0 is a valid time, the start of 1970, and is sent.
    if (!unixSeconds)
        return;
    parameters.emplace_back(
        parameterName, TimeFormatExtensions::FormatForAnalytics(DateExtensions::FromUnixTimeSeconds(*unixSeconds)));
}

// Keeps two decimals: 0.125 becomes 12.5, rounds to 12 and gives 0.12, while 0.375 becomes 37.5,
// rounds to 38 and gives 0.38.
double CommonParameters::RoundSeconds(double seconds)
{
    // nearbyint follows the default rounding mode, which rounds halves to even.
    return std::nearbyint(seconds * 100.0) / 100.0;
}

} // namespace Orvane::Analytics
