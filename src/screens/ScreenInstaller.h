#pragma once

#include "platform/di/Container.h"
#include "platform/scene/Component.h"

namespace Orvane {

class BaseScreen;

// Gives a screen template its own dependency scope, in which the screen itself is bound, so
// that the screen's parts can receive it by injection. The scope dies with the screen.
class ScreenInstaller : public Platform::Component {
public:
    void SetScreen(BaseScreen* screen) { _screen = screen; }
    BaseScreen* Screen() const { return _screen; }

    // Binds the screen (and what a subclass adds) in the screen's scope.
    virtual void InstallBindings(Platform::Container& container);

    // Called by the factory: makes the scope under `parent` and keeps it until destroyed.
    Platform::Container& CreateScope(Platform::Container& parent);
    void OnDestroy() override;

private:
    BaseScreen* _screen = nullptr;
    Platform::Container* _parent = nullptr;
    Platform::Container* _scope = nullptr;
    // The parent may go first (the app's containers end before its scene); the scope went with it.
    Platform::CancellationToken _parentLifetime;
};

} // namespace Orvane
