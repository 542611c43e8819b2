/*
 * Declares the control that sits between a media player and the overlay widgets. Callers set the
 * parts, inject the manager and hand over a player; from then on Update, the slider's drag calls
 * and the toggles change the widgets, while events report visibility, play and pause to the
 * outside. Player, manager and parts are held as raw pointers, so their owners must keep them
 * alive while the control uses them.
 */
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/runtime/Event.h"
#include "platform/runtime/Subscription.h"
#include "platform/scene/Component.h"
#include "src/media/video/IVideoPlayerControl.h"
#include "src/media/video/controls/VideoTimeline.h"

namespace Platform {
struct MediaEvent;
class CanvasGroup;
class IMediaPlayer;
class Node;
class PointerEventData;
class RectTransform;
class SegmentsGraphic;
class Slider;
class Text;
class Toggle;
} // namespace Platform
namespace Orvane {
class IOverlaySectionFoldout;
class OverlayOptionsPanel;
class UiBlocker;
} // namespace Orvane
namespace Orvane::UI {
class InfiniteCarouselVertical;
class PointerClickHelper;
class UniversalOverlay;
} // namespace Orvane::UI
namespace Orvane::Protocol {
struct EpisodeProgressData;
struct EpisodeResource;
struct ToonResource;
} // namespace Orvane::Protocol

namespace Orvane::Media {

class DisabledAudioView;
class IVideoScreen;
class SubtitlesView;
class VideoScreenManager;
class VideoScreenNextContentView;
class VideoScreenOverlayView;
class VideoSliderEventTrigger;

// The control layer of the show player: keeps the thin progress bar, the buffered ranges and
// the hover time up to date every frame, scrubs with the overlay's slider, opens and closes the
// overlay and its drop-downs, reports stalls on the player's own event stream, keeps the feed
// from swiping back past the first episode and shows the muted icon when nothing covers it.
class VideoPlayerControl : public Platform::Component, public IVideoPlayerControl {
public:
    static constexpr float DefaultFadeDuration = 0.3f;
    // The drop-downs fade a little faster than the overlay under them.
    static constexpr float DropdownFadeShortening = 0.05f;
    // Put before the formatted duration; the tags are markup for the text widget, so the slash
    // gets its own font.
    static constexpr std::string_view TotalTimePrefix = "<font=Inter-Regular SDF>/</font> ";

    // References the template sets; any may be missing.
    struct Parts {
        IVideoScreen* videoScreen = nullptr;
        // The screen's blocker; the muted icon shows only while it does not block.
        UiBlocker* uiBlocker = nullptr;
        UI::InfiniteCarouselVertical* carousel = nullptr;
        Platform::CanvasGroup* carouselCanvasGroup = nullptr;
        // Blanked once a scrub gets past its threshold and set straight back to full alpha when it
        // ends, while timelineCanvasGroup fades the other way.
        Platform::CanvasGroup* regularProgressBarCanvasGroup = nullptr;
        Platform::CanvasGroup* timelineCanvasGroup = nullptr;
        // Its node is switched on before the fade in and off after the fade out, and is the target
        // that ties the overlay's tweens together.
        Platform::CanvasGroup* overlayCanvasGroup = nullptr;
        VideoScreenOverlayView* overlayView = nullptr;
        // The overlay view's play toggle, shown with the overlay and hidden under the cards.
        Platform::Node* playToggle = nullptr;
        OverlayOptionsPanel* overlayOptions = nullptr;
        // Pointer positions are turned into this rect's local space; without it hovering moves no
        // marker and updates no time.
        Platform::RectTransform* timelineTouchZone = nullptr;
        VideoScreenNextContentView* nextContentView = nullptr;
        UI::UniversalOverlay* universalOverlay = nullptr;
        SubtitlesView* subtitlesView = nullptr;
        DisabledAudioView* disabledAudioView = nullptr;
        Platform::Toggle* optionsToggle = nullptr;
        // Switched on and off as a node, while dropdownCanvasGroup carries the fade; without the
        // group the drop-down closes at once.
        Platform::Node* overlayDropdown = nullptr;
        Platform::CanvasGroup* dropdownCanvasGroup = nullptr;
        Platform::Toggle* subtitlesToggle = nullptr;
        Platform::Node* subtitlesDropdown = nullptr;
        Platform::CanvasGroup* subtitlesDropdownCanvasGroup = nullptr;
        IOverlaySectionFoldout* subtitlesSectionFoldout = nullptr;
        // A click here closes the options drop-down if it is open, otherwise the overlay.
        UI::PointerClickHelper* overlayDisableTouchZone = nullptr;
        Platform::RectTransform* timelineRect = nullptr;
        Platform::Slider* overlaySlider = nullptr;
        Platform::SegmentsGraphic* overlayBufferedSegments = nullptr;
        Platform::Slider* regularProgressSlider = nullptr;
        Platform::SegmentsGraphic* regularBufferedSegments = nullptr;
        Platform::Text* currentTimeText = nullptr;
        Platform::Text* totalTimeText = nullptr;
        Platform::Node* hoverTimeContainer = nullptr;
    };

    // Whether a pointer is down this frame; once seen down, later questions in the same frame
    // answer from the memo.
    class UserInteraction {
    public:
        static bool IsPointerDown(std::uint64_t frame);

    private:
        // Shared by all controls, since a frame has one pointer state; the starting value is one
        // that no real frame count reaches.
        static inline std::uint64_t _lastDownFrame = UINT64_MAX;
    };

