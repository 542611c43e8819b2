#pragma once

#include "platform/runtime/Event.h"

namespace Platform {

// Whether the device's sound is muted. A desktop has no such switch: false unless set (tests).
class DeviceMuteState {
public:
    bool IsMuted() const { return _muted; }
    void SetMuted(bool muted)
    {
        if (muted == _muted)
            return;
        _muted = muted;
        _onMuteChanged.Invoke(muted);
    }
    Event<bool>& OnMuteChanged() { return _onMuteChanged; }

private:
    bool _muted = false;
    Event<bool> _onMuteChanged;
};

} // namespace Platform
