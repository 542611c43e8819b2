#pragma once

#include "platform/runtime/Cancellation.h"
#include "platform/runtime/Task.h"
#include "platform/sdk/IAttribution.h"
#include "platform/sdk/IAttributionSdk.h"
#include "platform/sdk/JsonLinesFile.h"

#include <filesystem>
#include <string>
#include <vector>

namespace Platform {
class HttpClient;
}

namespace Platform::Sdk {

struct LocalAttributionOptions {
    // A JSON object answered as the conversion data when the SDK starts, when the file exists.
    std::filesystem::path conversionDataFile;
    // Otherwise the conversion data is fetched from here (the development back end serves it);
    // neither gives an organic install.
    std::string conversionDataUrl;
    // When not empty, every invite link fails with this error.
    std::string inviteLinkError;
};

// Install attribution that keeps what it is given as JSON lines in a file: in-app events as
// {"time", "kind":"event", "name", "values":{...}} with an absent value as null, and the
// set-up calls as {"time", "kind":"sdk", "call", ...arguments}; an ad-revenue record is the
// call "log_ad_revenue" and an invite link "generate_invite_link" with its link or error. Written by the file's own
// thread, so sending never waits for the disk; Flush waits for what was sent. Once started it
// answers the conversion data on a later frame. Its device id is made once and kept in
// "attribution_id" beside the file. Events may come from any thread, the rest from the main
// thread only.
class LocalAttribution : public IAttribution, public IAttributionSdk {
public:
    explicit LocalAttribution(std::filesystem::path file);
    LocalAttribution(std::filesystem::path file, LocalAttributionOptions options, HttpClient* http);
    ~LocalAttribution() override;
    LocalAttribution(const LocalAttribution&) = delete;
    LocalAttribution& operator=(const LocalAttribution&) = delete;

    void SendEvent(const std::string& name, const AttributionEventValues& values) override;

    void SetIsDebug(bool isDebug) override;
    void SetConsentData(const AttributionConsent& consent) override;
    void InitSdk(const std::string& devKey, const std::string& appId,
                 IAttributionConversionListener* conversionListener) override;
    void EnableTcfDataCollection(bool enable) override;
    void SetAppInviteOneLinkId(const std::string& templateId) override;
    void InitPurchaseConnector(const PurchaseConnectorOptions& options,
                               IAttributionPurchaseListener* listener) override;
    void StartObservingTransactions() override;
    void StartSdk() override;
    void SetCustomerUserId(const std::string& userId) override;
    void LogAdRevenue(const AdRevenueData& revenue, const std::map<std::string, std::string>& parameters) override;
    void GenerateUserInviteLink(const std::map<std::string, std::string>& parameters) override;
    std::string GetAppsFlyerId() const override;

    // The set-up calls so far, as written to the file (without the time).
    const std::vector<nlohmann::json>& SdkCalls() const { return _calls; }
    // The calls named so.
    std::vector<nlohmann::json> SdkCallsNamed(const std::string& call) const;

    const std::filesystem::path& FilePath() const { return _file.FilePath(); }
    void Flush() { _file.Flush(); }

private:
    void Record(nlohmann::json call);
    Task<> AnswerConversionData(CancellationToken token);
    Task<> AnswerInviteLink(std::string link, std::string error, CancellationToken token);

    JsonLinesFile _file;
    LocalAttributionOptions _options;
    HttpClient* _http = nullptr;
    IAttributionConversionListener* _conversionListener = nullptr;
    std::vector<nlohmann::json> _calls;
    mutable std::string _deviceId;
    std::string _inviteTemplateId;
    bool _started = false;
    CancellationTokenSource _lifetime;
};

} // namespace Platform::Sdk
