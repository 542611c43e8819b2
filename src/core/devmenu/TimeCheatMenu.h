/*
 * Declares a scene component that shows the clock times and lets a developer shift the server
 * clock, either now or for the next session. It works through a TimeManager and three views, all
 * held as plain pointers that start out null. The test sets the services and views while the node
 * is inactive and only then activates it, so the page has them when it wakes.
 */
#pragma once

#include "platform/runtime/Subscription.h"
#include "platform/scene/Component.h"

#include <string>

namespace Platform {
class Text;
class Toggle;
} // namespace Platform

namespace Orvane {
class TimeManager;
} // namespace Orvane

namespace Orvane::Cheats {

// The time page: the clocks and the developer offsets of the server clock.
class TimeCheatMenu : public Platform::Component {
public:
    void Inject(Platform::Container& container) override;
    // Keeps a pointer and takes no ownership, so the manager has to outlive the page's use of it.
    void SetServices(TimeManager& timeManager) { _timeManager = &timeManager; }
    void SetViews(Platform::Toggle* keepBetweenLaunchesToggle, Platform::Text* timeText,
                  Platform::Text* nextSessionText)
    {
        _keepBetweenLaunchesToggle = keepBetweenLaunchesToggle;
        _timeText = timeText;
        _nextSessionText = nextSessionText;
    }

    void OnEnable() override;
    void Start() override;
    void Update() override;

    void AddSeconds(double seconds);
    void AddHours(double hours);
    void ResetOffset();
    void AddNextSessionSeconds(double seconds);
    void AddNextSessionHours(double hours);
    void ResetNextSessionOffset();

    // "UTC: …\nLocal:…\nOffset: …" of the clocks now.
    std::string TimeText() const;
    std::string NextSessionText() const;

private:
    void AddToOffset(double seconds);
    void AddToNextSessionOffset(double seconds);
    void Refresh();
    void RefreshNextSession();

    TimeManager* _timeManager = nullptr;
    Platform::Toggle* _keepBetweenLaunchesToggle = nullptr;
    Platform::Text* _timeText = nullptr;
    Platform::Text* _nextSessionText = nullptr;
    Platform::Subscription _toggleChanged;
};

} // namespace Orvane::Cheats
