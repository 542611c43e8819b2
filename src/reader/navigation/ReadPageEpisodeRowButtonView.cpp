/*
 * Runs one tap on a row button from lookup to outcome, with the parts that differ left to
 * subclasses: which episode is the target, and which token bounds the lookup. OnTap in the base
 * class drives those hooks and ends in an opened episode, an unlock popup or a no-connection
 * popup. Two tokens are involved: the destroy token says whether the object may be touched, the
 * lookup token whether the answer is still wanted. The next row also has its breath animation,
 * whose wanted state outlives a disable.
 */
#include "src/reader/navigation/ReadPageEpisodeRowButtonView.h"

#include <exception>
#include <string>

#include "platform/di/Container.h"
#include "platform/runtime/OperationCanceledException.h"
#include "platform/ui/Button.h"
#include "src/commerce/IToonsAccessManager.h"
#include "src/core/logging/Vessik.h"
#include "src/reader/IReadPageAutoUnlockController.h"
#include "src/reader/IReadPageScreenManager.h"
#include "src/reader/ReadPagePopupHelper.h"
#include "src/reader/ToonResourceWrapper.h"
#include "src/reader/navigation/BreathAnimation.h"
#include "src/reader/navigation/ReaderNavigationServices.h"
#include "src/screens/UniversalPopupHelper.h"

