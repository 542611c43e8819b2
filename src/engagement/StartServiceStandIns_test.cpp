#include "src/engagement/AppLovinAdProvider.h"
#include "src/engagement/AppLovinManager.h"
#include "src/engagement/MobileNotificationsManager.h"

#include "platform/runtime/Loop.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

namespace Orvane::Analytics {
namespace {

// One of the consent chain's services, completed by the test.
class ConsentStep : public AsyncInitializationServiceBase { };

struct Chain {
    ConsentStep gdpr;
    ConsentStep att;
    ConsentStep cmp;
    AppLovinManager appLovin{att, gdpr, cmp};
    AppLovinAdProvider adProvider{appLovin};
    MobileNotificationsManager notifications{cmp, appLovin};
    Platform::Task<> appLovinStart = appLovin.StartInitializationAsync({});
    Platform::Task<> adProviderStart = adProvider.StartInitializationAsync({});
    Platform::Task<> notificationsStart = notifications.StartInitializationAsync({});

    bool AnyCompleted() const
    {
        return appLovinStart.IsCompleted() || adProviderStart.IsCompleted() || notificationsStart.IsCompleted();
    }
};

TEST(StartServiceStandIns, AllAreReadyOnlyOnceTheWholeConsentChainIs)
{
    Platform::Loop loop(Platform::ClockMode::Manual);
    Chain chain;
    // Every step but the last one of the chain leaves them waiting, in any order.
    chain.att.TrySetInitializationResult(true);
    chain.gdpr.TrySetInitializationResult(true);
    loop.RunFrames(2);
    EXPECT_FALSE(chain.AnyCompleted());

    chain.cmp.TrySetInitializationResult(true);
    loop.RunFrames(3);
    for (const AsyncInitializationServiceBase* service :
         {static_cast<const AsyncInitializationServiceBase*>(&chain.appLovin),
          static_cast<const AsyncInitializationServiceBase*>(&chain.adProvider),
          static_cast<const AsyncInitializationServiceBase*>(&chain.notifications)}) {
        ASSERT_TRUE(service->InitializationTask().IsCompletedSuccessfully());
        EXPECT_TRUE(service->InitializationTask().GetResult());
    }
    EXPECT_TRUE(chain.appLovinStart.IsCompletedSuccessfully());
    EXPECT_TRUE(chain.adProviderStart.IsCompletedSuccessfully());
    EXPECT_TRUE(chain.notificationsStart.IsCompletedSuccessfully());
}

TEST(StartServiceStandIns, AFailedConsentStepFailsEveryDependantWithItsException)
{
    Platform::Loop loop(Platform::ClockMode::Manual);
    Chain chain;
    chain.att.TrySetInitializationResult(true);
    chain.gdpr.TrySetInitializationResult(true);
    chain.cmp.TrySetInitializationException(std::make_exception_ptr(std::runtime_error("consent form failed")));
    loop.RunFrames(3);
    for (const Platform::Task<>* start : {&chain.appLovinStart, &chain.adProviderStart, &chain.notificationsStart}) {
        ASSERT_TRUE(start->IsFaulted());
        try {
            std::rethrow_exception(start->Exception());
        } catch (const std::runtime_error& error) {
            EXPECT_STREQ(error.what(), "consent form failed");
        }
    }
    EXPECT_TRUE(chain.appLovin.InitializationTask().IsFaulted());
    EXPECT_TRUE(chain.adProvider.InitializationTask().IsFaulted());
    EXPECT_TRUE(chain.notifications.InitializationTask().IsFaulted());
}

} // namespace
} // namespace Orvane::Analytics
