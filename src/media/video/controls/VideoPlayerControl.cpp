/*
 * Runs the player's control layer each frame and on user input. Update checks for stalls, then
 * works out the timeline range once and feeds it to the hover label, the thin progress slider and
 * the buffered segments. Overlay, drop-downs and scrub bars are shown by fading canvas groups with
 * tweens keyed by a target, so a new fade can replace the one running on the same target. The card
 * overlays set up their content first and then go through OpenOverlay. Start and OnEnable wire the
 * events, so the parts must be set before them.
 */
#include "src/media/video/controls/VideoPlayerControl.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "platform/di/Container.h"
#include "platform/input/Input.h"
#include "platform/media/IMediaPlayer.h"
#include "platform/scene/Node.h"
#include "platform/scene/RectTransform.h"
#include "platform/scene/Scene.h"
#include "platform/tween/TweenBindings.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/SegmentsGraphic.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "src/media/IVideoScreen.h"
#include "src/media/video/VideoScreenManager.h"
#include "src/media/video/controls/DisabledAudioView.h"
#include "src/media/video/controls/SubtitlesView.h"
#include "src/media/video/controls/VideoScreenNextContentView.h"
#include "src/media/video/controls/VideoScreenOverlayView.h"
#include "src/media/video/controls/VideoSliderEventTrigger.h"
#include "src/screens/UiBlocker.h"
#include "src/screens/overlay/IOverlaySectionFoldout.h"
#include "src/screens/overlay/OverlayOptionsPanel.h"
#include "src/ui/buttons/MultiGraphicsToggleExtensions.h"
#include "src/ui/carousel/InfiniteCarouselVertical.h"
#include "src/ui/helpers/PointerClickHelper.h"
#include "src/ui/widgets/UniversalOverlay.h"

namespace Orvane::Media {

namespace {

// The engine's approximate equality of two floats.
bool Approximately(float a, float b)
{
    // The tolerance grows with the values but has a floor near 9.5e-7, so numbers close to zero
    // still compare equal. For 0.5 the relative part is 5e-7 and the floor wins; for 2 it is 2e-6
    // and takes over.
    const float tolerance =
        std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), std::numeric_limits<float>::epsilon() * 8.0f);
    return std::fabs(b - a) < tolerance;
}

void SetNodeActive(Platform::Node* node, bool active)
{
    // Looks at the node's own flag and not at its parents, and skips a call that would change
    // nothing. A missing node is accepted, which lets callers pass optional parts straight in.
    if (node && node->ActiveSelf() != active)
        node->SetActive(active);
}

} // namespace

bool VideoPlayerControl::UserInteraction::IsPointerDown(std::uint64_t frame)
{
    if (_lastDownFrame == frame)
        return true;
    // The desktop has a mouse and no touch screen.
    if (Platform::Input::GetMouseButton(0)) {
        _lastDownFrame = frame;
        return true;
    }
    return false;
}

void VideoPlayerControl::Inject(Platform::Container& container)
{
    Construct(container.Resolve<VideoScreenManager>());
}

void VideoPlayerControl::Start()
{
    if (UiBlocker* blocker = _parts.uiBlocker) {
        _blockChanged =
            blocker->OnBlockChanged().Subscribe([this](bool blocked) { SetDisabledAudioViewActive(!blocked); });
        SetDisabledAudioViewActive(!blocker->IsBlockedBy(_parts.videoScreen));
    } else {
        SetDisabledAudioViewActive(true);
    }
    if (_parts.nextContentView && _parts.videoScreen)
        _parts.nextContentView->Init(*_parts.videoScreen, *this);
    // The flag is set only once a trigger is found, so the entries are added one time and a slider
    // without a trigger leaves it unset.
    if (_parts.overlaySlider && !_sliderEntriesAdded) {
        if (auto* trigger = _parts.overlaySlider->GetNode().GetComponent<VideoSliderEventTrigger>()) {
            _sliderEntriesAdded = true;
            VideoSliderEventTrigger::Entries entries;
            entries.pointerDown = [this] { BeginDrag(); };
            entries.drag = [this] { DragStep(); };
            entries.pointerUp = [this] { EndDrag(); };
            entries.pointerEnter = [this](bool hitObject) {
                if (hitObject)
                    _isHoveringOverTimeline = true;
            };
            entries.pointerExit = [this] { _isHoveringOverTimeline = false; };
            trigger->AddEntries(std::move(entries));
        }
    }
}

