/*
 * Hands out reusable loaders and rations the picture bytes taken in one frame. The pool keeps each
 * loader it creates in _all until it is destroyed, while _free holds plain pointers to idle ones.
 * UploadTurn lets a picture through at once or queues it; GrantTurns, run in the loop's Update
 * phase, then completes queued turns from the front, and both count bytes through TakeTurn.
 */
#include "src/ui/ContentLoaderPool.h"

#include "src/ui/ContentLoader.h"

#include "platform/runtime/Loop.h"

namespace Orvane::UI {

ContentLoaderPool::ContentLoaderPool(Platform::HttpClient* httpClient, std::filesystem::path temporaryCachePath)
    : _httpClient(httpClient), _temporaryCachePath(std::move(temporaryCachePath))
{
    _free.reserve(InitialCapacity);
}

ContentLoaderPool::~ContentLoaderPool()
{
    _lifetime.Cancel();
    // The handler's lambda holds this, so it has to go before the queue it works on.
    _uploadHandler.Reset();
    for (const std::shared_ptr<UploadWaiter>& waiter : _uploadQueue)
        waiter->turn.TrySetCanceled();
    for (const std::unique_ptr<ContentLoader>& loader : _all)
        loader->_cancellationTokenSource.Cancel();
}

ContentLoader* ContentLoaderPool::GetFromPool()
{
    ContentLoader* loader;
    if (_free.empty()) {
        _all.push_back(std::unique_ptr<ContentLoader>(new ContentLoader(*this)));
        loader = _all.back().get();
    } else {
        // The loader returned last is handed out first.
        loader = _free.back();
        _free.pop_back();
    }
    loader->_inPool = false;
    ++loader->_stamp;
    // A cancelled source stays cancelled, so a reused loader needs a new one.
    loader->_cancellationTokenSource = Platform::CancellationTokenSource();
    return loader;
}

void ContentLoaderPool::Return(ContentLoader* loader)
{
    // Beyond the idle limit a loader is no longer handed out; it stays allocated until the pool
    // goes, since a load of its last owner may still be in flight.
    if (_free.size() < MaxIdleLoaders)
        _free.push_back(loader);
}

bool ContentLoaderPool::TakeTurn(std::size_t bytes)
{
    Platform::Loop* loop = Platform::Loop::Current();
    const std::int64_t frame = loop ? loop->FrameCount() : -1;
    if (frame != _uploadFrame) {
        _uploadFrame = frame;
        _frameUploadBytes = 0;
    }
    // With 4194304 bytes allowed, 3686400 and then 40000 fit, but a second 3686400 has to wait.
    // The check for zero lets a picture above the whole allowance through as the frame's first;
    // otherwise it would wait forever.
    if (_frameUploadBytes > 0 && _frameUploadBytes + bytes > _uploadBytesPerFrame)
        return false;
    _frameUploadBytes += bytes;
    return true;
}

Platform::Task<> ContentLoaderPool::UploadTurn(std::size_t bytes, Platform::CancellationToken token)
{
    if (token.IsCancellationRequested())
        return Platform::Task<>::FromCanceled();
    Platform::Loop* loop = Platform::Loop::Current();
    // A newcomer must not overtake the queue. Without a loop nothing could grant a turn later, so
    // it is granted now.
    if (!loop || (_uploadQueue.empty() && TakeTurn(bytes)))
        return Platform::Task<>::CompletedTask();
    auto waiter = std::make_shared<UploadWaiter>();
    waiter->bytes = bytes;
    // The waiter owns this registration; a strong pointer in the callback would make a cycle.
    std::weak_ptr<UploadWaiter> weak = waiter;
    waiter->cancellation = token.Register([weak] {
        if (auto alive = weak.lock())
            alive->turn.TrySetCanceled();
    });
    _uploadQueue.push_back(waiter);
    if (!_uploadHandler.IsActive())
        _uploadHandler = loop->AddPhaseHandler(Platform::FramePhase::Update, [this] { GrantTurns(); });
    return waiter->turn.GetTask();
}

void ContentLoaderPool::GrantTurns()
{
    std::size_t granted = 0;
    while (granted < _uploadQueue.size()) {
        const std::shared_ptr<UploadWaiter>& waiter = _uploadQueue[granted];
        // A cancelled entry leaves the queue without using up any allowance.
        if (waiter->turn.GetTask().IsCompleted()) { // cancelled meanwhile
            ++granted;
            continue;
        }
        if (!TakeTurn(waiter->bytes))
            break;
        ++granted;
    }
    // Taken out before any continuation runs, since one may ask for a turn again.
    std::vector<std::shared_ptr<UploadWaiter>> ready(_uploadQueue.begin(),
                                                     _uploadQueue.begin() + static_cast<std::ptrdiff_t>(granted));
    _uploadQueue.erase(_uploadQueue.begin(), _uploadQueue.begin() + static_cast<std::ptrdiff_t>(granted));
    for (const std::shared_ptr<UploadWaiter>& waiter : ready)
        waiter->turn.TrySetResult();
}

} // namespace Orvane::UI
