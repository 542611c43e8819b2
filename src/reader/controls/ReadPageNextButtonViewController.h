#pragma once

#include "platform/runtime/Event.h"
#include "platform/runtime/Subscription.h"
#include "platform/scene/Component.h"

namespace Platform {
class RecyclingScroller;
class RectTransform;
} // namespace Platform

namespace Orvane::Reader {

class ReadPageNextEpisodeButtonView;
class ReadPageViewModelProviderController;

// Starts the next-episode button's pulse once the reader has idled with the button in view;
// every data update of the list arms it again.
class ReadPageNextButtonViewController : public Platform::Component {
public:
    static constexpr float DefaultIdleSeconds = 5.0f;

    // Template settings: the screen's list, its rectangle and its data-updated event.
    void SetScreenParts(Platform::RecyclingScroller* scroller, Platform::RectTransform* screenRect,
                        Platform::Event<>* scrollerDataUpdated)
    {
        _scroller = scroller;
        _screenRect = screenRect;
        _scrollerDataUpdated = scrollerDataUpdated;
    }

    void Inject(Platform::Container& container) override;
    void Construct(const ReadPageViewModelProviderController& viewModelProviderController, float idleSeconds)
    {
        _viewModelProviderController = &viewModelProviderController;
        _idleSeconds = idleSeconds;
    }
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    bool IsAnimationLaunched() const { return _animationLaunched; }

private:
    bool IsButtonVisible();
    bool FindButtonCell();
    void OnScrollerDataUpdated();

    Platform::RecyclingScroller* _scroller = nullptr;
    Platform::RectTransform* _screenRect = nullptr;
    Platform::Event<>* _scrollerDataUpdated = nullptr;
    const ReadPageViewModelProviderController* _viewModelProviderController = nullptr;
    float _idleSeconds = DefaultIdleSeconds;
    float _idleTime = 0.0f;
    bool _animationLaunched = false;
    Platform::RectTransform* _nextEpisodeButtonRectTransform = nullptr;
    ReadPageNextEpisodeButtonView* _nextEpisodeButtonView = nullptr;
    Platform::Subscription _dataUpdated;
};

} // namespace Orvane::Reader
