/*
 * Checks a plan's way from loading to ready against a scripted bank. The wait ends only when a
 * test completes the readiness source, and products come from a map that the test fills. Each test
 * calls Init itself, completes readiness and runs one loop frame so the waiting coroutine can go
 * on, then reads the nodes, texts or log lines.
 */
#include "src/commerce/premium/PremiumSubscriptionPlanView.h"

#include "platform/di/Container.h"
#include "platform/runtime/Loop.h"
#include "platform/runtime/TaskCompletionSource.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Text.h"
#include "src/core/logging/ErrorLines_testsupport.h"
#include "src/ui/helpers/TemplateNodes.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace Orvane::Commerce {
namespace {

// A plan over a scripted bank that knows the products the test gives it.
class PlanViewTest : public ::testing::Test {
protected:
    PlanViewTest()
    {
        // All plans of a test wait on the same source, so one TrySetResult releases them together.
        bank.waitForStatusReady = [this](Platform::CancellationToken) { return readiness.GetTask(); };
        // The pointer leads into the map, whose elements stay in place when others are added. An
        // unknown SKU gives null, which the view reports as an error.
        bank.getBillingProduct = [this](const std::string& sku) -> const Platform::Sdk::BillingProduct* {
            const auto it = products.find(sku);
            return it == products.end() ? nullptr : &it->second;
        };
        services.Bind<StoreBank>().FromInstance(bank);
        services.Build();
    }
    PremiumSubscriptionPlanView& Plan(bool isYearly)
    {
        Platform::Node& root = scene.CreateNode("Plan");
        // The yearly text and the badge container stay null, so ShowProduct has to skip both.
        PremiumSubscriptionPlanView::Elements elements;
        elements.loadingState = &root.CreateChild("Loading");
        elements.readyState = &root.CreateChild("Ready");
        elements.pricePerWeekText = &UI::MiddleText(root.CreateChild("PerWeek"), 40, Platform::Color::White());
        auto& plan = root.AddComponent<PremiumSubscriptionPlanView>();
        plan.SetIsYearly(isYearly);
        plan.SetElements(elements);
        plan.Inject(services);
        return plan;
    }
    void Product(const std::string& sku, double price, const std::string& localized)
    {
        // The yearly plan computes with the number and the symbol, while the weekly plan shows the
        // localized text, so both forms are filled.
        Platform::Sdk::BillingProduct product;
        product.id = sku;
        product.price = price;
        product.currencySymbol = "$";
        product.localizedPrice = localized;
        products[sku] = product;
    }

    Platform::Loop loop;
    Platform::Scene scene{loop};
    Platform::Container services;
    StoreBank bank;
    Platform::TaskCompletionSource<bool> readiness;
    std::map<std::string, Platform::Sdk::BillingProduct> products;
    Orvane::Testing::ErrorLines errors;
};

TEST_F(PlanViewTest, TheYearlyPlanShowsItsWeeklyShareAndTheWeeklyPlanTheStoresPrice)
{
    Product("premium.yearly", 29.99, "$29.99");
    Product("premium.weekly", 4.99, "$4.99");
    PremiumSubscriptionPlanView& yearly = Plan(true);
    PremiumSubscriptionPlanView& weekly = Plan(false);
    yearly.Init("premium.yearly", "");
    weekly.Init("premium.weekly", "");
    // Nothing has completed the wait yet, so Init alone must have put the plan into loading.
    EXPECT_TRUE(yearly.GetElements().loadingState->ActiveSelf());
    EXPECT_FALSE(yearly.GetElements().readyState->ActiveSelf());
    readiness.TrySetResult(true);
    loop.RunFrames(1);
    EXPECT_FALSE(yearly.GetElements().loadingState->ActiveSelf());
    EXPECT_TRUE(yearly.GetElements().readyState->ActiveSelf());
    // 29.99 spread over 52 weeks is about 0.577, shown as 0.58 with the symbol after the number.
    EXPECT_EQ(yearly.GetElements().pricePerWeekText->GetText(), "0.58$");
    EXPECT_EQ(weekly.GetElements().pricePerWeekText->GetText(), "$4.99");
}

TEST_F(PlanViewTest, APlanTheStoreLacksKeepsLoadingWithALogLine)
{
    PremiumSubscriptionPlanView& plan = Plan(true);
    // No product was added under this SKU, so the lookup fails although the bank itself becomes
    // ready.
    plan.Init("premium.gone", "");
    readiness.TrySetResult(true);
    loop.RunFrames(1);
    EXPECT_FALSE(plan.IsReady());
    EXPECT_TRUE(plan.GetElements().loadingState->ActiveSelf());
    // Comparing the whole list also proves that the error is logged once, not repeated.
    EXPECT_EQ(errors.On("PremiumSubscriptionPlanView"),
              std::vector<std::string>{"Can't find premium subscription SKU: premium.gone"});
}

} // namespace
} // namespace Orvane::Commerce
