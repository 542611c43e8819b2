/*
 * Declares the concrete preview, which is at once a component with lifecycle hooks, the
 * IVideoPreviewView that other code drives, and a receiver of pointer presses. The playing flag
 * and the fade stay in the base class: StopVideo, IsPlaying and ScreenHasFocus only forward there,
 * while Setup, PlayVideo and SetUrl have their own versions here. On top of the base it keeps a
 * play mode, a scroll rect, an on-screen dispatcher and two subscriptions.
 */
#pragma once

#include <array>
#include <string>

#include "platform/input/EventHandlers.h"
#include "platform/runtime/Subscription.h"
#include "platform/scene/Vector3.h"
#include "src/media/IVideoPreviewView.h"
#include "src/media/preview/VideoPreviewViewBase.h"

namespace Platform {
class ScrollRect;
}
namespace Orvane::UI {
class RectFullyOnScreenEventDispatcher;
}

namespace Orvane {

namespace Config {
class GameBalanceController;
}

// The preview of a title card: plays by its play mode, when on screen, on a touch, and with the
// focus of its screen.
class VideoPreviewView final : public VideoPreviewViewBase,
                               public IVideoPreviewView,
                               public Platform::IPointerDownHandler {
public:
    void Inject(Platform::Container& container) override;
    // Only stores the pointer: it neither starts nor ends a subscription, and it takes no
    // ownership.
    void SetDispatcher(UI::RectFullyOnScreenEventDispatcher* dispatcher)
    {
        _rectFullyOnScreenEventDispatcher = dispatcher;
    }
    // Changes the default alone; PlayMode() reads _playMode and gives the same answer right after
    // this call.
    void SetPlayModeByDefault(VideoPreviewPlayMode mode) { _playModeByDefault = mode; }

    // IVideoPreviewView
    void Setup(const Protocol::ToonResource* toon) override;
    void PlayVideo(bool instant) override;
    // The base StopVideo is not virtual and this override hides it, so the qualified name is
    // needed: a plain StopVideo(instant) would call itself without end.
    void StopVideo(bool instant) override { VideoPreviewViewBase::StopVideo(instant); }
    bool IsPlaying() const override { return VideoPreviewViewBase::IsPlaying(); }
    std::optional<bool> ScreenHasFocus() const override { return VideoPreviewViewBase::ScreenHasFocus(); }
    void SetPlacementId(std::string placementId) override { _optionalPlacementId = std::move(placementId); }
    Platform::Event<bool>& OnVideoStateChanged() override { return VideoStateChanged(); }

    // The base Setup calls SetUrl virtually, so this version also receives the URLs found there.
    void SetUrl(const std::string& url) override;
    void OnPointerDown(Platform::PointerEventData& eventData) override;
    VideoPreviewPlayMode PlayMode() const { return _playMode; }
    // The image lies wholly outside the screen.
    bool IsFullyOutsideScreen();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnTransformParentChanged() override;
    void Update() override;

protected:
    std::string_view LogChannel() const override { return "VideoPreviewView"; }
    void OnScreenFocusChanged(std::optional<bool> hasFocus) override;

private:
    void FindScrollRect();
    static Platform::Event<Platform::ScrollRect*>& OnStopScrollRectPlayback();

    UI::RectFullyOnScreenEventDispatcher* _rectFullyOnScreenEventDispatcher = nullptr;
    VideoPreviewPlayMode _playModeByDefault = VideoPreviewPlayMode::LastInteractedInContainer;
    std::string _optionalPlacementId;
    Config::GameBalanceController* _gameBalanceController = nullptr;
    bool _isDispatcherSubscribed = false;
    VideoPreviewPlayMode _playMode = VideoPreviewPlayMode::LastInteractedInContainer;
    Platform::ScrollRect* _scrollRect = nullptr;
    std::array<Platform::Vector3, 4> _rectPoints{};
    Platform::Subscription _dispatcher;
    Platform::Subscription _stopScrollRect;
};

} // namespace Orvane
