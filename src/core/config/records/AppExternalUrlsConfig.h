/*
 * A flat set of strings plus one switch, read from JSON by key; the record only stores them and
 * does not check their form.
 */
#pragma once

#include "src/core/config/ConfigBase.h"

#include <string>

namespace Orvane {

// Addresses of the pages and services outside the app.
struct AppExternalUrlsConfig final : public Config::ConfigRecord<AppExternalUrlsConfig> {
    // Every string starts empty, so a reader meets an empty string, not a null, when the JSON
    // lacks the key, and has to handle that case before opening a link.
    std::string supportEmail{};
    std::string termsUrl{};
    std::string privacyPolicyUrl{};
    std::string eulaUrl{};
    std::string subscriptionTermsUrl{};
    std::string webVersionUrl{};
    // Off unless the JSON turns it on; it is stored apart from userIdUrlParameter, so either can
    // be present without the other.
    bool isApplyWebUrlParameter = false;
    std::string userIdUrlParameter{};
    std::string facebookMetaLink{};
    std::string instagramLink{};
    std::string xLink{};
    std::string tikTokLink{};
    std::string youTubeLink{};
    std::string discordLink{};
    std::string telegramLink{};
    std::string redditLink{};
    // A separate value from supportEmail, with its own key; filling one does not fill the other.
    std::string supportLink{};

    // The key strings are the contract with the JSON: renaming a member is harmless while its key
    // stays, but changing a key makes existing JSON fall back to the empty default.
    static constexpr auto JsonFields()
    {
        return Json::Extends<Config::ConfigBase>(
            Json::Field(&AppExternalUrlsConfig::supportEmail, "supportEmail"),
            Json::Field(&AppExternalUrlsConfig::termsUrl, "termsUrl"),
            Json::Field(&AppExternalUrlsConfig::privacyPolicyUrl, "privacyPolicyUrl"),
            Json::Field(&AppExternalUrlsConfig::eulaUrl, "eulaUrl"),
            Json::Field(&AppExternalUrlsConfig::subscriptionTermsUrl, "subscriptionTermsUrl"),
            Json::Field(&AppExternalUrlsConfig::webVersionUrl, "webVersionUrl"),
            Json::Field(&AppExternalUrlsConfig::isApplyWebUrlParameter, "isApplyWebUrlParameter"),
            Json::Field(&AppExternalUrlsConfig::userIdUrlParameter, "userIdUrlParameter"),
            Json::Field(&AppExternalUrlsConfig::facebookMetaLink, "facebookMetaLink"),
            Json::Field(&AppExternalUrlsConfig::instagramLink, "instagramLink"),
            Json::Field(&AppExternalUrlsConfig::xLink, "xLink"),
            Json::Field(&AppExternalUrlsConfig::tikTokLink, "tikTokLink"),
            Json::Field(&AppExternalUrlsConfig::youTubeLink, "youTubeLink"),
            Json::Field(&AppExternalUrlsConfig::discordLink, "discordLink"),
            Json::Field(&AppExternalUrlsConfig::telegramLink, "telegramLink"),
            Json::Field(&AppExternalUrlsConfig::redditLink, "redditLink"),
            Json::Field(&AppExternalUrlsConfig::supportLink, "supportLink"));
    }
};

} // namespace Orvane
