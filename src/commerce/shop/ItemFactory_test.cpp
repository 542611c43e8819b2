/*
 * Checks which ids the item factory accepts, which config entry it uses and how the created views
 * are grouped into rows of a real store tab. The fixture registers small test templates, binds
 * doubles for the services and fills a store items config by hand. Tests then build a factory
 * through Factory, create items into the tab and read the result back through Rows.
 */
#include "src/commerce/shop/ItemFactory.h"

#include "platform/di/Container.h"
#include "platform/runtime/Loop.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "platform/scene/TemplateRegistry.h"
#include "src/commerce/shop/StoreTab.h"
#include "src/commerce/store/StoreBank.h"
#include "src/commerce/store/StoreItem.h"
#include "src/core/logging/ErrorLines_testsupport.h"
#include "src/screens/ScreenStackFixture_testsupport.h"
#include "tests/doubles/CommerceDoubles.h"
#include "tests/doubles/LoginControllerDouble.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Orvane::Commerce {
namespace {

// Single and Multi differ in the StoreItem flag that decides the kind of row, while Plain has no
// StoreItem at all.
constexpr const char* SingleItem = "ShopTest/Single";
constexpr const char* MultiItem = "ShopTest/Multi";
constexpr const char* PlainItem = "ShopTest/Plain";

// A store tab in a scene of its own, its items from test templates over a scripted store.
class ItemFactoryTest : public ::testing::Test {
protected:
    ItemFactoryTest()
    {
        auto& templates = Platform::TemplateRegistry::Shared();
        StoreContainer::RegisterTemplates(templates);
        templates.Register(SingleItem, [](Platform::Node& root) { root.AddComponent<StoreItem>().SetIsSingle(true); });
        templates.Register(MultiItem, [](Platform::Node& root) { root.AddComponent<StoreItem>().SetIsSingle(false); });
        templates.Register(PlainItem, [](Platform::Node& root) { root.SetName("Plain"); });
        services.Bind<StoreBank>().FromInstance(bank);
        services.Bind<Analytics::IAnalyticsController>().FromInstance(analytics);
        services.Bind<Login::ILoginController>().FromInstance(login);
        services.Bind<ISubscriptionManager>().FromInstance(subscriptions);
        services.Build();
        // The list mixes letter cases, repeats coins_pack_3 with two skus and includes an id
        // without the coin prefix, so that one config serves the acceptance cases below.
        items->Items = {
            {"coins_pack_1", "coins.100", 0, 0, "", "", ""}, {"COINS_PACK_2", "coins.off", 0, 0, "", "", ""},
            {"coins_pack_3", "coins.old", 0, 0, "", "", ""}, {"coins_pack_3", "coins.500", 0, 0, "", "", ""},
            {"Coins_Pack_4", "coins.100", 0, 0, "", "", ""}, {"other_1", "coins.100", 0, 0, "", "", ""}};
        items->Initialize();
        Platform::Node& root = scene.CreateNode("Tab");
        tab = &root.AddComponent<StoreTab>();
        // The scroll view and the no-content node are left null, since these tests read just the
        // content node.
        tab->SetViews({&root.CreateChild("Content"), nullptr, nullptr});
        tab->Inject(services);
    }
    std::unique_ptr<ItemFactory> Factory(const char* coinTemplate)
    {
        auto coins = std::make_unique<CoinPackItemFactoryPart>("coins_pack", coinTemplate);
        coins->SetItems(items);
        // Stands in for the product checker and refuses a single sku, the one of COINS_PACK_2.
        coins->SetIsAvailable([](const std::string& sku) { return sku != "coins.off"; });
        std::vector<std::unique_ptr<IItemFactoryPart>> parts;
        parts.push_back(std::move(coins));
        parts.push_back(std::make_unique<SubscriptionItemFactoryPart>(
            "premium",
            std::vector<std::pair<std::string, std::string>>{{"premium_weekly", MultiItem}, {"plain", PlainItem}}));
        auto factory = std::make_unique<ItemFactory>(std::move(parts));
        // The container binds neither a balance controller nor a product checker, so the items and
        // the check set above stay in place. The subscription part picks up its double here.
        factory->Inject(services);
        return factory;
    }
    // Each live row's kind and item count.
    std::vector<std::pair<bool, std::size_t>> Rows() const
    {
        std::vector<std::pair<bool, std::size_t>> rows;
        Platform::Node& content = *tab->GetViews().content;
        for (std::size_t i = 0; i < content.ChildCount(); ++i) {
            Platform::Node* row = content.GetChild(i);
            // A destroyed row can still be among the children, so it is skipped to count live
            // rows.
            if (row->IsDestroyed())
                continue;
            auto* container = row->GetComponent<StoreContainer>();
            // A child without a StoreContainer is reported as not single.
            rows.emplace_back(container != nullptr && container->IsSingle(), row->ChildCount());
        }
        return rows;
    }

