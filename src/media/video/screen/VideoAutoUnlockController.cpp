/*
 * Buys access to an episode with coins in the background. Progress reports and direct requests
 * both end in AutoUnlockEpisodeAsync, which stores a completion source under the episode's id
 * before it runs Attempt. Entries are not removed, so a later request waits for the first outcome
 * instead of starting another purchase. Attempt fetches the access record, compares price and
 * balance, buys, and then reports the purchase. Construct must come before any progress, because
 * the handlers use the services without a null check.
 */
#include "src/media/video/screen/VideoAutoUnlockController.h"

#include <exception>
#include <utility>

#include "platform/di/Container.h"
#include "src/commerce/CurrencyType.h"
#include "src/commerce/ICurrenciesManager.h"
#include "src/backend/records/EpisodeResource.h"
#include "src/backend/records/ToonAccessData.h"
#include "src/commerce/IAutoUnlockService.h"
#include "src/commerce/IToonsAccessManager.h"
#include "src/core/config/FirebaseNames.h"
#include "src/core/config/GameBalanceController.h"
#include "src/core/config/records/ReadPageAutoUnlockConfig.h"
#include "src/media/video/VideoScreenManager.h"
#include "src/media/video/screen/VideoScreen.h"

namespace Orvane::Media {

VideoAutoUnlockController::VideoAutoUnlockController() = default;
VideoAutoUnlockController::~VideoAutoUnlockController() = default;

void VideoAutoUnlockController::Inject(Platform::Container& container)
{
    // The coin amount is the account's balance as the profile holds it.
    Commerce::ICurrenciesManager& currencies = container.Resolve<Commerce::ICurrenciesManager>();
    // The balance goes in as a callback, so Attempt compares the price with the amount held at
    // that moment. The lambda keeps a reference, so the currencies manager must outlive this
    // controller.
    Construct({container.Resolve<Config::GameBalanceController>(), container.Resolve<VideoScreenManager>(),
               container.Resolve<Commerce::IToonsAccessManager>(),
               [&currencies] { return currencies.GetAmount(Commerce::CurrencyType::Coins); },
               container.Resolve<Commerce::IAutoUnlockService>()});
}

void VideoAutoUnlockController::Construct(const Dependencies& dependencies)
{
    _gameBalanceController = &dependencies.gameBalance;
    _videoScreenManager = &dependencies.videoScreenManager;
    _toonsAccessManager = &dependencies.toonsAccessManager;
    _balance = dependencies.balance;
    _autoUnlockService = &dependencies.autoUnlockService;
    // A missing config is replaced by a default record, so OnProgressChanged can read the
    // threshold without a null check.
    _config = _gameBalanceController->GetConfig<ReadPageAutoUnlockConfig>(ConfigKey);
    if (!_config)
        _config = std::make_shared<ReadPageAutoUnlockConfig>();
}

void VideoAutoUnlockController::Awake()
{
    // The screen has to be set before Awake; without it nothing is subscribed and progress arrives
    // only through direct calls.
    if (_videoScreen)
        _progress = _videoScreen->OnProgressChanged().Subscribe([this](float p) { OnProgressChanged(p); });
}

void VideoAutoUnlockController::OnDestroy()
{
    // A running Attempt holds its own copy of this token and checks it after each await, before it
    // touches a member again.
    _destroyed.Cancel();
    _progress.Reset();
}

bool VideoAutoUnlockController::IsAutoUnlockEnabled() const
{
    return _autoUnlockService->IsAutoUnlockEnabled(_videoScreenManager->CurrentToonId());
}

void VideoAutoUnlockController::OnProgressChanged(float progress)
{
    if (!IsAutoUnlockEnabled())
        return;
    // Strictly above: with a threshold of 0.8, a progress of 0.8 does nothing and 0.81 goes on.
    // The negated form also turns NaN away, since comparing it gives false.
    if (!(progress > _config->nextEpisodeUnlockThreshold))
        return;
    std::shared_ptr<Protocol::EpisodeResource> next;
    // Nothing here remembers that the threshold was passed: later reports come this far again and
    // are absorbed by the per-episode map.
    if (!_videoScreenManager->TryGetNextEpisode(next) || !next)
        return;
    // Nobody waits for the early attempt; its failure goes unobserved.
    AutoUnlockEpisodeAsync(std::move(next), _destroyed.Token()).Forget();
}

std::optional<Platform::Task<bool>> VideoAutoUnlockController::Outcome(int episodeId) const
{
    // An entry exists from the start of an attempt, so the task returned may still be pending.
    const auto entry = _unlockCompletionSourcesByEpisodeId.find(episodeId);
    if (entry == _unlockCompletionSourcesByEpisodeId.end())
        return std::nullopt;
    return entry->second.GetTask();
}

Platform::Task<> VideoAutoUnlockController::AutoUnlockEpisodeAsync(std::shared_ptr<Protocol::EpisodeResource> episode,
                                                                   Platform::CancellationToken token)
{
    // Turned away before the map is touched: an episode asked for while the switch is off gets no
    // entry and can still be attempted later.
    if (!episode || !IsAutoUnlockEnabled())
        co_return;
    const auto entry = _unlockCompletionSourcesByEpisodeId.find(episode->id);
    if (entry != _unlockCompletionSourcesByEpisodeId.end()) {
        // The result is awaited but not returned; a caller that needs it reads Outcome afterwards.
        Platform::Task<bool> earlier = entry->second.GetTask();
        co_await earlier;
        co_return;
    }
    Platform::TaskCompletionSource<bool> source;
    // Stored before the first suspension, so that a request arriving during the fetch finds the
    // entry. The map holds a copy, and completing the local source completes that one too.
    _unlockCompletionSourcesByEpisodeId.emplace(episode->id, source);
    try {
        Platform::Task<bool> attempt = Attempt(episode, token);
        const bool outcome = co_await attempt;
        source.TrySetResult(outcome);
    } catch (...) {
        // Later requests see a locked episode instead of waiting for ever; the first caller
        // gets the failure.
        source.TrySetResult(false);
        throw;
    }
}

Platform::Task<bool> VideoAutoUnlockController::Attempt(std::shared_ptr<Protocol::EpisodeResource> episode,
                                                        Platform::CancellationToken token)
{
    const Platform::CancellationToken destroyed = _destroyed.Token();
    // An episode record without its title falls back to the title on screen.
    const int toonId = episode->toon ? episode->toon->id : _videoScreenManager->CurrentToonId();
    // The true forces a request, so that the decision to spend coins rests on a fresh record.
    Platform::Task<std::shared_ptr<Protocol::ToonAccessData>> fetching =
        _toonsAccessManager->GetToonAccess(toonId, true, token);
    const std::shared_ptr<Protocol::ToonAccessData> access = co_await fetching;
    if (!access || token.IsCancellationRequested() || destroyed.IsCancellationRequested())
        co_return false;
    const Protocol::EpisodeAccessData* entry = _toonsAccessManager->GetEpisodeAccessData(*access, episode->id);
    if (entry && entry->hasAccess)
        co_return true;
    // Without a price nothing is bought. A balance equal to the price is enough: 3 coins buy at a
    // price of 3, 2 coins do not.
    if (!access->episodePrice || _balance() < *access->episodePrice)
        co_return false;
    // The entry as it was before buying, for the event.
    std::optional<Protocol::EpisodeAccessData> before;
    // Copied by value, because the pointer leads into the access record, which may change during
    // the purchase.
    if (entry)
        before = *entry;
    // From here on the caller's token is no longer looked at: once the purchase is sent, only
    // destruction cuts the rest short.
    Platform::Task<bool> unlocking =
        _toonsAccessManager->UnlockEpisodeSilently(toonId, episode->id, Commerce::AccessType::Coins);
    const bool unlocked = co_await unlocking;
    if (!unlocked || destroyed.IsCancellationRequested())
        co_return false;
    Platform::Task<std::shared_ptr<Protocol::VideoResource>> describing =
        _videoScreenManager->GetOrLoadVideoResourceForEpisode(episode);
    const std::shared_ptr<Protocol::VideoResource> video = co_await describing;
    // The purchase has gone through, so the outcome is true although the event is skipped.
    if (destroyed.IsCancellationRequested())
        co_return true;
    _autoUnlockService->SendAutoUnlockEpisodeEvent(*episode, before ? &*before : nullptr, video ? video->version : 0);
    co_return true;
}

} // namespace Orvane::Media
