#pragma once

#include "platform/scene/Node.h"
#include "platform/sdk/LocalAdMediation.h"
#include "src/commerce/freecoins/FreeCoinsView.h"
#include "src/commerce/shop/StoreTab.h"
#include "src/engagement/AppLovinAdProvider.h"
#include "src/engagement/AppLovinManager.h"
#include "src/engagement/AppsFlyerManager.h"
#include "tests/e2e/AppStart_testsupport.h"

namespace Orvane::E2e {

// The ad SDKs' process-wide state forgotten before and after, as separate processes would.
class AdSdkProcessState {
public:
    AdSdkProcessState() { Reset(); }
    ~AdSdkProcessState() { Reset(); }
    AdSdkProcessState(const AdSdkProcessState&) = delete;
    AdSdkProcessState& operator=(const AdSdkProcessState&) = delete;

private:
    static void Reset()
    {
        Analytics::AppLovinManager::ResetProcessStateForTests();
        Analytics::AppsFlyerManager::ResetProcessStateForTests();
    }
};

// The free-coins card of a store tab, if it has one.
inline Commerce::FreeCoinsView* FreeCoinsIn(const Commerce::StoreTab& tab)
{
    for (Commerce::FreeCoinsView* view : tab.GetViews().content->GetComponentsInChildren<Commerce::FreeCoinsView>())
        if (!view->GetNode().IsDestroyed())
            return view;
    return nullptr;
}

// Lets the stand-in ad network load its video and waits until the tab's card settles in `state`.
inline bool WaitForFreeCoins(AppStart& run, const Commerce::StoreTab& tab, Commerce::FreeCoinsView::State state)
{
    auto& provider = run.Get<Analytics::AppLovinAdProvider>();
    if (!run.WaitUntil([&] { return provider.IsInitialized(); }))
        return false;
    run.loop.Advance(Platform::Sdk::LocalAdMediation::LoadMs);
    return run.WaitUntil([&] {
        const Commerce::FreeCoinsView* view = FreeCoinsIn(tab);
        return view != nullptr && view->CurrentState() == state;
    });
}

} // namespace Orvane::E2e