// Reset in OnDisable, so a disabled control does not react to taps or swipes.
void VideoPlayerControl::OnEnable()
{
    if (_parts.overlayDisableTouchZone)
        _closeZoneClick = _parts.overlayDisableTouchZone->OnPointerClick().Subscribe([this] { CloseOverlay(); });
    if (_parts.optionsToggle)
        _optionsToggleChanged =
            _parts.optionsToggle->onValueChanged.Subscribe([this](bool value) { OnOptionsToggle(value); });
    if (_parts.subtitlesToggle)
        _subtitlesToggleChanged =
            _parts.subtitlesToggle->onValueChanged.Subscribe([this](bool value) { ChangeSubtitlesDropdown(value); });
    if (_parts.overlayOptions)
        _optionsBackgroundClick =
            _parts.overlayOptions->OnBackgroundClick().Subscribe([this] { CloseOverlayDropdown(); });
    if (_parts.carousel)
        _carouselIndexChanged = _parts.carousel->OnSelectedPanelIndexChanged.Subscribe(
            [this](int index) { OnCarouselIndexChanged(index); });
}

void VideoPlayerControl::OnDisable()
{
    _closeZoneClick.Reset();
    _optionsToggleChanged.Reset();
    _subtitlesToggleChanged.Reset();
    _optionsBackgroundClick.Reset();
    _carouselIndexChanged.Reset();
}

void VideoPlayerControl::OnDestroy()
{
    _blockChanged.Reset();
    _playerEvents.Reset();
}

void VideoPlayerControl::Update()
{
    if (!_mediaPlayer || !_mediaPlayer->Info())
        return;
    DetectStall();
    const VideoTimelineRange range = ComputeTimelineRange(_mediaPlayer->Info());
    if (_isHoveringOverTimeline)
        UpdateHover(range);
    UpdateRegularProgress(range);
    UpdateBufferedSegments(range);
    SetNodeActive(_parts.hoverTimeContainer, _isHoveringOverTimeline);
}

void VideoPlayerControl::DetectStall()
{
    Platform::IMediaControl* control = _mediaPlayer->Control();
    if (!control || !control->IsPlaying())
        return;
    // A display rate of 1 or less while playing counts as a stall: 0.8 does, 24 does not. A change
    // is raised once, and an unchanged state is dropped below.
    const bool stalled = _mediaPlayer->Info()->DisplayRate() <= 1.0f;
    if (_awaitingRateRecovery) {
        // The rate covers the last second, so it still shows the stall the player has just
        // reported over; judging it now would report that stall a second time.
        if (stalled)
            return;
        _awaitingRateRecovery = false;
    }
    if (stalled == _isAndroidVideoStalled)
        return;
    _isAndroidVideoStalled = stalled;
    const Platform::MediaEventType type =
        stalled ? Platform::MediaEventType::Stalled : Platform::MediaEventType::Unstalled;
    // RaiseEvent reaches this control's own subscription as well; the flag makes OnPlayerEvent
    // skip the event it has just caused. That needs the listeners to be called before RaiseEvent
    // returns.
    _raisingStall = true;
    _mediaPlayer->RaiseEvent({type, Platform::MediaErrorCode::None});
    _raisingStall = false;
}

void VideoPlayerControl::OnPlayerEvent(Platform::MediaEvent event)
{
    // Only the player's own reports: the listeners already have them, so the control's judgement
    // takes them as told instead of raising the same change again.
    if (_raisingStall)
        return;
    if (event.type == Platform::MediaEventType::Stalled) {
        _isAndroidVideoStalled = true;
        _awaitingRateRecovery = false;
    } else if (event.type == Platform::MediaEventType::Unstalled) {
        // Example: the player reports Unstalled while the rate still reads 0.6. DetectStall then
        // stays quiet until the rate rises above 1, clears the flag and finds the state already
        // false, so no event follows.
        _isAndroidVideoStalled = false;
        _awaitingRateRecovery = true;
    }
}

