#pragma once

#include <string_view>

#include "platform/runtime/Event.h"
#include "platform/scene/Component.h"
#include "platform/tween/Tween.h"

namespace Orvane::Reader {

class ReadPageScreen;
class ReadPageViewModelProviderController;

// Animated jumps of the reader's list to its top, its bottom or an episode's start; one at a
// time, longer the further the list has to travel.
class ReadPageScrollController : public Platform::Component {
public:
    static constexpr std::string_view LogChannel = "ReadPageScrollController";

    // Template settings.
    void SetScreen(ReadPageScreen* screen) { _screen = screen; }
    void SetScrollDurations(float minSeconds, float maxSeconds)
    {
        _minScrollDurationSeconds = minSeconds;
        _maxScrollDurationSeconds = maxSeconds;
    }

    void Inject(Platform::Container& container) override;
    void OnDestroy() override;

    void ScrollToTop();
    void ScrollToBottom();
    void ScrollToEpisodeStart(int episodeId);

    bool ScrollInProgress() const { return _scrollInProgress; }
    Platform::Event<bool>& OnScrollInProgressFlagChanged() { return _onScrollInProgressFlagChanged; }

private:
    void ScrollToIndex(int dataIndex);
    void SetScrollInProgress(bool value);

    ReadPageScreen* _screen = nullptr;
    ReadPageViewModelProviderController* _viewModelProviderController = nullptr;
    float _minScrollDurationSeconds = 0.5f;
    float _maxScrollDurationSeconds = 1.3f;
    bool _scrollInProgress = false;
    Platform::Event<bool> _onScrollInProgressFlagChanged;
    Platform::Tween _tween;
};

} // namespace Orvane::Reader
