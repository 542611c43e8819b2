/*
 * Builds the config container that belongs to a class name and loads it from JSON text. Each
 * container is an empty class over PlatformDependConfigContainer for one record type, and the
 * Classes table pairs its name with the Make function for it. Create looks the name up in that
 * table and hands the text to the function found, so the caller gets a loaded container behind the
 * common interface, or null for an unknown name. ClassNames reads the same table. The table is
 * constant, so calls may come in any order.
 */
#include "src/core/config/ConfigContainerFactory.h"

#include "src/core/config/PlatformDependConfigContainer.h"
#include "src/core/config/records/AdManagerConfig.h"
#include "src/core/config/records/AnalyticEventServicesConfig.h"
#include "src/core/config/records/AppExternalUrlsConfig.h"
#include "src/core/config/records/AppsFlyerEventsConfig.h"
#include "src/core/config/records/BankControllerConfig.h"
#include "src/core/config/records/BlurConfig.h"
#include "src/core/config/records/CacheCleanupConfig.h"
#include "src/core/config/records/CashierServiceConfig.h"
#include "src/core/config/records/CountersAnimationConfig.h"
#include "src/core/config/records/HintsConfig.h"
#include "src/core/config/records/HomeTabConfig.h"
#include "src/core/config/records/InternetTrafficConfig.h"
#include "src/core/config/records/LoginConfiguration.h"
#include "src/core/config/records/NewsletterConfig.h"
#include "src/core/config/records/NotificationsConfig.h"
#include "src/core/config/records/NovelFormatConfig.h"
#include "src/core/config/records/OnboardingConfig.h"
#include "src/core/config/records/PlacementsConfig.h"
#include "src/core/config/records/PremiumSubscriptionConfig.h"
#include "src/core/config/records/ProductDescriptionsConfig.h"
#include "src/core/config/records/ProductsConfig.h"
#include "src/core/config/records/ProfileTabConfig.h"
#include "src/core/config/records/RateUsConfig.h"
#include "src/core/config/records/ReadPageAutoUnlockConfig.h"
#include "src/core/config/records/RunOutConfig.h"
#include "src/core/config/records/ServerUrlConfig.h"
#include "src/core/config/records/SharingConfig.h"
#include "src/core/config/records/StoreAdditionalCurrencyConfig.h"
#include "src/core/config/records/StoreBadgesSettings.h"
#include "src/core/config/records/StoreItemsConfig.h"
#include "src/core/config/records/StoreTabsConfig.h"
#include "src/core/config/records/TabsOrderConfig.h"
#include "src/core/config/records/ToonLabelsConfig.h"
#include "src/core/config/records/UgmcUrlConfig.h"
#include "src/core/config/records/VideoPlayerDefaultSettings.h"
#include "src/core/config/records/VideoPreviewConfig.h"
#include "src/core/config/records/YouMayAlsoLikeConfig.h"

#include <array>
#include <utility>