void VideoPlayerControl::UpdateHover(VideoTimelineRange range)
{
    if (!_parts.timelineTouchZone)
        return;
    Platform::Vector2 local;
    if (!Platform::RectTransform::ScreenPointToLocalPointInRectangle(*_parts.timelineTouchZone,
                                                                     Platform::Input::MousePosition(), local))
        return;
    const Platform::Vector3 world =
        _parts.timelineTouchZone->LocalToWorldMatrix().MultiplyPoint({local.x, local.y, 0.0f});
    if (_parts.timelineRect) {
        const Platform::Vector3 marker = _parts.timelineRect->Position();
        _parts.timelineRect->SetPosition({world.x, marker.y, 0.0f});
    }
    if (!UserInteraction::IsPointerDown(GetScene().FrameCount()) || !_parts.overlaySlider)
        return;
    const Platform::Rect bounds = _parts.overlaySlider->Transform().GetRect();
    // Guards the division below and also turns away a width that is not a number.
    if (!(bounds.width > 0.0f))
        return;
    // With bounds from x = -200 and a width of 400, a pointer at 100 gives 300 / 400 = 0.75, so a
    // duration of 120 yields 90. Pointers past either end are held to 0 or 1.
    const double t = std::clamp(static_cast<double>((local.x - bounds.x) / bounds.width), 0.0, 1.0);
    ShowHoverTime(range.duration * t, range);
}

void VideoPlayerControl::ShowHoverTime(double hoverTime, VideoTimelineRange range)
{
    SetNodeActive(_parts.hoverTimeContainer, true);
    const double position = std::clamp(hoverTime - range.start, 0.0, std::max(range.duration, 0.0));
    if (_parts.currentTimeText)
        _parts.currentTimeText->SetText(VideoTimeText(position));
    if (_parts.totalTimeText)
        _parts.totalTimeText->SetText(std::string(TotalTimePrefix) + VideoTimeText(range.duration));
}

void VideoPlayerControl::UpdateRegularProgress(VideoTimelineRange range)
{
    float progress = 0.0f;
    if (!PlaybackFraction(_mediaPlayer->Info()->CurrentTime(), range, progress))
        return;
    // Compared with the last fraction kept and not with the slider itself, so a frame with no
    // visible progress leaves the slider untouched.
    if (Approximately(progress, _previousProgress))
        return;
    _previousProgress = progress;
    if (_parts.regularProgressSlider)
        _parts.regularProgressSlider->SetValue(progress);
}

void VideoPlayerControl::UpdateBufferedSegments(VideoTimelineRange range)
{
    // The member vector is passed in each frame, and both graphics get the same fractions. When
    // there are none the segments are cleared, so old ranges do not stay on screen.
    const bool any = BufferedFractions(*_mediaPlayer->Info(), range, _bufferedFractions);
    for (Platform::SegmentsGraphic* graphic : {_parts.overlayBufferedSegments, _parts.regularBufferedSegments}) {
        if (!graphic)
            continue;
        if (any)
            graphic->SetSegments(_bufferedFractions);
        else
            graphic->ClearSegments();
    }
}

void VideoPlayerControl::BeginDrag()
{
    if (!_mediaPlayer || !_mediaPlayer->Control())
        return;
    SetNodeActive(_parts.subtitlesView ? &_parts.subtitlesView->GetNode() : nullptr, false);
    _timeSliderTrashHold = 0.0f;
    // The press counts as the first step, so with the default setting of 0 it already seeks; the
    // counter has to be reset before it.
    DragStep();
}

void VideoPlayerControl::DragStep()
{
    if (!_mediaPlayer || !_mediaPlayer->Control())
        return;
    // Early steps are only counted, so a short press does not seek. With a setting of 2, the first
    // two calls return at 1 and 2, the third pauses and starts the fades, and later ones just
    // seek. Steps of 1 must land exactly on the setting for the block below to run, so it has to
    // be a whole number.
    if (_timeSliderTrashHold < _timeSliderTrashHoldSetting) {
        _timeSliderTrashHold += 1.0f;
        return;
    }
    Platform::IMediaControl& control = *_mediaPlayer->Control();
    if (_timeSliderTrashHold == _timeSliderTrashHoldSetting) {
        // Counted past the setting, so the fades run once per drag.
        _timeSliderTrashHold += 1.0f;
        if (control.IsPlaying())
            control.Pause();
        if (_parts.regularProgressBarCanvasGroup) {
            Platform::Tweens::Kill(&_parts.regularProgressBarCanvasGroup->GetNode());
            _parts.regularProgressBarCanvasGroup->SetAlpha(0.0f);
        }
        if (_parts.timelineCanvasGroup) {
            SetNodeActive(&_parts.timelineCanvasGroup->GetNode(), true);
            FadeGroup(_parts.timelineCanvasGroup, 1.0f, _fadeDuration, &_parts.timelineCanvasGroup->GetNode());
        }
    }
    const VideoTimelineRange range = ComputeTimelineRange(_mediaPlayer->Info());
    const double value = _parts.overlaySlider ? _parts.overlaySlider->Value() : 0.0;
    // The slider's value is a fraction of the range, so the start is added back: with start 10,
    // duration 100 and value 0.25 the seek goes to 35.
    control.SeekFast(range.start + range.duration * value);
    _isHoveringOverTimeline = true;
}

