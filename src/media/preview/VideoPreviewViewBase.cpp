/*
 * Plays a clip on an image laid over a still cover and fades between the two. Setup keeps the
 * title's id and cover URL, PlayVideo hands them to the controller, and the image appears only
 * when the controller calls back; StopVideo hides it at once or through a tween. _isPlaying turns
 * true when playing is asked for, not when the picture shows, and it makes repeated plays and
 * stops harmless. While a clip comes or goes, ReportAlpha keeps the cover and the listeners in
 * step with the image.
 */
#include "src/media/preview/VideoPreviewViewBase.h"

#include "platform/di/Container.h"
#include "platform/tween/Tweens.h"
#include "platform/tween/TweenBindings.h"
#include "platform/ui/RawImage.h"
#include "src/backend/records/ToonResource.h"
#include "src/backend/resources/ToonResourceExtensions.h"
#include "src/media/preview/VideoPreviewController.h"

namespace Orvane {

void VideoPreviewViewBase::Inject(Platform::Container& container)
{
    // Cards outside the running app (a sheet of cards) go without previews.
    Construct(container.TryResolve<VideoPreviewController>());
}

void VideoPreviewViewBase::Awake()
{
    ScreenEventsDispatcherBehaviour::Awake();
    // The image starts transparent and inactive; the callback in PlayVideo is what activates it.
    if (_rawImage) {
        Platform::Color color = _rawImage->GetColor();
        color.a = 0;
        _rawImage->SetColor(color);
        _rawImage->GetNode().SetActive(false);
    }
}

void VideoPreviewViewBase::OnDestroy()
{
    // The callback given to Play captures a bare this, so the controller is asked to stop before
    // the object is gone.
    if (_videoPreviewController && _rawImage)
        _videoPreviewController->Stop(_rawImage);
    ScreenEventsDispatcherBehaviour::OnDestroy();
}

std::shared_ptr<VideoPreviewConfig> VideoPreviewViewBase::Config() const
{
    return _videoPreviewController ? _videoPreviewController->Config() : nullptr;
}

void VideoPreviewViewBase::OnScreenFocusChanged(std::optional<bool> hasFocus)
{
    // An empty optional does not equal false, so an unknown focus leaves the clip running; only a
    // definite loss stops it.
    if (hasFocus == false && _isPlaying)
        StopVideo(true);
}

void VideoPreviewViewBase::OnDisable()
{
    if (_videoPreviewController && _rawImage)
        _videoPreviewController->Stop(_rawImage);
}

void VideoPreviewViewBase::Setup(const Protocol::ToonResource* toon)
{
    // Cleared first, so a null title or a controller that is not ready leaves the id at -1 and the
    // URL empty.
    _url.clear();
    _toonId = -1;
    if (_isPlaying)
        StopVideo(true);
    if (_videoPreviewController && _videoPreviewController->IsReady() && toon) {
        _toonId = toon->id;
        SetUrl(Protocol::ToonResourceExtensions::GetCoverUrl(toon, _coverType, true).value_or(""));
    }
}

void VideoPreviewViewBase::SetUrl(const std::string& url)
{
    _url = url;
}

void VideoPreviewViewBase::PlayVideo(bool)
{
    if (_isPlaying)
        return;
    // Set before the controller is asked, because the callback gives up while the flag is false,
    // even if it comes during Play itself.
    _isPlaying = true;
    if (!_videoPreviewController)
        return;
    _videoPreviewController->Play(_toonId, _url, _rawImage, [this] {
        // A stop may have come between the request and this callback; the image then stays hidden.
        if (!_isPlaying || !_rawImage)
            return;
        // A fade from an earlier stop may still be running; left alive, it would pull the alpha
        // back to 0 and its completion would stop the new clip.
        Platform::Tweens::Kill(_rawImage);
        _rawImage->GetNode().SetActive(true);
        Platform::Color color = _rawImage->GetColor();
        color.a = 1;
        _rawImage->SetColor(color);
        ReportAlpha();
        _onVideoStateChanged.Invoke(true);
    });
}

void VideoPreviewViewBase::StopVideo(bool instant)
{
    if (!_isPlaying)
        return;
    _isPlaying = false;
    if (!_rawImage) {
        if (_videoPreviewController)
            _videoPreviewController->Stop(_rawImage);
    } else if (instant) {
        Platform::Tweens::Kill(_rawImage);
        Platform::Color color = _rawImage->GetColor();
        color.a = 0;
        _rawImage->SetColor(color);
        _rawImage->GetNode().SetActive(false);
        ReportAlpha();
        if (_videoPreviewController)
            _videoPreviewController->Stop(_rawImage);
    } else {
        const std::shared_ptr<VideoPreviewConfig> config = Config();
        const float duration = config ? config->fadeDuration : 0.1f;
        // The node stays active and the controller keeps playing until the fade completes. The
        // target is what lets Kill(_rawImage) find this tween.
        Platform::TweenBindings::FadeTo(*_rawImage, 0.0f, duration)
            .SetTarget(_rawImage)
            .SetLink(_rawImage->GetNode())
            .OnUpdate([this] { ReportAlpha(); })
            .OnComplete([this] {
                _rawImage->GetNode().SetActive(false);
                if (_videoPreviewController)
                    _videoPreviewController->Stop(_rawImage);
            });
    }
    // Sent as the stop begins, so with a fade the listeners hear false while the image is still
    // visible.
    _onVideoStateChanged.Invoke(false);
}

// The two alphas add up to 1: an image at 0.25 puts the cover at 0.75 and reports 0.25. Without an
// image the alpha counts as 0 and the cover is opaque.
void VideoPreviewViewBase::ReportAlpha()
{
    const float alpha = _rawImage ? _rawImage->GetColor().a : 0.0f;
    if (_staticCoverGraphic) {
        Platform::Color color = _staticCoverGraphic->GetColor();
        color.a = 1.0f - alpha;
        _staticCoverGraphic->SetColor(color);
    }
    _onVideoAlphaChanged.Invoke(alpha);
}

} // namespace Orvane