namespace Orvane::Reader {

void ReadPageEpisodeRowButtonView::Inject(Platform::Container& container)
{
    _readPageScreenManager = ReaderNavigationServices::ResolveReadPageScreenManager(container);
    _toonsAccessManager = container.TryResolve<Commerce::IToonsAccessManager>();
    _toonResourceWrapper = container.TryResolve<ToonResourceWrapper>();
    _popupHelper = container.TryResolve<UniversalPopupHelper>();
    _autoUnlockController = container.TryResolve<IReadPageAutoUnlockController>();
    _readPagePopupHelper = container.TryResolve<ReadPagePopupHelper>();
}

void ReadPageEpisodeRowButtonView::Awake()
{
    if (_button)
        _clicked = _button->onClick.Subscribe([this] { OnTap().Forget(); });
}

void ReadPageEpisodeRowButtonView::OnEnable()
{
    // Reads the state before subscribing, since changes made while the row was disabled were not
    // heard.
    RefreshInteractable();
    if (_autoUnlockController)
        _requestInProgressChanged = _autoUnlockController->OnRequestInProgressStatusChanged().Subscribe(
            [this](bool) { RefreshInteractable(); });
}

void ReadPageEpisodeRowButtonView::OnDisable()
{
    _requestInProgressChanged.Reset();
}

void ReadPageEpisodeRowButtonView::OnDestroy()
{
    _destroyCancellationTokenSource.Cancel();
}

// Without an auto-unlock controller the button is interactable. The state is read from the
// controller, so the event's own bool is not needed.
void ReadPageEpisodeRowButtonView::RefreshInteractable()
{
    if (_button)
        _button->SetInteractable(!_autoUnlockController || !_autoUnlockController->IsRequestInProgress());
}

// The in-progress flag admits one tap at a time, and every way out releases it except those taken
// after destruction, where members must be left alone.
Platform::Task<> ReadPageEpisodeRowButtonView::OnTap()
{
    if (_isButtonInProgress)
        co_return;
    _isButtonInProgress = true;
    // Runs before the checks below, so the next row stops pulsing even if the tap turns out to
    // have no target.
    OnTapStarted();
    const Platform::CancellationToken destroyed = _destroyCancellationTokenSource.Token();
    // Read once and held, so the lookup, the access check and the opening concern the same episode
    // even if the wrapper moves on meanwhile.
    const std::shared_ptr<Protocol::EpisodeResource> target = Target();
    if (!target || !_toonsAccessManager || !_toonResourceWrapper || !_toonResourceWrapper->GetToonResource()) {
        _isButtonInProgress = false;
        co_return;
    }
    const std::shared_ptr<Protocol::ToonResource> toon = _toonResourceWrapper->GetToonResource();
    const Platform::CancellationToken token = StartLookup();
    try {
        Platform::Task<std::shared_ptr<Protocol::ToonAccessData>> fetching =
            _toonsAccessManager->GetToonAccess(toon->id, true, token);
        const std::shared_ptr<Protocol::ToonAccessData> access = co_await fetching;
        // Checked before the lookup token, because the code that follows uses members.
        if (destroyed.IsCancellationRequested())
            co_return;
        // A lookup cancelled by disabling the next row may still return. Its answer is dropped
        // without a popup, but the flag below is released so the row works when it is shown again.
        if (!token.IsCancellationRequested()) {
            if (!access) {
                if (_popupHelper)
                    _popupHelper->ShowNoConnectionPopup();
            } else if (_toonsAccessManager->HasEpisodeAccess(access.get(), target->id)) {
                if (_readPageScreenManager)
                    _readPageScreenManager->OpenOrUpdateAsync(toon->id, target->id, true);
            } else if (_readPagePopupHelper) {
                _readPagePopupHelper->ShowUnlockPopup(toon, target, access, true);
            }
        }
    } catch (const Platform::OperationCanceledException&) {
        if (destroyed.IsCancellationRequested())
            co_return;
    } catch (const std::exception& exception) {
        if (destroyed.IsCancellationRequested())
            co_return;
        Vessik::LogError(std::string("Unable to open the episode, exception = ") + exception.what(), Channel());
    }
    _isButtonInProgress = false;
}

void ReadPageNextEpisodeButtonView::OnEnable()
{
    ReadPageEpisodeRowButtonView::OnEnable();
    if (_isBreathOn && _breathAnimation)
        _breathAnimation->Launch();
}

// Cancels the lookup and the animation but leaves _isBreathOn alone, which lets OnEnable resume
// the pulsing.
void ReadPageNextEpisodeButtonView::OnDisable()
{
    if (_updateToonAccessCancellationTokenSource)
        _updateToonAccessCancellationTokenSource->Cancel();
    if (_breathAnimation)
        _breathAnimation->Kill();
    ReadPageEpisodeRowButtonView::OnDisable();
}

void ReadPageNextEpisodeButtonView::OnDestroy()
{
    if (_updateToonAccessCancellationTokenSource)
        _updateToonAccessCancellationTokenSource->Cancel();
    ReadPageEpisodeRowButtonView::OnDestroy();
}

// Records the wish even when no animation is set; OnEnable acts on it later.
void ReadPageNextEpisodeButtonView::LaunchBreathAnimation()
{
    _isBreathOn = true;
    if (_breathAnimation)
        _breathAnimation->Launch();
}

// Clears the flag as well, so unlike a disable this keeps the pulsing off at the next OnEnable.
void ReadPageNextEpisodeButtonView::StopBreathAnimation()
{
    _isBreathOn = false;
    if (_breathAnimation)
        _breathAnimation->Kill();
}

std::shared_ptr<Protocol::EpisodeResource> ReadPageNextEpisodeButtonView::Target() const
{
    return _toonResourceWrapper ? _toonResourceWrapper->GetNextDownloadableEpisode() : nullptr;
}

// A cancelled source can't be used again, for instance after a disable, so each lookup gets a new
// one.
Platform::CancellationToken ReadPageNextEpisodeButtonView::StartLookup()
{
    if (_updateToonAccessCancellationTokenSource)
        _updateToonAccessCancellationTokenSource->CancelAndDispose();
    _updateToonAccessCancellationTokenSource = std::make_unique<Platform::CancellationTokenSource>();
    return _updateToonAccessCancellationTokenSource->Token();
}

std::shared_ptr<Protocol::EpisodeResource> ReadPagePreviousEpisodeButtonView::Target() const
{
    return _toonResourceWrapper ? _toonResourceWrapper->GetPreviousDownloadableEpisode() : nullptr;
}

} // namespace Orvane::Reader