void VideoPlayerControl::EndDrag()
{
    // Subtitles and bars are restored even when there is no player or control, so a drag cannot
    // leave them hidden.
    SetNodeActive(_parts.subtitlesView ? &_parts.subtitlesView->GetNode() : nullptr, true);
    if (_mediaPlayer && _mediaPlayer->Control())
        _mediaPlayer->Control()->Play();
    if (_parts.regularProgressBarCanvasGroup) {
        Platform::Tweens::Kill(&_parts.regularProgressBarCanvasGroup->GetNode());
        _parts.regularProgressBarCanvasGroup->SetAlpha(1.0f);
    }
    if (_parts.timelineCanvasGroup)
        FadeGroup(_parts.timelineCanvasGroup, 0.0f, _fadeDuration, &_parts.timelineCanvasGroup->GetNode());
}

void VideoPlayerControl::FadeGroup(Platform::CanvasGroup* group, float alpha, float duration, const void* target)
{
    if (!group)
        return;
    // Drops every tween on the target first, so an old fade cannot pull against the new one; that
    // works only if callers use the same target for a group each time.
    Platform::Tweens::Kill(target);
    Platform::TweenBindings::FadeTo(*group, alpha, duration).SetTarget(target);
}

void VideoPlayerControl::OpenOverlay()
{
    if (!_canOpenOverlay || !_videoManager)
        return;
    const std::shared_ptr<PlaylistElement>& element = _videoManager->CurrentPlaylistElement();
    if (!element || !element->videoResource)
        return;
    // A stream that never loaded (its address failing) has nothing to show or seek.
    if (!_mediaPlayer || !_mediaPlayer->Info())
        return;
    if (_parts.universalOverlay) {
        const bool visible = !IsNextContentShown();
        _parts.universalOverlay->ChangeTopLeftButtonsVisibility(visible);
        _parts.universalOverlay->ChangeTopRightButtonsVisibility(visible);
    }
    if (_parts.overlayCanvasGroup)
        SetNodeActive(&_parts.overlayCanvasGroup->GetNode(), true);
    // Drop-downs left open from last time are closed at once and their toggles reset without an
    // event, so OnOptionsToggle and ChangeSubtitlesDropdown do not run here.
    if (_parts.overlayDropdown && _parts.overlayDropdown->ActiveSelf()) {
        _parts.overlayDropdown->SetActive(false);
        UI::MultiGraphicsToggleExtensions::SetIsOnWithoutNotifyWithMultiGraphicsSupport(_parts.optionsToggle, false);
    }
    if (_parts.subtitlesDropdown && _parts.subtitlesDropdown->ActiveSelf()) {
        _parts.subtitlesDropdown->SetActive(false);
        UI::MultiGraphicsToggleExtensions::SetIsOnWithoutNotifyWithMultiGraphicsSupport(_parts.subtitlesToggle, false);
    }
    // Replaces a closing fade still running on this node, whose completion would switch the
    // overlay off again.
    if (_parts.overlayCanvasGroup)
        FadeGroup(_parts.overlayCanvasGroup, 1.0f, _fadeDuration, &_parts.overlayCanvasGroup->GetNode());
    SetDisabledAudioViewActive(false);
    SetNodeActive(_parts.playToggle, true);
    // Told at the start of the fade in, while the closing false comes only after the fade out has
    // ended.
    _onOverlayVisibilityChanged.Invoke(true);
}

