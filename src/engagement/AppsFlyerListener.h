#pragma once

#include "platform/runtime/Event.h"
#include "platform/sdk/IAttributionSdk.h"
#include "src/engagement/IAppsFlyerData.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Orvane::Analytics {

// What the attribution SDK reports, kept for the whole process: the SDK calls back into
// this one object, which outlives every scene reload. The values of the data maps are
// untrusted: they are kept and handed on as data, never acted upon here.
class AppsFlyerListener final : public IAppsFlyerData,
                                public Platform::Sdk::IAttributionConversionListener,
                                public Platform::Sdk::IAttributionPurchaseListener {
public:
    static constexpr std::string_view LogChannel = "AppsFlyerListener";

    // Link text, error text; exactly one of them is absent.
    using InviteLinkEvent = Platform::Event<std::optional<std::string>, std::optional<std::string>>;

    std::shared_ptr<const DataMap> AttributionData() const { return _attributionData; }
    std::shared_ptr<const DataMap> ConversionData() const override { return _conversionData; }
    Platform::Event<std::shared_ptr<const DataMap>>& OnAttributionDataChanged() { return _onAttributionDataChanged; }
    Platform::Event<std::shared_ptr<const DataMap>>& OnConversionDataChanged() override
    {
        return _onConversionDataChanged;
    }
    InviteLinkEvent& OnInviteLinkGenerated() { return _onInviteLinkGenerated; }

    void OnConversionDataSuccess(const std::string& conversionData) override;
    void OnConversionDataFail(const std::string& error) override;
    void OnAppOpenAttribution(const std::string& attributionData) override;
    void OnAppOpenAttributionFailure(const std::string& error) override;
    void OnInviteLinkGenerated(const std::string& link) override;
    void OnInviteLinkGeneratedFailure(const std::string& error) override;
    void OnOpenStoreLinkGenerated(const std::string& link) override;

    void OnPurchaseRevenueValidationInfo(const std::string& info) override;
    void OnPurchaseRevenueError(const std::string& error) override;
    nlohmann::json PurchaseRevenueAdditionalParametersStoreKit1(const std::vector<std::string>& products,
                                                                const std::vector<std::string>& transactions) override;
    nlohmann::json PurchaseRevenueAdditionalParametersStoreKit2(const std::vector<std::string>& products,
                                                                const std::vector<std::string>& transactions) override;

    // A JSON object's members as data values; none for a text that is not a JSON object.
    static std::shared_ptr<const DataMap> ParseDataMap(const std::string& json);

private:
    std::shared_ptr<const DataMap> _attributionData;
    std::shared_ptr<const DataMap> _conversionData;
    Platform::Event<std::shared_ptr<const DataMap>> _onAttributionDataChanged;
    Platform::Event<std::shared_ptr<const DataMap>> _onConversionDataChanged;
    InviteLinkEvent _onInviteLinkGenerated;
};

} // namespace Orvane::Analytics
