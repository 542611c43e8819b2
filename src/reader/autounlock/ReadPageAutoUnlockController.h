#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>

#include "platform/di/IDisposable.h"
#include "platform/runtime/Cancellation.h"
#include "platform/runtime/Event.h"
#include "platform/runtime/IClock.h"
#include "platform/runtime/Subscription.h"
#include "platform/runtime/Task.h"
#include "platform/scene/Vector2.h"
#include "src/backend/records/ToonResource.h"
#include "src/core/config/records/ReadPageAutoUnlockConfig.h"
#include "src/reader/IReadPageAutoUnlockController.h"

namespace Orvane::Commerce {
class IAutoUnlockService;
class IToonsAccessManager;
} // namespace Orvane::Commerce
namespace Orvane::UI {
class CustomScrollRect;
}

namespace Orvane::Reader {

class IReadPageRequestController;
class ReadPagePopupHelper;
class ReadingProgressEventDispatcher;
class ToonResourceWrapper;

// What auto-unlocking needs of the reader's list: its scroll view, whether an animated jump
// moves it, and the refresh after an append that keeps the rows on screen in place.
class IReadPageAutoUnlockList {
public:
    virtual ~IReadPageAutoUnlockList() = default;
    // Null when the list's scroll view cannot report drags.
    virtual UI::CustomScrollRect* ScrollRect() const = 0;
    virtual bool ScrollInProgress() const = 0;
    virtual Platform::Event<bool>& OnScrollInProgressFlagChanged() = 0;
    virtual void ScheduleScrollerUpdateForAutoUnlock() = 0;
};

// Appends neighbouring episodes to the open reader and, for titles with auto-unlock on, makes
// the neighbour available while the user drags (or wheels) towards it: already open, free, or bought with
// coins without a popup. When that cannot be done, a second, stronger drag (to the very end of
// the episode, or past the top of the list) opens the unlock popup once.
class ReadPageAutoUnlockController final : public IReadPageAutoUnlockController, public Platform::IDisposable {
public:
    static constexpr std::string_view LogChannel = "ReadPageAutoUnlockController";
    // A failed attempt is tried again at the next drag gesture, or in the same one after this.
    static constexpr double RetryIntervalSeconds = 1.0;

    enum class UnlockRequestStatus { None = 0, SilentRequestUnsuccessful = 1, UnlockPopupShown = 2 };
    enum class UnlockRequestResult { Success = 0, Fail = 1, Retry = 2 };
    enum class EpisodeLoadRoutine { None = 0, Prev = 1, Next = 2 };

    // Services read through a function so the reader needs no start-up service in tests.
    struct Sources {
        std::function<std::shared_ptr<ReadPageAutoUnlockConfig>()> config;
        std::function<bool()> hasAnyConnection;
        std::function<int()> balance;
    };

    ReadPageAutoUnlockController(std::unique_ptr<IReadPageAutoUnlockList> list,
                                 ReadingProgressEventDispatcher& progressDispatcher,
                                 IReadPageRequestController& requestController,
                                 ToonResourceWrapper& toonResourceWrapper, Commerce::IToonsAccessManager& accessManager,
                                 Commerce::IAutoUnlockService& autoUnlockService, ReadPagePopupHelper& popupHelper,
                                 const Platform::IClock& clock, Sources sources);
    ~ReadPageAutoUnlockController() override;
    ReadPageAutoUnlockController(const ReadPageAutoUnlockController&) = delete;
    ReadPageAutoUnlockController& operator=(const ReadPageAutoUnlockController&) = delete;

    void Init() override;
    Platform::Task<> RequestAndAppendEpisode(int episodeId) override;
    // False when another append was running: nothing was appended.
    Platform::Task<bool> TryRequestAndAppendEpisode(int episodeId);
    void Cancel() override;
    void Dispose() override;

    bool IsRequestInProgress() const override { return _isRequestInProgress; }
    Platform::Event<bool>& OnRequestInProgressStatusChanged() override { return _onRequestInProgressStatusChanged; }

private:
    // When a failed attempt may be repeated.
    struct RetryGate {
        std::optional<int> dragGesture;
        double notBefore = 0.0;
    };

    void OnScrollRectValueChanged(Platform::Vector2 position);
    EpisodeLoadRoutine SelectLoadRoutine(float delta, float verticalPosition) const;
    bool IsNextEpisodeCanBeLoaded() const;
    bool IsPreviousEpisodeCanBeLoaded(float verticalPosition) const;
    bool IsStoredEpisodeCurrent() const;
    bool IsRetryAllowed(EpisodeLoadRoutine routine) const;
    Platform::Task<> RunAttempt(EpisodeLoadRoutine routine, std::shared_ptr<Protocol::EpisodeResource> episode);
    Platform::Task<UnlockRequestStatus> TryUnlockEpisode(std::shared_ptr<Protocol::EpisodeResource> episode,
                                                         UnlockRequestStatus status, Platform::CancellationToken token);
    Platform::Task<UnlockRequestResult> TryUnlockSilently(std::shared_ptr<Protocol::EpisodeResource> episode,
                                                          Platform::CancellationToken token);
    void SetIsRequestInProgress(bool value);
    UnlockRequestStatus& StatusOf(EpisodeLoadRoutine routine);
    RetryGate& GateOf(EpisodeLoadRoutine routine);

    std::unique_ptr<IReadPageAutoUnlockList> _ownedList;
    IReadPageAutoUnlockList& _list;
    ReadingProgressEventDispatcher& _readingProgressEventDispatcher;
    IReadPageRequestController& _requestController;
    ToonResourceWrapper& _toonResourceWrapper;
    Commerce::IToonsAccessManager& _toonsAccessManager;
    Commerce::IAutoUnlockService& _autoUnlockService;
    ReadPagePopupHelper& _popupHelper;
    const Platform::IClock& _clock;
    Sources _sources;

    std::shared_ptr<ReadPageAutoUnlockConfig> _config;
    bool _isRequestInProgress = false;
    UnlockRequestStatus _nextEpisodeRequestStatus = UnlockRequestStatus::None;
    UnlockRequestStatus _prevEpisodeRequestStatus = UnlockRequestStatus::None;
    std::optional<std::pair<std::shared_ptr<Protocol::EpisodeResource>, float>> _readingProgress;
    std::optional<float> _lastPosition;
    bool _isLoadAdditionalEpisodeInProgress = false;
    int _dragGesture = 0;
    RetryGate _nextRetryGate;
    RetryGate _prevRetryGate;
    std::unique_ptr<Platform::CancellationTokenSource> _cancellationTokenSource;
    Platform::Event<bool> _onRequestInProgressStatusChanged;
    UI::CustomScrollRect* _customScrollRect = nullptr;

    Platform::Subscription _progressChanged;
    Platform::Subscription _scrollChanged;
    Platform::Subscription _dragBegan;
    Platform::Subscription _scrollInProgressChanged;
    Platform::CancellationTokenSource _lifetime;
};

} // namespace Orvane::Reader
