/*
 * Decides when a preview card may play and leaves the playing itself to the base class. Auto cards
 * try to start when enabled, on a new address, on screen and focus events and from Update.
 * LastInteractedInContainer cards start on a touch, which first stops the playing cards of the
 * same scroll view through one shared event. These paths meet in PlayVideo, which turns away blank
 * addresses and cards off screen.
 */
#include "src/media/preview/VideoPreviewView.h"

#include <algorithm>

#include "platform/di/Container.h"
#include "platform/scene/Node.h"
#include "platform/scene/RectTransform.h"
#include "platform/scene/Screen.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/ScrollRect.h"
#include "src/core/config/FirebaseNames.h"
#include "src/core/config/GameBalanceController.h"
#include "src/ui/RectFullyOnScreenEventDispatcher.h"

namespace Orvane {

namespace {

// Empty text counts as blank too, since the search then also finds nothing: "" and "  " are blank,
// " a" is not.
bool IsBlankAddress(const std::string& text)
{
    return text.find_first_not_of(" \t\r\n") == std::string::npos;
}

} // namespace

// One event for all views, made on first use. It carries the scroll view so that cards in other
// lists can ignore it.
Platform::Event<Platform::ScrollRect*>& VideoPreviewView::OnStopScrollRectPlayback()
{
    static Platform::Event<Platform::ScrollRect*> event;
    return event;
}

void VideoPreviewView::Inject(Platform::Container& container)
{
    VideoPreviewViewBase::Inject(container);
    // May be null; Setup then keeps the current play mode.
    _gameBalanceController = container.TryResolve<Config::GameBalanceController>();
}

void VideoPreviewView::Awake()
{
    VideoPreviewViewBase::Awake();
    // Set before OnEnable reads it. Setup may replace it with the placement's mode.
    _playMode = _playModeByDefault;
    FindScrollRect();
}

void VideoPreviewView::OnTransformParentChanged()
{
    VideoPreviewViewBase::OnTransformParentChanged();
    FindScrollRect();
}

// The search starts at the parent and takes the nearest scroll view. With none the field stays
// null, and a touch then stops no other card.
void VideoPreviewView::FindScrollRect()
{
    _scrollRect = nullptr;
    for (Platform::Node* node = GetNode().Parent(); node; node = node->Parent())
        if (auto* scroll = node->GetComponent<Platform::ScrollRect>()) {
            _scrollRect = scroll;
            return;
        }
}

void VideoPreviewView::OnEnable()
{
    _stopScrollRect = OnStopScrollRectPlayback().Subscribe([this](Platform::ScrollRect* scroll) {
        if (scroll == _scrollRect && VideoPreviewViewBase::IsPlaying())
            StopVideo(false);
    });
    if (_playMode == VideoPreviewPlayMode::Auto)
        PlayVideo(false);
}

void VideoPreviewView::OnDisable()
{
    _stopScrollRect.Reset();
    // An automatic preview keeps its session while hidden and shows it again when enabled.
    if (_playMode != VideoPreviewPlayMode::Auto)
        StopVideo(false);
}

void VideoPreviewView::OnDestroy()
{
    // The callbacks capture this view, so they must be gone before it is.
    _dispatcher.Reset();
    _stopScrollRect.Reset();
    VideoPreviewViewBase::OnDestroy();
}

void VideoPreviewView::Setup(const Protocol::ToonResource* toon)
{
    if (!IsBlankAddress(_optionalPlacementId) && _gameBalanceController) {
        const auto config = _gameBalanceController->GetConfig<VideoPreviewConfig>(FirebaseNames::VideoPreviewConfig);
        if (config)
            if (const VideoPreviewPlacementSettings* settings = config->TryGetPlacementSettings(_optionalPlacementId))
                _playMode = settings->playMode;
    }
    // Returns before the base class sees the title.
    if (_playMode == VideoPreviewPlayMode::Disabled)
        return;
    // Setup may run again for another title; the flag keeps it to one subscription.
    if (_playMode == VideoPreviewPlayMode::Auto && _rectFullyOnScreenEventDispatcher && !_isDispatcherSubscribed) {
        _isDispatcherSubscribed = true;
        _dispatcher = _rectFullyOnScreenEventDispatcher->OnRectFullyOnScreenStateChanged.Subscribe(
            [this](bool onScreen) { onScreen ? PlayVideo(false) : StopVideo(false); });
    }
    VideoPreviewViewBase::Setup(toon);
}

void VideoPreviewView::SetUrl(const std::string& url)
{
    VideoPreviewViewBase::SetUrl(url);
    if (_playMode == VideoPreviewPlayMode::Auto)
        PlayVideo(false);
}

void VideoPreviewView::PlayVideo(bool instant)
{
    if (IsBlankAddress(_url) || IsFullyOutsideScreen())
        return;
    // Auto is stricter than the other modes: with a dispatcher the whole card must be visible, not
    // just a part.
    if (_playMode == VideoPreviewPlayMode::Auto && _rectFullyOnScreenEventDispatcher &&
        !_rectFullyOnScreenEventDispatcher->IsRectFullyOnScreen())
        return;
    VideoPreviewViewBase::PlayVideo(instant);
}

bool VideoPreviewView::IsFullyOutsideScreen()
{
    if (!_rawImage)
        return true;
    _rectPoints = _rawImage->GetNode().Transform().GetWorldCorners();
    // Takes the bounds of all four corners, so their order does not matter. Corners from y 4800 to
    // 5200 on a 1920 high screen give minY 4800 > 1920, so outside; a card that just touches an
    // edge still counts as inside.
    float minX = _rectPoints[0].x, maxX = minX, minY = _rectPoints[0].y, maxY = minY;
    for (const Platform::Vector3& point : _rectPoints) {
        minX = std::min(minX, point.x);
        maxX = std::max(maxX, point.x);
        minY = std::min(minY, point.y);
        maxY = std::max(maxY, point.y);
    }
    return maxX < 0 || maxY < 0 || minX > static_cast<float>(Platform::Screen::Width()) ||
           minY > static_cast<float>(Platform::Screen::Height());
}

void VideoPreviewView::Update()
{
    if (VideoPreviewViewBase::IsPlaying()) {
        // No fade, since nobody can see it.
        if (IsFullyOutsideScreen())
            StopVideo(true);
    } else if (_playMode == VideoPreviewPlayMode::Auto && !IsFullyOutsideScreen()) {
        // Tried every frame while idle, so a card scrolled back into view starts again once
        // PlayVideo lets it.
        PlayVideo(false);
    }
}

void VideoPreviewView::OnPointerDown(Platform::PointerEventData&)
{
    if (_playMode != VideoPreviewPlayMode::LastInteractedInContainer)
        return;
    // Sent before this card plays; sent afterwards, its own handler would stop it as well.
    if (!VideoPreviewViewBase::IsPlaying() && _scrollRect)
        OnStopScrollRectPlayback().Invoke(_scrollRect);
    PlayVideo(false);
}

void VideoPreviewView::OnScreenFocusChanged(std::optional<bool> hasFocus)
{
    VideoPreviewViewBase::OnScreenFocusChanged(hasFocus);
    // An empty focus value fails this test just as false does. Without a dispatcher the restart is
    // left to Update.
    if (hasFocus == true && _playMode == VideoPreviewPlayMode::Auto && _rectFullyOnScreenEventDispatcher &&
        _rectFullyOnScreenEventDispatcher->IsRectFullyOnScreen())
        PlayVideo(false);
}

} // namespace Orvane
