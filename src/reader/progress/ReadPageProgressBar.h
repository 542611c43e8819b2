#pragma once

#include "platform/scene/Component.h"

namespace Platform {
class RectTransform;
}

namespace Orvane::Reader {

class ReadPageScreen;

// A vertical bar that grows with the scroll position of the whole list (every loaded episode).
class ReadPageProgressBar : public Platform::Component {
public:
    // Template settings.
    void SetScreen(ReadPageScreen* screen) { _screen = screen; }
    void SetProgressBar(Platform::RectTransform* bar) { _progressBar = bar; }

    void Start() override;
    // After every other frame step, so the bar shows where the list ended up.
    void LateUpdate() override { Refresh(); }

private:
    void Refresh();

    ReadPageScreen* _screen = nullptr;
    Platform::RectTransform* _progressBar = nullptr;
    float _screenHeight = 0.0f;
    float _previousProgress = -1.0f;
};

} // namespace Orvane::Reader
