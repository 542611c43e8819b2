/*
 * Tests the path from a config asset's text to the record that game balance hands out. One group
 * runs over the shipped assets: each known key must give a valid record of its type, and keys and
 * classes must be unique. The other group feeds small hand-made assets to `ReadAsset` and
 * `CollectDefaults` and checks which are kept, which are logged and which stop the collection. The
 * last test works on a container directly.
 */
#include "src/core/config/ConfigToolHelper.h"

#include "src/core/config/ConfigContainerFactory.h"
#include "src/core/config/ConfigServices_testsupport.h"
#include "src/core/config/FirebaseNames.h"
#include "src/core/config/IValidation.h"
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

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>

using namespace Orvane;
using namespace Orvane::Config;
using namespace Orvane::Config::Testing;

namespace {

// Reads the key through the whole chain and checks the record's type and validity.
using KeyCheck = std::function<void(GameBalanceController&)>;

// Pairs a key with a check that has the record type built in, so that checks for unrelated types
// fit into one list. The lambda keeps a view of the key, not a copy, so the key's text must
// outlive the list. A failed `ASSERT_NE` leaves only the lambda, and the keys after it are still
// checked.
template <class T>
std::pair<std::string_view, KeyCheck> Key(std::string_view key)
{
    return {key, [key](GameBalanceController& gameBalance) {
                SCOPED_TRACE(std::string(key));
                const std::shared_ptr<T> record = gameBalance.GetConfig<T>(key);
                ASSERT_NE(record, nullptr);
                EXPECT_GE(record->version, Version(1, 0, 0)) << "a remote record without a version never wins";
                // Decided at compile time, so record types without `IValidation` need no
                // `IsValid()`.
                if constexpr (std::is_base_of_v<IValidation, T>) {
                    EXPECT_TRUE(record->IsValid());
                }
            }};
}

// The expected record type for each key, kept by hand. A name added to `FirebaseNames::All` needs
// an entry here too, or the size comparison in the first test fails.
const std::vector<std::pair<std::string_view, KeyCheck>>& AllKeys()
{
    // Built on the first call and shared by later ones, which is why a reference can be returned.
    static const std::vector<std::pair<std::string_view, KeyCheck>> keys{
        Key<AdManagerConfig>(FirebaseNames::AdManagerConfig),
        Key<AnalyticEventServicesConfig>(FirebaseNames::AnalyticEventServicesConfig),
        Key<Analytics::AppsFlyerEventsConfig>(FirebaseNames::AnalyticsAppsFlyerEventsConfig),
        Key<AppExternalUrlsConfig>(FirebaseNames::AppExternalUrlsConfig),
        Key<Bank::BankControllerConfig>(FirebaseNames::BankControllerConfig),
        Key<BlurConfig>(FirebaseNames::BlurConfig),
        Key<CacheCleanupConfig>(FirebaseNames::CacheCleanupConfig),
        Key<Cashier::CashierServiceConfig>(FirebaseNames::CashierServiceConfig),
        Key<CountersAnimationConfig>(FirebaseNames::CountersAnimationConfig),
        Key<HintsConfig>(FirebaseNames::HintsConfig),
        Key<InternetTrafficConfig>(FirebaseNames::InternetTrafficConfig),
        Key<LoginConfiguration>(FirebaseNames::LoginConfiguration),
        Key<MobileNotifications::NotificationsConfig>(
            FirebaseNames::MobileNotificationsDaysSinceLaunchNotificationsConfig),
        Key<NewsletterConfig>(FirebaseNames::NewsletterConfig),
        Key<NovelFormatConfig>(FirebaseNames::NovelFormatConfig),
        Key<Onboarding::OnboardingConfig>(FirebaseNames::OnboardingConfigV3),
        Key<PlacementsConfig>(FirebaseNames::PlacementsConfig),
        Key<PremiumSubscriptionConfig>(FirebaseNames::PremiumSubscriptionConfig),
        Key<Bank::ProductDescriptionsConfig>(FirebaseNames::ProductDescriptionsConfig),
        Key<Bank::ProductsConfig>(FirebaseNames::ProductsConfig),
        Key<ProfileTabConfig>(FirebaseNames::ProfileTabConfig),
        Key<RateUsConfig>(FirebaseNames::RateUsConfig),
        Key<ReadPageAutoUnlockConfig>(FirebaseNames::ReadPageAutounlockConfig),
        Key<RunOutConfig>(FirebaseNames::RunOutConfig),
        Key<ServerUrlConfig>(FirebaseNames::ServerUrlConfig),
        Key<Sharing::SharingConfig>(FirebaseNames::SharingConfig),
        Key<StoreAdditionalCurrencyConfig>(FirebaseNames::StoreAdditionalCurrencyConfig),
        Key<Store::StoreItemsConfig>(FirebaseNames::StoreItemsConfig),
        Key<Store::StoreBadgesSettings>(FirebaseNames::StoreStoreBadgesSettings),
        Key<StoreTabsConfig>(FirebaseNames::StoreTabsConfig),
        Key<HomeTabConfig>(FirebaseNames::HomeTabConfig),
        Key<TabsOrderConfig>(FirebaseNames::TabsOrderConfig),
        Key<ToonLabelsConfig>(FirebaseNames::ToonLabelsConfig),
        Key<Ugmc::UgmcUrlConfig>(FirebaseNames::UgmcUrlConfig),
        Key<VideoPlayerDefaultSettings>(FirebaseNames::VideoPlayerDefaultSettings),
        Key<VideoPreviewConfig>(FirebaseNames::VideoPreviewConfig),
        Key<YouMayAlsoLikeConfig>(FirebaseNames::YouMayAlsoLikeConfig),
    };
    return keys;
}

// Wraps the content in the asset layout without parsing or escaping it: class `X` with content
// `{}` gives `{"class":"X","configContainer":{}}`. Broken content therefore stays broken in the
// result, which the truncated case below relies on.
std::string Asset(std::string_view className, std::string_view content)
{
    return "{\"class\":\"" + std::string(className) + "\",\"configContainer\":" + std::string(content) + "}";
}

} // namespace