    // Call before Start and OnEnable, which subscribe to the parts present at that moment.
    void SetParts(const Parts& parts) { _parts = parts; }
    const Parts& GetParts() const { return _parts; }
    void SetFadeDuration(float seconds) { _fadeDuration = seconds; }
    // Counted in drag steps, not in distance or time; 0 makes the press itself seek.
    void SetTimeSliderTrashHoldSetting(float steps) { _timeSliderTrashHoldSetting = steps; }

    void Inject(Platform::Container& container) override;
    void Construct(VideoScreenManager& videoManager) { _videoManager = &videoManager; }

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

    void OpenOverlay();
    void CloseOverlay() override;
    void CloseOverlayDropdown();
    void ShowNextEpisodeOverlay(std::shared_ptr<Protocol::EpisodeResource> episode,
                                std::shared_ptr<Protocol::EpisodeProgressData> progress);
    void ShowNextToonOverlay(std::shared_ptr<Protocol::ToonResource> toon);
    void ShowYMALOverlay(int excludedToonId, std::function<void()> onEmpty);
    void SetCarouselActive(bool active, bool immediately);
    void SetRegularSliderActive(bool active, bool immediately);
    void SetToonResource(const std::shared_ptr<Protocol::ToonResource>& toon);
    void SetMediaPlayer(Platform::IMediaPlayer* player);
    Platform::IMediaPlayer* MediaPlayer() const { return _mediaPlayer; }
    void Play();
    void Pause(bool skipCallback = false);
    void ChangeSubtitlesDropdown(bool value);

    bool CanOpenOverlay() const { return _canOpenOverlay; }
    // Only stops later openings; an overlay that is already open stays.
    void SetCanOpenOverlay(bool value) { _canOpenOverlay = value; }
    bool IsOverlayOpened() const;
    bool IsNextContentShown() const;
    int LastContentTypeShown() const;
    bool IsHoveringOverTimeline() const { return _isHoveringOverTimeline; }

    // The slider's pointer entries.
    void BeginDrag();
    void DragStep();
    void EndDrag();
    void SetHovering(bool hovering) { _isHoveringOverTimeline = hovering; }

    Platform::Event<bool>& OnOverlayVisibilityChanged() { return _onOverlayVisibilityChanged; }
    Platform::Event<>& OnPlay() { return _onPlay; }
    Platform::Event<>& OnPause() { return _onPause; }
    Platform::Event<>& OnConnectionLost() { return _onConnectionLost; }

private:
    void DetectStall();
    void OnPlayerEvent(Platform::MediaEvent event);
    void UpdateHover(VideoTimelineRange range);
    void ShowHoverTime(double hoverTime, VideoTimelineRange range);
    void UpdateRegularProgress(VideoTimelineRange range);
    void UpdateBufferedSegments(VideoTimelineRange range);
    void OnOptionsToggle(bool value);
    void FadeOptionsIn();
    void FadeOptionsOut();
    void FadeSubtitlesIn();
    void FadeSubtitlesOut();
    void FadeDropdown(Platform::CanvasGroup& group, Platform::Toggle* toggle, float alpha, const void* target,
                      Platform::Node* hideAtEnd);
    const void* OptionsFadeTarget() const;
    void OpenNextContentOverlay();
    void OnCarouselIndexChanged(int index);
    void SetDisabledAudioViewActive(bool wanted);
    void ShowTopGroupsUnlessCards();
    void HideTopGroups(bool immediately);
    void FadeGroup(Platform::CanvasGroup* group, float alpha, float duration, const void* target);

    Parts _parts;
    VideoScreenManager* _videoManager = nullptr;
    Platform::IMediaPlayer* _mediaPlayer = nullptr;
    float _fadeDuration = DefaultFadeDuration;
    float _timeSliderTrashHoldSetting = 0.0f;
    // Set by pointer enter and by a drag step past the threshold, cleared by pointer exit, and
    // open to callers through SetHovering; Update shows the hover time while it holds.
    bool _isHoveringOverTimeline = false;
    float _timeSliderTrashHold = 0.0f;
    // The panel that a refused backward swipe returns to; refused swipes do not change it.
    int _lastSelectedIndex = 0;
    // Last known stall state, told by the player or judged from the display rate; no platform is
    // checked.
    bool _isAndroidVideoStalled = false;
    bool _raisingStall = false;
    // Set after the player reports Unstalled and holds DetectStall back until the rate climbs
    // above 1.
    bool _awaitingRateRecovery = false;
    float _previousProgress = 0.0f;
    bool _canOpenOverlay = true;
    bool _sliderEntriesAdded = false;
    // Scratch for UpdateBufferedSegments, kept as a member so its storage can be reused from frame
    // to frame.
    std::vector<float> _bufferedFractions;
    Platform::Event<bool> _onOverlayVisibilityChanged;
    Platform::Event<> _onPlay;
    Platform::Event<> _onPause;
    Platform::Event<> _onConnectionLost;
    // This one and _playerEvents last until OnDestroy; the five between them are reset by
    // OnDisable and taken again by OnEnable.
    Platform::Subscription _blockChanged;
    Platform::Subscription _closeZoneClick;
    Platform::Subscription _optionsToggleChanged;
    Platform::Subscription _subtitlesToggleChanged;
    Platform::Subscription _optionsBackgroundClick;
    Platform::Subscription _carouselIndexChanged;
    Platform::Subscription _playerEvents;
};

} // namespace Orvane::Media
