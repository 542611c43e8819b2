/*
 * Downloads audio through the engine and turns the request's outcome into a clip or an exception.
 * LoadWithErrorScreenAsync wraps LoadAsync in a loop: a network failure opens the popup and waits
 * for the retry event, while other errors go straight to the caller. Both are coroutines, so the
 * loader may be destroyed while one is suspended; the lifetime token tells the retry loop of that.
 */
#include "src/media/audio/AudioClipLoader.h"

#include <stdexcept>

#include "platform/media/audio/IAudioEngine.h"
#include "platform/runtime/Awaiters.h"
#include "platform/runtime/OperationCanceledException.h"
#include "platform/runtime/Subscription.h"
#include "platform/runtime/TaskCompletionSource.h"
#include "src/backend/client/NetworkException.h"
#include "src/screens/network/NetworkErrorsScreenManager.h"

namespace Orvane::Media {

AudioClipLoader::AudioClipLoader(ScreenManager& screenManager,
                                 Network::NetworkErrorsScreenManager& networkErrorsScreenManager,
                                 Platform::IAudioEngine& engine, std::string refererHeaderValue)
    : _screenManager(screenManager), _networkErrorsScreenManager(networkErrorsScreenManager), _engine(engine),
      _refererHeaderValue(std::move(refererHeaderValue))
{
}

AudioClipLoader::~AudioClipLoader()
{
    _lifetime.Cancel();
}

Platform::Task<std::shared_ptr<Platform::AudioClip>> AudioClipLoader::LoadAsync(std::string url,
                                                                                Platform::CancellationToken token,
                                                                                Platform::AudioType audioType,
                                                                                ProgressCallback progress)
{
    // Destroying the request aborts its transfer, however this ends.
    const std::unique_ptr<Platform::IAudioClipRequest> request = _engine.GetAudioClip(url, audioType);
    request->SetRequestHeader(std::string(RefererHeaderKey), _refererHeaderValue);
    request->Send();
    if (progress) {
        for (;;) {
            // Asked before the progress is read, so 1 is reported once, and also for a transfer
            // that failed, since the result is looked at later.
            if (request->IsDone()) {
                progress(1.0f);
                break;
            }
            progress(request->DownloadProgress());
            co_await Platform::NextFrame();
            token.ThrowIfCancellationRequested();
        }
    } else {
        Platform::IAudioClipRequest* transfer = request.get();
        const std::function<bool()> done = [transfer] { return transfer->IsDone(); };
        Platform::Task<> waiting = Platform::WaitUntil(done, token);
        co_await waiting;
        // A token cancelled by now ends the load even if the transfer is done.
        token.ThrowIfCancellationRequested();
    }
    switch (request->Result()) {
    case Platform::AudioRequestResult::Success:
        co_return request->Clip();
    case Platform::AudioRequestResult::ConnectionError:
        throw Network::NetworkException(static_cast<int>(request->ResponseCode()),
                                        "Failed to download " + url + ". Error: " + request->Error());
    // LoadWithErrorScreenAsync has no handler for this plain error, so it opens no popup.
    default:
        throw std::runtime_error(request->Error());
    }
}

// Not a coroutine itself: the subscription is in place when the call returns.
Platform::Task<> AudioClipLoader::WaitForRetryAsync()
{
    // The wait lives in the retry event's handler: if the event goes first, the wait ends cancelled.
    struct Wait {
        Platform::TaskCompletionSource<void> source;
        Platform::Subscription retried;
    };
    auto wait = std::make_shared<Wait>();
    Platform::Task<> task = wait->source.GetTask();
    wait->retried = _networkErrorsScreenManager.ReloadFailedRequests().Subscribe([wait] {
        wait->source.TrySetResult();
        // The handler holds the wait and the wait holds the subscription; resetting it breaks that
        // circle and makes the wait serve one retry.
        wait->retried.Reset();
    });
    return task;
}

Platform::Task<std::shared_ptr<Platform::AudioClip>>
AudioClipLoader::LoadWithErrorScreenAsync(std::string url, Platform::CancellationToken token,
                                          Platform::AudioType audioType, ProgressCallback progress)
{
    // A copy in the coroutine's own frame, readable after the loader is gone.
    const Platform::CancellationToken lifetime = _lifetime.Token();
    for (;;) {
        // Carries the status out of the handler, because C++ does not allow co_await inside a
        // catch block.
        int failedStatus = 0;
        try {
            // The address and the callback are copied, not moved, as a later round needs them
            // again.
            Platform::Task<std::shared_ptr<Platform::AudioClip>> loading = LoadAsync(url, token, audioType, progress);
            co_return co_await loading;
        } catch (const Platform::OperationCanceledException&) {
            co_return nullptr;
        } catch (const Network::NetworkException& exception) {
            failedStatus = exception.statusCode;
        }
        // Checked before the members below are used, which no longer exist once the loader is
        // destroyed.
        if (lifetime.IsCancellationRequested())
            co_return nullptr;
        // Waiting before the popup opens, so no retry can slip past; an open popup serves.
        Platform::Task<> retried = WaitForRetryAsync();
        _networkErrorsScreenManager.ShowRequestErrorPopup(failedStatus);
        try {
            co_await retried;
        } catch (const Platform::OperationCanceledException&) {
            co_return nullptr;
        }
        // A cancellation while the popup was open ends the load only now, without a new download.
        if (token.IsCancellationRequested() || lifetime.IsCancellationRequested())
            co_return nullptr;
    }
}

} // namespace Orvane::Media
