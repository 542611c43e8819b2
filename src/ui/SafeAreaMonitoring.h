#pragma once
#include <string_view>

#include "platform/runtime/WeakRef.h"
#include "platform/scene/Component.h"
#include "platform/scene/Rect.h"
#include "platform/scene/RectTransform.h"
#include "src/ui/SafeAreaBehaviourConfig.h"

namespace Orvane::UI {

// Watches the phone's safe area, the screen size, the orientation and its own place in the
// hierarchy once per frame, and hands the safe area (screen pixels, origin bottom-left) to
// its subclass whenever one of them changed. Insets are given in root-canvas units.
class SafeAreaMonitoring : public Platform::Component {
public:
    static constexpr std::string_view LogChannel = "SafeAreaMonitoring";

    void Awake() override;
    void Update() override { Refresh(false); }
    void OnTransformParentChanged() override;

    float Top() const;
    float Bottom() const;
    float Left() const;
    float Right() const;
    float RootCanvasWidth() const;
    float RootCanvasHeight() const;

    const SafeAreaBehaviourConfig* Config() const { return _safeAreaBehaviourConfig; }
    void SetConfig(const SafeAreaBehaviourConfig* config) { _safeAreaBehaviourConfig = config; }
    bool HasConfig() const { return _safeAreaBehaviourConfig != nullptr; }
    SafeAreaHandlingMode IosBottomHandlingMode() const;
    float IosBottomValue() const;
    bool ShowValueField() const { return !HasConfig() && _iosBottomHandlingMode != SafeAreaHandlingMode::Keep; }

protected:
    // Takes what the subclass keeps from creation (its rectangle, the padding to grow).
    virtual void CaptureOnCreate() { }
    virtual void ApplySafeArea(Platform::Rect safeArea) = 0;
    void Refresh(bool force);
    Platform::Rect ModifySafeArea(Platform::Rect safeArea) const;
    // Identity on this platform: the bottom-handling settings are for iOS.
    virtual float ModifyBottomSafeArea(float originalBottom) const { return originalBottom; }

private:
    void FindRootCanvas();

    const SafeAreaBehaviourConfig* _safeAreaBehaviourConfig = nullptr;
    SafeAreaHandlingMode _iosBottomHandlingMode = SafeAreaHandlingMode::Keep;
    float _iosBottomValue = 0.0f;
    Platform::Rect _lastSafeArea{0, 0, 0, 0};
    int _lastScreenWidth = 0;
    int _lastScreenHeight = 0;
    int _lastOrientation = 5; // the engine's auto-rotation value: never a real orientation
    bool _parentChanged = false;
    Platform::WeakRef<Platform::RectTransform> _rootCanvasRectTransform;
};

} // namespace Orvane::UI