    // The loop is declared before the scene and the journal before the analytics, because members
    // are built in declaration order and the later ones take the earlier ones by reference.
    Platform::Loop loop;
    Platform::Scene scene{loop};
    Platform::Container services;
    StoreBank bank;
    Orvane::Testing::Journal journal;
    Orvane::Testing::RecordingAnalytics analytics{journal};
    Login::Testing::LoginControllerDouble login;
    Testing::SubscriptionManagerDouble subscriptions;
    std::shared_ptr<Store::StoreItemsConfig> items = std::make_shared<Store::StoreItemsConfig>();
    // A plain pointer to a component that lives on a node of the scene.
    StoreTab* tab = nullptr;
    Orvane::Testing::ErrorLines errors;
};

TEST_F(ItemFactoryTest, IdsAreMatchedByPrefixIgnoringCaseAndAvailabilityAndTheLaterEntryWins)
{
    auto factory = Factory(SingleItem);
    struct Case {
        const char* id;
        bool creatable;
    };
    // Coins_Pack_1 passes the prefix test but fails the lookup, as the config spells it in lower
    // case, whereas Coins_Pack_4 matches its entry exactly. COINS_PACK_2 is found but its sku is
    // unavailable, other_1 is configured but lacks the prefix, and coins_pack_9 has the prefix but
    // no entry. premium_weekly is accepted by the subscription part.
    const Case cases[] = {
        {"coins_pack_1", true}, {"Coins_Pack_1", false}, {"COINS_PACK_2", false},  {"coins_pack_3", true},
        {"other_1", false},     {"coins_pack_9", false}, {"premium_weekly", true}, {"", false},
        {"Coins_Pack_4", true}};
    for (const Case& c : cases)
        EXPECT_EQ(factory->CanCreateStoreItem(c.id), c.creatable) << c.id;

    factory->CreateStoreItem("coins_pack_3", *tab, "shop_screen");
    ASSERT_EQ(Rows().size(), 1u);
    // The first child of the content is the row, and the row's first child is the item view.
    auto* item = tab->GetViews().content->GetChild(0)->GetChild(0)->GetComponent<StoreItem>();
    ASSERT_NE(item, nullptr);
    // The first coins_pack_3 entry carries coins.old, so this sku shows that the second entry
    // replaced it.
    EXPECT_EQ(item->Data().sku, "coins.500");
}

TEST_F(ItemFactoryTest, ConsecutiveItemsOfOneKindShareARowAndAChangeOfKindStartsOne)
{
    auto factory = Factory(SingleItem);
    // The two coin packs share a single row, and premium_weekly, built from the Multi template,
    // opens a second one. plain opens a third row, unknown creates nothing and so does not break
    // it, and the last coin pack joins plain there, giving counts of 2, 1 and 2.
    for (const char* id : {"coins_pack_1", "coins_pack_3", "premium_weekly", "plain", "unknown", "coins_pack_1"})
        factory->CreateStoreItem(id, *tab, "shop_screen");
    // A view without a store item counts as single.
    EXPECT_EQ(Rows(), (std::vector<std::pair<bool, std::size_t>>{{true, 2}, {false, 1}, {true, 2}}));
}

TEST_F(ItemFactoryTest, AnOwnedSubscriptionsOfferIsNotCreated)
{
    auto factory = Factory(SingleItem);
    EXPECT_TRUE(factory->CanCreateStoreItem("premium_weekly"));
    // The same factory gives a new answer after this, since ownership is asked for on each call.
    // The type has to equal the one given to the subscription part in Factory.
    subscriptions.Change("premium");
    EXPECT_FALSE(factory->CanCreateStoreItem("premium_weekly"));
    factory->CreateStoreItem("premium_weekly", *tab, "shop_screen");
    EXPECT_TRUE(Rows().empty());
}

} // namespace
} // namespace Orvane::Commerce