// Goes through a real start with the shipped assets. The fake service has nothing to serve, so its
// `GetValue` finds no key and the records have to come from the local defaults. Any error line
// logged on the way fails the test, even when all the records are valid.
TEST(BalanceConfigAssetsTest, EveryKeyYieldsAValidRecordFromItsShippedDefault)
{
    // Stops early if the typed list and the list of names differ in length, as the loop below
    // would not notice a name that has no check.
    ASSERT_EQ(AllKeys().size(), FirebaseNames::All.size());
    // Created before the services, so that lines logged while they are built and started are seen
    // as well.
    ErrorLines errors;
    ConfigServices services;
    // The fixture's own controller is given a fixed map of defaults, here an empty one. This one
    // gets no provider and uses its built-in source. It must be swapped in before `Start()`, which
    // starts whatever `gameBalance` holds at that moment.
    services.gameBalance = std::make_unique<GameBalanceController>(*services.remoteConfig);
    ASSERT_TRUE(services.Start());
    for (const auto& [key, check] : AllKeys())
        check(*services.gameBalance);
    // Together with the checks above, this shows that no default exists beyond the known names.
    EXPECT_EQ(services.gameBalance->Defaults()->size(), FirebaseNames::All.size());
    for (const auto& line : errors.All())
        ADD_FAILURE() << "[" << line.channel << "] " << line.message;
}

// Reads the files directly instead of through the helper, which would throw at the first repeated
// key. Here each clash is reported with both file names, and two assets of one class are found
// too, which the helper does not check.
TEST(BalanceConfigAssetsTest, NoTwoAssetsShareAKeyOrAClass)
{
    // The source tree's folder, so the test does not depend on where the resources root points.
    const std::filesystem::path folder =
        std::filesystem::path(QUILLORA_SOURCE_DIR) / "resources" / std::string(ConfigToolHelper::BalanceConfigsPath);
    std::map<std::string, std::string> assetByKey;
    std::map<std::string, std::string> assetByClass;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        std::ifstream file(entry.path());
        // Parsing throws on bad JSON, so a damaged file, or any other non-JSON file in the folder,
        // fails the test.
        const nlohmann::json asset = nlohmann::json::parse(file);
        const std::string name = entry.path().filename().string();
        const std::string key = asset["configContainer"]["firebaseName"].get<std::string>();
        const std::string className = asset["class"].get<std::string>();
        // `emplace` leaves an existing entry alone and returns it. If `A.json` is read first and
        // `B.json` repeats its key, `newKey` is false and `byKey->second` is still `A.json`, so
        // the message can name both.
        const auto [byKey, newKey] = assetByKey.emplace(key, name);
        EXPECT_TRUE(newKey) << name << " and " << byKey->second << " both have the key " << key;
        const auto [byClass, newClass] = assetByClass.emplace(className, name);
        EXPECT_TRUE(newClass) << name << " and " << byClass->second << " are both " << className;
    }
    // Equal counts plus the presence of each name below mean that no name lacks an asset and no
    // asset has an unknown key, as long as the names are unique.
    EXPECT_EQ(assetByKey.size(), FirebaseNames::All.size());
    for (std::string_view key : FirebaseNames::All)
        EXPECT_EQ(assetByKey.count(std::string(key)), 1u) << key;
}