void VideoPlayerControl::CloseOverlay()
{
    // With the options open, the first close takes away only the drop-down; the overlay itself
    // goes on a later call.
    if (_parts.overlayDropdown && _parts.overlayDropdown->ActiveSelf()) {
        CloseOverlayDropdown();
        return;
    }
    if (_parts.nextContentView)
        _parts.nextContentView->HideAll();
    HideTopGroups(false);
    if (_parts.overlayOptions)
        _parts.overlayOptions->FoldAllSections();
    if (!_parts.overlayCanvasGroup)
        return;
    Platform::Node& overlay = _parts.overlayCanvasGroup->GetNode();
    Platform::Tweens::Kill(&overlay);
    Platform::TweenBindings::FadeTo(*_parts.overlayCanvasGroup, 0.0f, _fadeDuration)
        .SetTarget(&overlay)
        .OnComplete([this] {
            // The node goes off first: SetDisabledAudioViewActive asks IsOverlayOpened, which has
            // to answer false for the muted icon to come back.
            if (_parts.overlayCanvasGroup)
                _parts.overlayCanvasGroup->GetNode().SetActive(false);
            SetDisabledAudioViewActive(true);
            if (_parts.nextContentView)
                SetNodeActive(&_parts.nextContentView->GetNode(), false);
            _onOverlayVisibilityChanged.Invoke(false);
        });
}

// FadeOptionsOut resets the toggle silently, so OnOptionsToggle does not run and the top buttons
// are brought back by the second call.
void VideoPlayerControl::CloseOverlayDropdown()
{
    FadeOptionsOut();
    ShowTopGroupsUnlessCards();
}

void VideoPlayerControl::ShowTopGroupsUnlessCards()
{
    if (!_parts.universalOverlay || IsNextContentShown())
        return;
    _parts.universalOverlay->ChangeTopLeftButtonsVisibility(true);
    _parts.universalOverlay->ChangeTopRightButtonsVisibility(true);
}

void VideoPlayerControl::HideTopGroups(bool immediately)
{
    if (!_parts.universalOverlay)
        return;
    if (immediately) {
        _parts.universalOverlay->ChangeTopLeftButtonsVisibilityImmediately(false);
        _parts.universalOverlay->ChangeTopRightButtonsVisibilityImmediately(false);
    } else {
        _parts.universalOverlay->ChangeTopLeftButtonsVisibility(false);
        _parts.universalOverlay->ChangeTopRightButtonsVisibility(false);
    }
}

void VideoPlayerControl::OnOptionsToggle(bool value)
{
    // The fades come before the node is switched because FadeOptionsOut does nothing on a
    // drop-down that is already inactive.
    if (value)
        FadeOptionsIn();
    else
        FadeOptionsOut();
    SetNodeActive(_parts.overlayDropdown, value);
    if (_parts.universalOverlay)
        _parts.universalOverlay->ChangeTopRightButtonsVisibility(!value);
}

// Mirrors OnOptionsToggle for the subtitles; opening either drop-down closes the other, since each
// fade-in starts with the other's fade-out.
void VideoPlayerControl::ChangeSubtitlesDropdown(bool value)
{
    if (value)
        FadeSubtitlesIn();
    else
        FadeSubtitlesOut();
    SetNodeActive(_parts.subtitlesDropdown, value);
    if (_parts.universalOverlay)
        _parts.universalOverlay->ChangeTopRightButtonsVisibility(!value);
}

void VideoPlayerControl::FadeDropdown(Platform::CanvasGroup& group, Platform::Toggle* toggle, float alpha,
                                      const void* target, Platform::Node* hideAtEnd)
{
    // The toggle stays locked while its drop-down fades, so a quick second tap cannot reverse it halfway.
    if (toggle)
        toggle->SetInteractable(false);
    // With the default 0.3 the fade takes 0.25. Unlike FadeGroup, nothing is killed first: the
    // options may use the overlay's node as target, and a kill there would stop the overlay's own
    // fade. The completion holds raw pointers, so the toggle and the node must outlive the tween.
    Platform::TweenBindings::FadeTo(group, alpha, _fadeDuration - DropdownFadeShortening)
        .SetTarget(target)
        .OnComplete([toggle, hideAtEnd] {
            if (hideAtEnd)
                SetNodeActive(hideAtEnd, false);
            if (toggle)
                toggle->SetInteractable(true);
        });
}