namespace Orvane::Config {

namespace {

// The asset classes, named as the assets name them.
#define ORVANE_CONFIG_CONTAINER(Name, Record)                                                                          \
    class Name final : public PlatformDependConfigContainer<Record> { }

// Each use defines a separate type, so that Make can be instantiated once for each name. The macro
// leaves out the semicolon that closes the class; the one after each use supplies it. A new
// container needs three things: the include of its record, a line here and a row in Classes.
ORVANE_CONFIG_CONTAINER(OrvaneAdManagerConfigPlatformDependConfigContainer, ::Orvane::AdManagerConfig);
// The one name here without the Orvane prefix. Its row in Classes is spelled the same way, and
// adding the prefix there would make the lookup of the shorter name fail.
ORVANE_CONFIG_CONTAINER(AnalyticEventServicesConfigPlatformDependConfigContainer,
                        ::Orvane::AnalyticEventServicesConfig);
ORVANE_CONFIG_CONTAINER(OrvaneAnalyticsAppsFlyerEventsConfigPlatformDependConfigContainer,
                        ::Orvane::Analytics::AppsFlyerEventsConfig);
// The name says AppLinks but the record is AppExternalUrlsConfig: the container is looked up by
// the first and holds the second, so renaming the record type does not change the lookup.
ORVANE_CONFIG_CONTAINER(OrvaneAppLinksConfigPlatformDependConfigContainer, ::Orvane::AppExternalUrlsConfig);
// Bank appears twice because the namespace Bank is followed by the record name
// BankControllerConfig.
ORVANE_CONFIG_CONTAINER(OrvaneBankBankControllerConfigPlatformDependConfigContainer,
                        ::Orvane::Bank::BankControllerConfig);
ORVANE_CONFIG_CONTAINER(OrvaneBlurConfigPlatformDependConfigContainer, ::Orvane::BlurConfig);
// The record whose limits CacheCleanupManager reads. It lies in Orvane::Config, which the class
// name does not show, so a record's namespace cannot be worked out from the container's name.
ORVANE_CONFIG_CONTAINER(OrvaneCacheCleanupConfigPlatformDependConfigContainer, ::Orvane::Config::CacheCleanupConfig);
ORVANE_CONFIG_CONTAINER(OrvaneCashierCashierServiceConfigPlatformDependConfigContainer,
                        ::Orvane::Cashier::CashierServiceConfig);
ORVANE_CONFIG_CONTAINER(OrvaneCountersAnimationConfigPlatformDependConfigContainer, ::Orvane::CountersAnimationConfig);
ORVANE_CONFIG_CONTAINER(OrvaneHintsConfigPlatformDependConfigContainer, ::Orvane::HintsConfig);
ORVANE_CONFIG_CONTAINER(OrvaneInternetTrafficConfigPlatformDependConfigContainer,
                        ::Orvane::Config::InternetTrafficConfig);
ORVANE_CONFIG_CONTAINER(OrvaneLoginConfigurationPlatformDependConfigContainer, ::Orvane::LoginConfiguration);
// DaysSinceLaunch is only in the container's name; the record is NotificationsConfig in the
// namespace MobileNotifications.
ORVANE_CONFIG_CONTAINER(OrvaneMobileNotificationsDaysSinceLaunchNotificationsConfigPlatformDependConfigContainer,
                        ::Orvane::MobileNotifications::NotificationsConfig);
ORVANE_CONFIG_CONTAINER(OrvaneNewsletterConfigPlatformDependConfigContainer, ::Orvane::NewsletterConfig);
ORVANE_CONFIG_CONTAINER(OrvaneNovelFormatConfigPlatformDependConfigContainer, ::Orvane::NovelFormatConfig);
ORVANE_CONFIG_CONTAINER(OrvaneOnboardingOnboardingConfigPlatformDependConfigContainer,
                        ::Orvane::Onboarding::OnboardingConfig);
ORVANE_CONFIG_CONTAINER(OrvanePlacementsConfigPlatformDependConfigContainer, ::Orvane::PlacementsConfig);
ORVANE_CONFIG_CONTAINER(OrvanePremiumSubscriptionConfigPlatformDependConfigContainer,
                        ::Orvane::PremiumSubscriptionConfig);
ORVANE_CONFIG_CONTAINER(OrvaneBankProductDescriptionsConfigPlatformDependConfigContainer,
                        ::Orvane::Bank::ProductDescriptionsConfig);
ORVANE_CONFIG_CONTAINER(OrvaneBankProductsConfigPlatformDependConfigContainer, ::Orvane::Bank::ProductsConfig);
ORVANE_CONFIG_CONTAINER(OrvaneProfileTabConfigPlatformDependConfigContainer, ::Orvane::ProfileTabConfig);
ORVANE_CONFIG_CONTAINER(OrvaneRateUsConfigPlatformDependConfigContainer, ::Orvane::RateUsConfig);
// Autounlock has a small u here and a capital one in the record's type. Create compares names
// exactly, so the row in Classes has to keep the small letter.
ORVANE_CONFIG_CONTAINER(OrvaneReadPageAutounlockConfigPlatformDependConfigContainer,
                        ::Orvane::ReadPageAutoUnlockConfig);
ORVANE_CONFIG_CONTAINER(OrvaneRunOutConfigPlatformDependConfigContainer, ::Orvane::RunOutConfig);
ORVANE_CONFIG_CONTAINER(OrvaneServerUrlConfigPlatformDependConfigContainer, ::Orvane::ServerUrlConfig);
ORVANE_CONFIG_CONTAINER(OrvaneSharingSharingConfigPlatformDependConfigContainer, ::Orvane::Sharing::SharingConfig);
// Unlike the items and badges records below, this one lies in Orvane and not in Orvane::Store, so
// Store is here part of the record's own name.
ORVANE_CONFIG_CONTAINER(OrvaneStoreAdditionalCurrencyConfigPlatformDependConfigContainer,
                        ::Orvane::StoreAdditionalCurrencyConfig);
ORVANE_CONFIG_CONTAINER(OrvaneStoreStoreItemsConfigPlatformDependConfigContainer, ::Orvane::Store::StoreItemsConfig);
ORVANE_CONFIG_CONTAINER(OrvaneStoreStoreBadgesSettingsPlatformDependConfigContainer,
                        ::Orvane::Store::StoreBadgesSettings);
ORVANE_CONFIG_CONTAINER(OrvaneStoreTabsConfigPlatformDependConfigContainer, ::Orvane::StoreTabsConfig);
// Position does not matter to the lookup: Create finds a class by name, and the order of the rows
// shows only in the result of ClassNames.
ORVANE_CONFIG_CONTAINER(OrvaneHomeTabConfigPlatformDependConfigContainer, ::Orvane::HomeTabConfig);
ORVANE_CONFIG_CONTAINER(OrvaneTabsOrderConfigPlatformDependConfigContainer, ::Orvane::TabsOrderConfig);
ORVANE_CONFIG_CONTAINER(OrvaneToonLabelsConfigPlatformDependConfigContainer, ::Orvane::ToonLabelsConfig);
// The name says UgmcWebPathConfig while the record is UgmcUrlConfig; only the name takes part in
// the lookup.
ORVANE_CONFIG_CONTAINER(OrvaneUgmcUgmcWebPathConfigPlatformDependConfigContainer, ::Orvane::Ugmc::UgmcUrlConfig);
ORVANE_CONFIG_CONTAINER(OrvaneVideoPlayerDefaultSettingsPlatformDependConfigContainer,
                        ::Orvane::VideoPlayerDefaultSettings);
ORVANE_CONFIG_CONTAINER(OrvaneVideoPreviewConfigPlatformDependConfigContainer, ::Orvane::VideoPreviewConfig);
ORVANE_CONFIG_CONTAINER(OrvaneYouMayAlsoLikeConfigPlatformDependConfigContainer, ::Orvane::YouMayAlsoLikeConfig);

#undef ORVANE_CONFIG_CONTAINER

// Makes one container type and loads it. The signature is the same whatever the container, which
// lets the addresses of all instances share one table as Maker. A returned container means that
// the name was known and Load came back; it does not tell whether the text held a usable record.
// If Load throws, the container is freed and the exception goes on to the caller of Create.
template <class Container>
std::unique_ptr<IConfigContainer> Make(std::string_view json)
{
    auto container = std::make_unique<Container>();
    container->Load(json);
    return container;
}

using Maker = std::unique_ptr<IConfigContainer> (*)(std::string_view);

// The table is built at compile time, so it needs no set-up before the first Create. Its size is
// written out and has to change with the rows: one row too many does not compile, while too few
// would leave entries with an empty name and a null maker. The compiler does not compare a row's
// string with the class given to Make, so a slip there would load the text into another container.
constexpr std::array<std::pair<std::string_view, Maker>, 37> Classes{{
    {"OrvaneAdManagerConfigPlatformDependConfigContainer", &Make<OrvaneAdManagerConfigPlatformDependConfigContainer>},
    {"AnalyticEventServicesConfigPlatformDependConfigContainer",
     &Make<AnalyticEventServicesConfigPlatformDependConfigContainer>},
    {"OrvaneAnalyticsAppsFlyerEventsConfigPlatformDependConfigContainer",
     &Make<OrvaneAnalyticsAppsFlyerEventsConfigPlatformDependConfigContainer>},
    {"OrvaneAppLinksConfigPlatformDependConfigContainer", &Make<OrvaneAppLinksConfigPlatformDependConfigContainer>},
    {"OrvaneBankBankControllerConfigPlatformDependConfigContainer",
     &Make<OrvaneBankBankControllerConfigPlatformDependConfigContainer>},
    {"OrvaneBlurConfigPlatformDependConfigContainer", &Make<OrvaneBlurConfigPlatformDependConfigContainer>},
    {"OrvaneCacheCleanupConfigPlatformDependConfigContainer",
     &Make<OrvaneCacheCleanupConfigPlatformDependConfigContainer>},
    {"OrvaneCashierCashierServiceConfigPlatformDependConfigContainer",
     &Make<OrvaneCashierCashierServiceConfigPlatformDependConfigContainer>},
    {"OrvaneCountersAnimationConfigPlatformDependConfigContainer",
     &Make<OrvaneCountersAnimationConfigPlatformDependConfigContainer>},
    {"OrvaneHintsConfigPlatformDependConfigContainer", &Make<OrvaneHintsConfigPlatformDependConfigContainer>},
    {"OrvaneInternetTrafficConfigPlatformDependConfigContainer",
     &Make<OrvaneInternetTrafficConfigPlatformDependConfigContainer>},
    {"OrvaneLoginConfigurationPlatformDependConfigContainer",
     &Make<OrvaneLoginConfigurationPlatformDependConfigContainer>},
    {"OrvaneMobileNotificationsDaysSinceLaunchNotificationsConfigPlatformDependConfigContainer",
     &Make<OrvaneMobileNotificationsDaysSinceLaunchNotificationsConfigPlatformDependConfigContainer>},
    {"OrvaneNewsletterConfigPlatformDependConfigContainer", &Make<OrvaneNewsletterConfigPlatformDependConfigContainer>},
    {"OrvaneNovelFormatConfigPlatformDependConfigContainer",
     &Make<OrvaneNovelFormatConfigPlatformDependConfigContainer>},
    {"OrvaneOnboardingOnboardingConfigPlatformDependConfigContainer",
     &Make<OrvaneOnboardingOnboardingConfigPlatformDependConfigContainer>},
    {"OrvanePlacementsConfigPlatformDependConfigContainer", &Make<OrvanePlacementsConfigPlatformDependConfigContainer>},
    {"OrvanePremiumSubscriptionConfigPlatformDependConfigContainer",
     &Make<OrvanePremiumSubscriptionConfigPlatformDependConfigContainer>},
    {"OrvaneBankProductDescriptionsConfigPlatformDependConfigContainer",
     &Make<OrvaneBankProductDescriptionsConfigPlatformDependConfigContainer>},
    {"OrvaneBankProductsConfigPlatformDependConfigContainer",
     &Make<OrvaneBankProductsConfigPlatformDependConfigContainer>},
    {"OrvaneProfileTabConfigPlatformDependConfigContainer", &Make<OrvaneProfileTabConfigPlatformDependConfigContainer>},
    {"OrvaneRateUsConfigPlatformDependConfigContainer", &Make<OrvaneRateUsConfigPlatformDependConfigContainer>},
    {"OrvaneReadPageAutounlockConfigPlatformDependConfigContainer",
     &Make<OrvaneReadPageAutounlockConfigPlatformDependConfigContainer>},
    {"OrvaneRunOutConfigPlatformDependConfigContainer", &Make<OrvaneRunOutConfigPlatformDependConfigContainer>},
    {"OrvaneServerUrlConfigPlatformDependConfigContainer", &Make<OrvaneServerUrlConfigPlatformDependConfigContainer>},
    {"OrvaneSharingSharingConfigPlatformDependConfigContainer",
     &Make<OrvaneSharingSharingConfigPlatformDependConfigContainer>},
    {"OrvaneStoreAdditionalCurrencyConfigPlatformDependConfigContainer",
     &Make<OrvaneStoreAdditionalCurrencyConfigPlatformDependConfigContainer>},
    {"OrvaneStoreStoreItemsConfigPlatformDependConfigContainer",
     &Make<OrvaneStoreStoreItemsConfigPlatformDependConfigContainer>},
    {"OrvaneStoreStoreBadgesSettingsPlatformDependConfigContainer",
     &Make<OrvaneStoreStoreBadgesSettingsPlatformDependConfigContainer>},
    {"OrvaneStoreTabsConfigPlatformDependConfigContainer", &Make<OrvaneStoreTabsConfigPlatformDependConfigContainer>},
    {"OrvaneHomeTabConfigPlatformDependConfigContainer", &Make<OrvaneHomeTabConfigPlatformDependConfigContainer>},
    {"OrvaneTabsOrderConfigPlatformDependConfigContainer", &Make<OrvaneTabsOrderConfigPlatformDependConfigContainer>},
    {"OrvaneToonLabelsConfigPlatformDependConfigContainer", &Make<OrvaneToonLabelsConfigPlatformDependConfigContainer>},
    {"OrvaneUgmcUgmcWebPathConfigPlatformDependConfigContainer",
     &Make<OrvaneUgmcUgmcWebPathConfigPlatformDependConfigContainer>},
    {"OrvaneVideoPlayerDefaultSettingsPlatformDependConfigContainer",
     &Make<OrvaneVideoPlayerDefaultSettingsPlatformDependConfigContainer>},
    {"OrvaneVideoPreviewConfigPlatformDependConfigContainer",
     &Make<OrvaneVideoPreviewConfigPlatformDependConfigContainer>},
    {"OrvaneYouMayAlsoLikeConfigPlatformDependConfigContainer",
     &Make<OrvaneYouMayAlsoLikeConfigPlatformDependConfigContainer>},
}};

} // namespace

// Walks the table from the top and returns at the first exact, case-sensitive match.
// "OrvaneBlurConfigPlatformDependConfigContainer" stops at the sixth row and yields a container of
// BlurConfig, while "BlurConfig" alone matches nothing. The caller owns the result.
std::unique_ptr<IConfigContainer> ConfigContainerFactory::Create(std::string_view className, std::string_view json)
{
    // The JSON is handed on only after a match, so for an unknown name it is not looked at.
    for (const auto& [name, make] : Classes)
        if (name == className)
            return make(json);
    // An unknown name is reported by null alone, without a log line or an exception, so callers
    // have to test for it.
    return nullptr;
}

// Lists the names Create accepts, in table order. The views point to string literals and stay
// valid for the whole run, even after the vector is gone.
std::vector<std::string_view> ConfigContainerFactory::ClassNames()
{
    std::vector<std::string_view> names;
    // One allocation is enough for all 37 names.
    names.reserve(Classes.size());
    for (const auto& entry : Classes)
        names.push_back(entry.first);
    return names;
}

} // namespace Orvane::Config
