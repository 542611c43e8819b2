/*
 * Describes the settings asset as plain structs that the JSON mapper can fill. Each struct lists
 * its members with their keys in JsonFields, and a member that is itself a struct or a list of
 * structs is described by that type's own list, so the nesting from AppSettingsData down mirrors
 * the asset. Where the asset keeps iOS and Android values side by side, both are mapped and the
 * accessors hand out the Android one. Accessors that return references point into the settings
 * object and last as long as it does.
 */
#pragma once

#include "src/core/json/JsonField.h"

#include <string>
#include <vector>

namespace Orvane {

// Without a loaded asset these defaults stand: metrics are forwarded, the wait is 10 and the
// strings are empty.
struct AppsflyerSettings {
    std::string devKey;
    bool forwardMetrics = true;
    std::string appInviteOneLinkID;
    bool debug = false;
    std::string iosAppId;
    int waitForAttUserAuthorization = 10;

    bool ForwardMetrics() const { return forwardMetrics; }
    const std::string& AppInviteOneLinkID() const { return appInviteOneLinkID; }
    bool Debug() const { return false; }

    // Pairs each member with its key in the asset. The key is a separate string, so renaming a
    // member leaves the asset readable, while changing a key has to go with a change to the asset.
    static constexpr auto JsonFields()
    {
        return Json::Fields(
            Json::Field(&AppsflyerSettings::devKey, "devKey"),
            Json::Field(&AppsflyerSettings::forwardMetrics, "forwardMetrics"),
            Json::Field(&AppsflyerSettings::appInviteOneLinkID, "appInviteOneLinkID"),
            Json::Field(&AppsflyerSettings::debug, "debug"), Json::Field(&AppsflyerSettings::iosAppId, "iosAppId"),
            Json::Field(&AppsflyerSettings::waitForAttUserAuthorization, "waitForAttUserAuthorization"));
    }
};

struct TapjoySettings {
    std::string sdkKeyIos;
    std::string currencyIdIos;
    std::string sdkKeyAndroid;
    std::string currencyIdAndroid;

    // The key and the currency id come from the same platform's pair; changing one accessor
    // without the other would mix iOS and Android values.
    const std::string& SdkKey() const { return sdkKeyAndroid; }
    const std::string& CurrencyId() const { return currencyIdAndroid; }

    static constexpr auto JsonFields()
    {
        return Json::Fields(Json::Field(&TapjoySettings::sdkKeyIos, "sdkKeyIos"),
                            Json::Field(&TapjoySettings::currencyIdIos, "currencyIdIos"),
                            Json::Field(&TapjoySettings::sdkKeyAndroid, "sdkKeyAndroid"),
                            Json::Field(&TapjoySettings::currencyIdAndroid, "currencyIdAndroid"));
    }
};

struct AppExternalSettings {
    std::string iosAppStoreLink;
    std::string androidPlayMarketLink;

    // Yields the Play Market link despite the general name; the iOS link is mapped but has no
    // accessor here.
    const std::string& AppStoreLink() const { return androidPlayMarketLink; }

    static constexpr auto JsonFields()
    {
        return Json::Fields(Json::Field(&AppExternalSettings::iosAppStoreLink, "iosAppStoreLink"),
                            Json::Field(&AppExternalSettings::androidPlayMarketLink, "androidPlayMarketLink"));
    }
};

struct DidomiTcfCreds {
    std::string apiKey;
    std::string noticeId;

    static constexpr auto JsonFields()
    {
        return Json::Fields(Json::Field(&DidomiTcfCreds::apiKey, "apiKey"),
                            Json::Field(&DidomiTcfCreds::noticeId, "noticeId"));
    }
};

struct AdUnitSettings {
    std::string placementId;
    std::string adUnitId;

    static constexpr auto JsonFields()
    {
        return Json::Fields(Json::Field(&AdUnitSettings::placementId, "placementId"),
                            Json::Field(&AdUnitSettings::adUnitId, "adUnitId"));
    }
};

// One platform's ad units, in a list that may be empty, so a reader cannot count on a first entry.
struct PlatformData {
    std::vector<AdUnitSettings> adUnits;

    static constexpr auto JsonFields() { return Json::Fields(Json::Field(&PlatformData::adUnits, "adUnits")); }
};

struct AppLovinSettings {
    PlatformData _android;
    PlatformData _iOS;

    const PlatformData& Data() const { return _android; }

    // The leading underscore is part of both keys here, unlike the keys of the service structs
    // around it; dropping it would stop the values being found.
    static constexpr auto JsonFields()
    {
        return Json::Fields(Json::Field(&AppLovinSettings::_android, "_android"),
                            Json::Field(&AppLovinSettings::_iOS, "_iOS"));
    }
};

struct PaymentValidationSettings {
    std::string projectIdIos;
    std::string projectIdAndroid;

    const std::string& ProjectId() const { return projectIdAndroid; }

    static constexpr auto JsonFields()
    {
        return Json::Fields(Json::Field(&PaymentValidationSettings::projectIdIos, "projectIdIos"),
                            Json::Field(&PaymentValidationSettings::projectIdAndroid, "projectIdAndroid"));
    }
};

// The back-end hosts besides the built-in ones that a remote API root may name.
struct ServerEndpointsSettings {
    // Host names added by the asset; an empty list leaves just the built-in hosts.
    std::vector<std::string> allowedApiHosts;

    static constexpr auto JsonFields()
    {
        return Json::Fields(Json::Field(&ServerEndpointsSettings::allowedApiHosts, "allowedApiHosts"));
    }
};

struct AppSettingsVO {
    AppsflyerSettings appsflyerSettings;
    TapjoySettings tapjoySetting;
    AppExternalSettings externalsSettings;
    DidomiTcfCreds didomiTcfCreds;
    AppLovinSettings appLovinSettings;
    PaymentValidationSettings paymentValidationSettings;
    ServerEndpointsSettings serverEndpointsSettings;

    // The singular tapjoySetting and the plural externalsSettings are the literal keys of the
    // asset, so evening out the spelling on this side alone would lose those two sections.
    static constexpr auto JsonFields()
    {
        return Json::Fields(Json::Field(&AppSettingsVO::appsflyerSettings, "appsflyerSettings"),
                            Json::Field(&AppSettingsVO::tapjoySetting, "tapjoySetting"),
                            Json::Field(&AppSettingsVO::externalsSettings, "externalsSettings"),
                            Json::Field(&AppSettingsVO::didomiTcfCreds, "didomiTcfCreds"),
                            Json::Field(&AppSettingsVO::appLovinSettings, "appLovinSettings"),
                            Json::Field(&AppSettingsVO::paymentValidationSettings, "paymentValidationSettings"),
                            Json::Field(&AppSettingsVO::serverEndpointsSettings, "serverEndpointsSettings"));
    }
};

// The settings asset; the debug pair is carried but never read.
struct AppSettingsData {
    AppSettingsVO _appSettings;
    bool _useDebugSettings = false;
    AppSettingsVO _debugAppSettings;

    const AppSettingsVO& Instance() const { return _appSettings; }

    static constexpr auto JsonFields()
    {
        return Json::Fields(Json::Field(&AppSettingsData::_appSettings, "_appSettings"),
                            Json::Field(&AppSettingsData::_useDebugSettings, "_useDebugSettings"),
                            Json::Field(&AppSettingsData::_debugAppSettings, "_debugAppSettings"));
    }
};

} // namespace Orvane
