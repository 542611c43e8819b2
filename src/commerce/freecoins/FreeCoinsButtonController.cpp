/*
 * Shows a rewarded-video button while its placement is ready, checking once a second. Start looks
 * up the placement and begins the loop; disabling cancels it and enabling starts a new one.
 * Without an ad manager or an enabled placement no loop runs, and the button stays hidden as Awake
 * left it.
 */
#include "src/commerce/freecoins/FreeCoinsButtonController.h"

#include "platform/di/Container.h"
#include "platform/runtime/Awaiters.h"
#include "platform/runtime/OperationCanceledException.h"
#include "platform/scene/Node.h"
#include "platform/ui/Button.h"
#include "src/engagement/IAdManager.h"

namespace Orvane::Commerce {

namespace {
// The button can lag behind the placement by up to this long.
constexpr double ButtonCheckMs = 1000;
}

void FreeCoinsButtonController::Inject(Platform::Container& container)
{
    _adManager = container.TryResolve<Engagement::IAdManager>();
}

void FreeCoinsButtonController::Awake()
{
    if (_button == nullptr)
        return;
    _button->GetNode().SetActive(false);
    _click = _button->onClick.Subscribe([this] { ShowAd(); });
}

void FreeCoinsButtonController::Start()
{
    _placement = _adManager != nullptr ? _adManager->GetPlacement(_placementId) : nullptr;
    _started = true;
    StartLoop();
}

void FreeCoinsButtonController::OnEnable()
{
    // Before Start the placement is not known yet, and Start begins the loop itself.
    if (_started)
        StartLoop();
}

void FreeCoinsButtonController::OnDisable()
{
    _loop.Cancel();
    _looping = false;
}

void FreeCoinsButtonController::OnDestroy()
{
    _click.Reset();
    _loop.Cancel();
    _destroyed.Cancel();
}

void FreeCoinsButtonController::StartLoop()
{
    // A placement switched off for the day never shows the button.
    if (_placement == nullptr || !_placement->IsEnabled())
        return;
    // A cancelled source stays cancelled, so each loop gets a new one.
    _loop = Platform::CancellationTokenSource();
    _looping = true;
    Loop(_loop.Token()).Forget();
}

Platform::Task<> FreeCoinsButtonController::Loop(Platform::CancellationToken token)
{
    while (!token.IsCancellationRequested()) {
        UpdateButton();
        try {
            co_await Platform::Delay(ButtonCheckMs, token);
        } catch (const Platform::OperationCanceledException&) {
            co_return;
        }
    }
}

void FreeCoinsButtonController::UpdateButton()
{
    if (_button != nullptr)
        _button->GetNode().SetActive(_placement != nullptr && _placement->IsReady());
}

void FreeCoinsButtonController::ShowAd()
{
    if (_adManager == nullptr || _placement == nullptr)
        return;
    // Captured by value, so the callback can tell that the controller is gone before it touches
    // this.
    const Platform::CancellationToken destroyed = _destroyed.Token();
    _adManager->ShowRewardedVideo(*_placement, [this, destroyed](Engagement::AdResult) {
        if (!destroyed.IsCancellationRequested())
            UpdateButton();
    });
}

} // namespace Orvane::Commerce