// Each case ends with an empty map; what differs is the log. Assets that could be a config but
// give no record are reported, while valid JSON with no class, or with a class that is not a
// container, is left out silently. `Broken` and `NotJson` fail as JSON text, whereas `Damaged` is
// valid JSON whose default record has the wrong shape.
TEST(ConfigToolHelperTest, AssetsThatHoldNoUsableRecordAreLeftOutWithTheirLine)
{
    const char* cls = "OrvaneRateUsConfigPlatformDependConfigContainer";
    struct Case {
        const char* name;
        std::string text;
        const char* line; // null: left out silently
    };
    // Shared by the cases that reach the last log call of `CollectDefaults`, whether the asset was
    // unreadable or had no record for the platform.
    const std::string notLoaded = "'is not loaded. Most likely this is not a configuration file";
    const Case cases[] = {
        {"EmptyKey", Asset(cls, R"({"defaultConfig":{}})"), "'is not loaded, check that it is filled in correctly"},
        {"NoAndroid", Asset(cls, R"({"isPlatformDependedConfig":true,"defaultConfig":{},"firebaseName":"k1"})"),
         notLoaded.c_str()},
        {"NoDefault", Asset(cls, R"({"firebaseName":"k2"})"), notLoaded.c_str()},
        {"Broken", Asset(cls, R"({"firebaseName":"k3","defaultConfig":{"isEnabled":)"), notLoaded.c_str()},
        {"Damaged", Asset(cls, R"({"firebaseName":"k3","defaultConfig":"text"})"), notLoaded.c_str()},
        {"OtherClass", Asset("FakeUsersSettings", R"({"firebaseName":"k4","defaultConfig":{}})"), nullptr},
        {"NotJson", "names: [a, b]", notLoaded.c_str()},
        {"NoClass", R"({"configContainer":{"firebaseName":"k5","defaultConfig":{}}})", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new collector for each case, so lines from one case do not count in the next.
        ErrorLines errors;
        const ConfigMap defaults = ConfigToolHelper::CollectDefaults({ConfigToolHelper::ReadAsset(c.name, c.text)});
        EXPECT_TRUE(defaults.empty());
        // Compared below as a whole list: a reported case must log exactly one line with exactly
        // this text, and a silent one none.
        const auto lines = errors.On("GameBalanceController");
        if (c.line)
            EXPECT_EQ(lines, std::vector<std::string>{"Local config '" + std::string(c.name) + c.line});
        else
            EXPECT_TRUE(lines.empty());
    }
}

// The three records differ only in their count, 1 for the default, 2 for Android and 3 for iOS, so
// the number that comes back tells which record was picked.
TEST(ConfigToolHelperTest, PlatformSwitchPicksTheAndroidRecordOrTheDefault)
{
    const char* cls = "OrvaneRateUsConfigPlatformDependConfigContainer";
    // Returns the count of the collected record. `at` throws if the asset was left out, so a lost
    // record shows up as a failure and not as a wrong number.
    const auto read = [&](bool platformDepended) {
        const std::string content =
            std::string(R"({"isPlatformDependedConfig":)") + (platformDepended ? "true" : "false") +
            R"(,"defaultConfig":{"finishedEpisodesCount":1},"androidConfig":{"finishedEpisodesCount":2},)"
            R"("iosConfig":{"finishedEpisodesCount":3},"firebaseName":"rate_us_config"})";
        const ConfigMap defaults =
            ConfigToolHelper::CollectDefaults({ConfigToolHelper::ReadAsset("RateUs", Asset(cls, content))});
        return std::dynamic_pointer_cast<RateUsConfig>(defaults.at("rate_us_config"))->finishedEpisodesCount;
    };
    // With the switch off, the default is used although an Android record is present; with it on,
    // the Android record wins.
    EXPECT_EQ(read(false), 1);
    EXPECT_EQ(read(true), 2);
}

// The two assets are of different classes, so it is the key alone that clashes. `A` is stored
// under `same`, then `B` finds the key taken and the collection throws instead of choosing one of
// them.
TEST(ConfigToolHelperTest, TwoAssetsWithOneKeyFailTheCollection)
{
    const std::string content = R"({"defaultConfig":{},"firebaseName":"same"})";
    const std::vector<ConfigAsset> assets{
        ConfigToolHelper::ReadAsset("A", Asset("OrvaneRateUsConfigPlatformDependConfigContainer", content)),
        ConfigToolHelper::ReadAsset("B", Asset("OrvaneSharingSharingConfigPlatformDependConfigContainer", content))};
    EXPECT_THROW(ConfigToolHelper::CollectDefaults(assets), std::runtime_error);
}

// A container accepts a replacement record only of its own record type, and then hands out that
// same object.
TEST(ConfigToolHelperTest, ContainersReplaceTheirRecordOnlyWithOneOfTheirType)
{
    // An empty object is enough to make a container; its fields keep their defaults.
    auto container = ConfigContainerFactory::Create("OrvaneRateUsConfigPlatformDependConfigContainer", "{}");
    ASSERT_NE(container, nullptr);
    EXPECT_EQ(container->GetConfigType(), std::type_index(typeid(RateUsConfig)));
    auto record = std::make_shared<RateUsConfig>();
    container->CreateContainer(record);
    std::shared_ptr<ConfigBase> result;
    ASSERT_TRUE(container->GetContainer().TryGetConfigForCurrentPlatform(result));
    // Compares pointers, so a copy with equal content would fail.
    EXPECT_EQ(result, record);
    // A record of another type is refused with an exception, not ignored.
    EXPECT_THROW(container->CreateContainer(std::make_shared<ServerUrlConfig>()), std::invalid_argument);
    // The factory knows containers by the container's class name; the record's own name gives
    // null.
    EXPECT_EQ(ConfigContainerFactory::Create("RateUsConfig", "{}"), nullptr);
}
