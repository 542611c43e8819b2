#pragma once

#include "platform/di/ITickable.h"
#include "platform/runtime/Subscription.h"
#include "src/community/IWebViewService.h"
#include "src/screens/IScreenOverlay.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace Orvane {

class IScreenManager;

// Whether the back key went down this frame; the engine's input when none is given.
using BackKeyProbe = std::function<bool()>;

// The back key for the running app: the open web view first, then the newest overlay, then the
// top screen; nothing while an early popup is open, as the early stack's handler takes it.
class BackButtonHandler : public Platform::ITickable {
public:
    BackButtonHandler(IScreenManager& screenManager, IScreenManager& earlyScreenManager,
                      Ugmc::IWebViewService& webViewService, BackKeyProbe backKeyDown = {});

    void Tick() override;
    // What one press of the back key does.
    void OnBackKey();

    // An overlay registered twice is kept once.
    void AddOverlay(IScreenOverlay& screenOverlay);
    void RemoveOverlay(IScreenOverlay& screenOverlay);

private:
    IScreenManager& _screenManager;
    IScreenManager& _earlyScreenManager;
    Ugmc::IWebViewService& _webViewService;
    BackKeyProbe _backKeyDown;
    std::vector<IScreenOverlay*> _overlays;
    // The early handler ticks first: a press that closed the last early popup is not this one's.
    std::int64_t _earlyStackChangedFrame = -1;
    Platform::Subscription _earlyStackChanged;
};

// The back key for the start-up popups: the early stack's top screen takes it.
class EarlyScreensBackButtonHandler : public Platform::ITickable {
public:
    EarlyScreensBackButtonHandler(IScreenManager& earlyScreenManager, BackKeyProbe backKeyDown = {});

    void Tick() override;
    void OnBackKey();

private:
    IScreenManager& _earlyScreenManager;
    BackKeyProbe _backKeyDown;
};

} // namespace Orvane
