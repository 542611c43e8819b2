#pragma once

#include <nlohmann/json.hpp>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace Platform::Sdk {

// The consent record the attribution SDK is given; an absent value is passed as absent.
struct AttributionConsent {
    std::optional<bool> isUserSubjectToGdpr;
    std::optional<bool> hasConsentForDataUsage;
    std::optional<bool> hasConsentForAdsPersonalization;
    std::optional<bool> hasConsentForAdStorage;
};

// What the attribution SDK reports back; called on the main thread.
class IAttributionConversionListener {
public:
    virtual ~IAttributionConversionListener() = default;
    virtual void OnConversionDataSuccess(const std::string& conversionData) = 0;
    virtual void OnConversionDataFail(const std::string& error) = 0;
    virtual void OnAppOpenAttribution(const std::string& attributionData) = 0;
    virtual void OnAppOpenAttributionFailure(const std::string& error) = 0;
    virtual void OnInviteLinkGenerated(const std::string& link) = 0;
    virtual void OnInviteLinkGeneratedFailure(const std::string& error) = 0;
    virtual void OnOpenStoreLinkGenerated(const std::string& link) = 0;
};

// The purchase connector's callbacks and data sources; called on the main thread.
class IAttributionPurchaseListener {
public:
    virtual ~IAttributionPurchaseListener() = default;
    virtual void OnPurchaseRevenueValidationInfo(const std::string& info) = 0;
    virtual void OnPurchaseRevenueError(const std::string& error) = 0;
    // Extra parameters for the revenue events of the first and the second kind of store API.
    virtual nlohmann::json
    PurchaseRevenueAdditionalParametersStoreKit1(const std::vector<std::string>& products,
                                                 const std::vector<std::string>& transactions) = 0;
    virtual nlohmann::json
    PurchaseRevenueAdditionalParametersStoreKit2(const std::vector<std::string>& products,
                                                 const std::vector<std::string>& transactions) = 0;
};

enum class PurchaseConnectorStore { Google = 0 };

struct PurchaseConnectorOptions {
    PurchaseConnectorStore store = PurchaseConnectorStore::Google;
    bool autoLogInAppPurchases = false;
    bool autoLogSubscriptions = false;
};

// One ad impression's revenue as the attribution SDK records it.
struct AdRevenueData {
    std::string monetizationNetwork;
    std::string mediationNetwork;
    std::string currencyIso4217Code;
    double eventRevenue = 0.0;
};

// The SDK's own name of the rewarded-video mediation service the app uses.
inline constexpr const char* MediationNetworkApplovinMax = "applovin_max";

// The install-attribution SDK's set-up and device id. Main thread only.
class IAttributionSdk {
public:
    virtual ~IAttributionSdk() = default;

    virtual void SetIsDebug(bool isDebug) = 0;
    virtual void SetConsentData(const AttributionConsent& consent) = 0;
    virtual void InitSdk(const std::string& devKey, const std::string& appId,
                         IAttributionConversionListener* conversionListener) = 0;
    virtual void EnableTcfDataCollection(bool enable) = 0;
    virtual void SetAppInviteOneLinkId(const std::string& templateId) = 0;
    // Builds the purchase connector with its listener (validation callbacks and both data sources).
    virtual void InitPurchaseConnector(const PurchaseConnectorOptions& options,
                                       IAttributionPurchaseListener* listener) = 0;
    virtual void StartObservingTransactions() = 0;
    virtual void StartSdk() = 0;
    virtual void SetCustomerUserId(const std::string& userId) = 0;
    // An ad impression's revenue with its parameters, outside the in-app events.
    virtual void LogAdRevenue(const AdRevenueData& revenue, const std::map<std::string, std::string>& parameters) = 0;
    // Makes an invite link from the template id set before and these link parameters; the
    // conversion listener gets the link or the error on a later frame.
    virtual void GenerateUserInviteLink(const std::map<std::string, std::string>& parameters) = 0;
    // The SDK's device id; empty before the SDK has one.
    virtual std::string GetAppsFlyerId() const = 0;
};

} // namespace Platform::Sdk