const void* VideoPlayerControl::OptionsFadeTarget() const
{
    // Tied to the overlay when there is one, so closing the overlay stops the options' fade too.
    return _parts.overlayCanvasGroup ? static_cast<const void*>(&_parts.overlayCanvasGroup->GetNode())
                                     : static_cast<const void*>(_parts.dropdownCanvasGroup);
}

void VideoPlayerControl::FadeOptionsIn()
{
    FadeSubtitlesOut();
    if (!_parts.dropdownCanvasGroup)
        return;
    _parts.dropdownCanvasGroup->SetAlpha(0.0f);
    FadeDropdown(*_parts.dropdownCanvasGroup, _parts.optionsToggle, 1.0f, OptionsFadeTarget(), nullptr);
}

void VideoPlayerControl::FadeOptionsOut()
{
    if (!_parts.overlayDropdown || !_parts.overlayDropdown->ActiveSelf())
        return;
    if (_parts.overlayOptions)
        _parts.overlayOptions->FoldAllSections();
    // Set without an event, or OnOptionsToggle(false) would call back into this method.
    if (_parts.optionsToggle)
        UI::MultiGraphicsToggleExtensions::SetIsOnWithoutNotifyWithMultiGraphicsSupport(_parts.optionsToggle, false);
    if (!_parts.dropdownCanvasGroup) {
        _parts.overlayDropdown->SetActive(false);
        return;
    }
    FadeDropdown(*_parts.dropdownCanvasGroup, _parts.optionsToggle, 0.0f, OptionsFadeTarget(), _parts.overlayDropdown);
}

void VideoPlayerControl::FadeSubtitlesIn()
{
    FadeOptionsOut();
    if (!_parts.subtitlesDropdownCanvasGroup)
        return;
    Platform::CanvasGroup& group = *_parts.subtitlesDropdownCanvasGroup;
    group.SetAlpha(0.0f);
    FadeDropdown(group, _parts.subtitlesToggle, 1.0f, &group.GetNode(), nullptr);
}

// Returns early when the drop-down is closed, so the other side can call it every time it opens.
// An open one first folds its section and resets its toggle, then fades on its own node, unlike
// the options.
void VideoPlayerControl::FadeSubtitlesOut()
{
    if (!_parts.subtitlesDropdown || !_parts.subtitlesDropdown->ActiveSelf())
        return;
    if (_parts.subtitlesSectionFoldout)
        _parts.subtitlesSectionFoldout->Fold();
    if (_parts.subtitlesToggle)
        UI::MultiGraphicsToggleExtensions::SetIsOnWithoutNotifyWithMultiGraphicsSupport(_parts.subtitlesToggle, false);
    if (!_parts.subtitlesDropdownCanvasGroup) {
        _parts.subtitlesDropdown->SetActive(false);
        return;
    }
    Platform::CanvasGroup& group = *_parts.subtitlesDropdownCanvasGroup;
    FadeDropdown(group, _parts.subtitlesToggle, 0.0f, &group.GetNode(), _parts.subtitlesDropdown);
}

void VideoPlayerControl::ShowNextEpisodeOverlay(std::shared_ptr<Protocol::EpisodeResource> episode,
                                                std::shared_ptr<Protocol::EpisodeProgressData> progress)
{
    // The cards are set up before the overlay opens because OpenOverlay asks IsNextContentShown
    // when it decides on the top buttons.
    if (_parts.nextContentView)
        _parts.nextContentView->SetupEpisode(std::move(episode), std::move(progress));
    OpenNextContentOverlay();
}

void VideoPlayerControl::ShowNextToonOverlay(std::shared_ptr<Protocol::ToonResource> toon)
{
    if (_parts.nextContentView)
        _parts.nextContentView->SetupToon(std::move(toon));
    OpenNextContentOverlay();
}

void VideoPlayerControl::ShowYMALOverlay(int excludedToonId, std::function<void()> onEmpty)
{
    if (_parts.nextContentView)
        _parts.nextContentView->SetupYMAL(excludedToonId, std::move(onEmpty));
    OpenNextContentOverlay();
}

