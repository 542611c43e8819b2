/*
 * Shows a countdown label when the current episode has timed access and hides it otherwise.
 * Enabling the component subscribes to video changes and refreshes once; each refresh starts an
 * unawaited lookup that writes its result to the label. Disabling ends the subscription, while
 * destruction cancels the token shared by the lookups.
 */
#include "src/media/video/controls/VideoScreenDailyPassBadge.h"

#include <exception>
#include <string>

#include "platform/di/Container.h"
#include "platform/scene/Node.h"
#include "src/commerce/IToonsAccessManager.h"
#include "src/core/logging/Vessik.h"
#include "src/media/video/VideoScreenManager.h"
#include "src/series/ITimeLeftLabel.h"

namespace Orvane::Media {

void VideoScreenDailyPassBadge::Inject(Platform::Container& container)
{
    Construct(container.Resolve<Commerce::IToonsAccessManager>(), container.Resolve<VideoScreenManager>());
}

void VideoScreenDailyPassBadge::Awake()
{
    if (_passLabelRoot)
        _passLabelRoot->SetActive(false);
}

void VideoScreenDailyPassBadge::OnEnable()
{
    if (!_accessManager || !_videoScreenManager)
        return;
    // The screen often opens before its title is known; the badge follows the model's video instead.
    _videoChanged = _videoScreenManager->OnVideoHasChanged().Subscribe([this] { Refresh(); });
    // A video that became current before the subscription raises no new event, so it is read
    // directly here.
    Refresh();
}

void VideoScreenDailyPassBadge::OnDisable()
{
    // Ends the following of video changes only. A lookup already under way keeps its token and can
    // still set the label.
    _videoChanged.Reset();
}

void VideoScreenDailyPassBadge::Refresh()
{
    // An id of 0 means no title is current yet. The video change that follows brings the next
    // refresh.
    if (_videoScreenManager->CurrentToonId() == 0)
        return;
    RefreshAsync(this, _cancellationTokenSource.Token()).Forget();
}

void VideoScreenDailyPassBadge::OnDestroy()
{
    _cancellationTokenSource.Cancel();
}

Platform::Task<> VideoScreenDailyPassBadge::RefreshAsync(VideoScreenDailyPassBadge* self,
                                                         Platform::CancellationToken token)
{
    std::optional<DateTime> expiresAt;
    try {
        Platform::Task<std::shared_ptr<Protocol::ToonAccessData>> lookup =
            self->_accessManager->GetToonAccess(self->_videoScreenManager->CurrentToonId(), false, token);
        std::shared_ptr<Protocol::ToonAccessData> access = co_await lookup;
        // The component may have been destroyed during the wait, so the token is checked before
        // self is used again.
        if (token.IsCancellationRequested())
            co_return;
        if (access)
            expiresAt =
                self->_accessManager->GetAccessExpiresAt(*access, self->_videoScreenManager->CurrentEpisodeId());
    } catch (const Platform::OperationCanceledException&) {
        // Cancellation is a normal end here, so nothing is logged.
        co_return;
    } catch (const std::exception& exception) {
        // The badge keeps what it showed; a failed lookup must not escape the unawaited task.
        if (!token.IsCancellationRequested())
            Logging::Vessik::LogError(std::string("Unable to read the pass time of the current episode, exception = ") +
                                          exception.what(),
                                      LogChannel);
        co_return;
    }
    // A default DateTime counts as no end time. Missing access data leaves expiresAt empty, so
    // both cases hide the label.
    const bool timed = expiresAt.has_value() && *expiresAt != DateTime{};
    if (self->_passLabelRoot)
        self->_passLabelRoot->SetActive(timed);
    if (timed && self->_passStateLabel)
        self->_passStateLabel->SetEndTime(*expiresAt);
}

} // namespace Orvane::Media
