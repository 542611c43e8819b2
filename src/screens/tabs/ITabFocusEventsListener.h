#pragma once

namespace Orvane {

// A tab's content, told when it becomes the tab the user sees and when it stops being it.
class ITabFocusEventsListener {
public:
    virtual ~ITabFocusEventsListener() = default;
    virtual void OnTabFocusEnter() = 0;
    virtual void OnTabFocusLeave() = 0;
};

} // namespace Orvane
