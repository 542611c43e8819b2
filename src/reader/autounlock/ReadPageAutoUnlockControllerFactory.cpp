/*
 * Builds the reader's auto-unlock controller from what one screen's scope can resolve. Make looks
 * up the required services first and returns null after a log line if one of them is absent. The
 * config, connection and user sources are optional: they go in as callbacks with a fallback, so
 * their values are read when the controller asks and not when it is built. The screen and its
 * scroll controller reach it through a small list adapter that the controller owns. Adapter and
 * callbacks keep plain pointers and references to scope objects, so those objects must outlive the
 * controller.
 */
#include "src/reader/autounlock/ReadPageAutoUnlockControllerFactory.h"

#include "platform/di/Container.h"
#include "platform/runtime/Loop.h"
#include "platform/ui/RecyclingScroller.h"
#include "src/backend/identity/UserProfile.h"
#include "src/commerce/IAutoUnlockService.h"
#include "src/commerce/IToonsAccessManager.h"
#include "src/core/config/FirebaseNames.h"
#include "src/core/config/GameBalanceController.h"
#include "src/core/logging/Vessik.h"
#include "src/core/time/InternetConnectionCheckManager.h"
#include "src/reader/IReadPageRequestController.h"
#include "src/reader/ReadPagePopupHelper.h"
#include "src/reader/ReadingProgressEventDispatcher.h"
#include "src/reader/ToonResourceWrapper.h"
#include "src/reader/autounlock/ReadPageAutoUnlockController.h"
#include "src/reader/screen/ReadPageScreen.h"
#include "src/reader/screen/ReadPageScrollController.h"
#include "src/ui/CustomScrollRect.h"

namespace Orvane::Reader {

namespace {

// The reader screen's list; without the scroll controller no animated jump ever runs.
class ScreenList final : public IReadPageAutoUnlockList {
public:
    ScreenList(ReadPageScreen& screen, ReadPageScrollController* scrollController)
        : _screen(screen), _scrollController(scrollController)
    {
    }
    UI::CustomScrollRect* ScrollRect() const override
    {
        // Looked up on each call, and null while the screen has no scroller, so callers have to
        // check the result.
        return _screen.Scroller() ? _screen.Scroller()->GetNode().GetComponent<UI::CustomScrollRect>() : nullptr;
    }
    bool ScrollInProgress() const override { return _scrollController && _scrollController->ScrollInProgress(); }
    Platform::Event<bool>& OnScrollInProgressFlagChanged() override
    {
        // Without a scroll controller subscribers get an event that belongs to this adapter and is
        // not raised here, so they can subscribe without a check of their own.
        return _scrollController ? _scrollController->OnScrollInProgressFlagChanged() : _neverChanged;
    }
    void ScheduleScrollerUpdateForAutoUnlock() override { _screen.ScheduleScrollerUpdateForAutoUnlock(); }

private:
    // Neither the screen nor the scroll controller is owned; the second may be null.
    ReadPageScreen& _screen;
    ReadPageScrollController* _scrollController;
    Platform::Event<bool> _neverChanged;
};

std::unique_ptr<IReadPageAutoUnlockController> Make(Platform::Container& scope)
{
    auto* screen = scope.TryResolve<ReadPageScreen>();
    auto* progress = scope.TryResolve<ReadingProgressEventDispatcher>();
    auto* requestController = scope.TryResolve<IReadPageRequestController>();
    auto* toonResourceWrapper = scope.TryResolve<ToonResourceWrapper>();
    auto* access = scope.TryResolve<Commerce::IToonsAccessManager>();
    auto* autoUnlock = scope.TryResolve<Commerce::IAutoUnlockService>();
    auto* popupHelper = scope.TryResolve<ReadPagePopupHelper>();
    // The current loop serves as the clock, so Make has to run where a loop is current; otherwise
    // it ends in the error branch below.
    const Platform::IClock* clock = Platform::Loop::Current();
    if (!screen || !progress || !requestController || !toonResourceWrapper || !access || !autoUnlock || !popupHelper ||
        !clock) {
        Vessik::LogError("Unable to create the auto-unlock controller, a service is missing",
                         ReadPageAutoUnlockController::LogChannel);
        return nullptr;
    }
    // These three may be null without stopping the creation; each lambda below handles its own
    // null pointer.
    auto* balanceController = scope.TryResolve<Config::GameBalanceController>();
    auto* connection = scope.TryResolve<InternetConnectionCheckManager>();
    auto* user = scope.TryResolve<Login::UserProfile>();
    // Fallbacks: no balance controller gives a null config, no connection manager counts as
    // connected, and no user counts as a balance of 0.
    ReadPageAutoUnlockController::Sources sources{
        [balanceController] {
            return balanceController
                       ? balanceController->GetConfig<ReadPageAutoUnlockConfig>(FirebaseNames::ReadPageAutounlockConfig)
                       : nullptr;
        },
        [connection] { return connection == nullptr || connection->HasAnyConnection(); },
        [user] { return user ? user->Balance() : 0; }};
    return std::make_unique<ReadPageAutoUnlockController>(
        std::make_unique<ScreenList>(*screen, scope.TryResolve<ReadPageScrollController>()), *progress,
        *requestController, *toonResourceWrapper, *access, *autoUnlock, *popupHelper, *clock, std::move(sources));
}

} // namespace

ReadPageAutoUnlockControllerFactory MakeReadPageAutoUnlockControllerFactory()
{
    return {&Make};
}

} // namespace Orvane::Reader