void VideoPlayerControl::OpenNextContentOverlay()
{
    OpenOverlay();
    // OpenOverlay shows the play toggle and may start showing the top buttons, so these steps have
    // to come after it to undo that.
    HideTopGroups(true);
    SetNodeActive(_parts.playToggle, false);
    if (_parts.nextContentView)
        SetNodeActive(&_parts.nextContentView->GetNode(), true);
}

void VideoPlayerControl::SetCarouselActive(bool active, bool immediately)
{
    Platform::CanvasGroup* group = _parts.carouselCanvasGroup;
    if (!group)
        return;
    // Needed for the immediate case, where a fade still running would overwrite the alpha set
    // next; FadeGroup kills on its own.
    Platform::Tweens::Kill(&group->GetNode());
    if (immediately)
        group->SetAlpha(active ? 1.0f : 0.0f);
    else
        FadeGroup(group, active ? 1.0f : 0.0f, _fadeDuration, &group->GetNode());
}

void VideoPlayerControl::SetRegularSliderActive(bool active, bool immediately)
{
    Platform::CanvasGroup* group = _parts.regularProgressBarCanvasGroup;
    if (!group)
        return;
    Platform::Tweens::Kill(&group->GetNode());
    if (immediately)
        group->SetAlpha(active ? 1.0f : 0.0f);
    else
        FadeGroup(group, active ? 1.0f : 0.0f, _fadeDuration, &group->GetNode());
}

void VideoPlayerControl::SetToonResource(const std::shared_ptr<Protocol::ToonResource>& toon)
{
    if (_parts.overlayView)
        _parts.overlayView->SetToonResource(toon);
}

void VideoPlayerControl::SetMediaPlayer(Platform::IMediaPlayer* player)
{
    // A null player is ignored, so the last one stays in use, and setting the same one again keeps
    // the existing subscription.
    if (!player || player == _mediaPlayer)
        return;
    _mediaPlayer = player;
    // The wait belongs to the last player's rate and must not hold back judgement of the new one.
    _awaitingRateRecovery = false;
    _playerEvents = player->Events().Subscribe(
        [this](Platform::IMediaPlayer&, Platform::MediaEvent event) { OnPlayerEvent(event); });
}

void VideoPlayerControl::Play()
{
    if (!_mediaPlayer || !_mediaPlayer->Control())
        return;
    _mediaPlayer->Control()->Play();
    _onPlay.Invoke();
}

// The scrub calls the player's control directly, so listeners of the play and pause events hear of
// these two methods but not of a drag.
void VideoPlayerControl::Pause(bool skipCallback)
{
    if (!_mediaPlayer || !_mediaPlayer->Control())
        return;
    _mediaPlayer->Control()->Pause();
    if (!skipCallback)
        _onPause.Invoke();
}

// A closing overlay still counts as open until its fade ends, and one that is just starting to
// fade in at alpha 0 does not.
bool VideoPlayerControl::IsOverlayOpened() const
{
    return _parts.overlayCanvasGroup && _parts.overlayCanvasGroup->GetNode().ActiveInHierarchy() &&
           _parts.overlayCanvasGroup->Alpha() > 0.0f;
}

bool VideoPlayerControl::IsNextContentShown() const
{
    return _parts.nextContentView && _parts.nextContentView->IsContentShown();
}

int VideoPlayerControl::LastContentTypeShown() const
{
    return _parts.nextContentView ? static_cast<int>(_parts.nextContentView->LastContentTypeShown()) : 0;
}

void VideoPlayerControl::OnCarouselIndexChanged(int index)
{
    if (!_parts.carousel)
        return;
    const int current = _videoManager ? _videoManager->CurrentIndex() : 0;
    if (current != 0 || _parts.carousel->IsForwardSwipe()) {
        _lastSelectedIndex = index;
        return;
    }
    // Going back from the first episode is undone: if panel 3 was selected last and a backward
    // swipe reports 2, panel 3 is selected again and 2 is not stored.
    _parts.carousel->SetSelectedPanelIndex(_lastSelectedIndex);
}

void VideoPlayerControl::SetDisabledAudioViewActive(bool wanted)
{
    if (!_parts.disabledAudioView)
        return;
    // An open overlay wins over the wish to show the icon.
    SetNodeActive(&_parts.disabledAudioView->GetNode(), wanted && !IsOverlayOpened());
}

} // namespace Orvane::Media
