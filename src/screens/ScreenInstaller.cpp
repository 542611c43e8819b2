/*
 * Creates a child container for one screen and destroys it together with the screen, unless the
 * parent container has ended already.
 */
#include "src/screens/ScreenInstaller.h"

#include "src/screens/BaseScreen.h"

namespace Orvane {

void ScreenInstaller::InstallBindings(Platform::Container& container)
{
    if (_screen)
        container.Bind<BaseScreen>().FromInstance(*_screen);
}

Platform::Container& ScreenInstaller::CreateScope(Platform::Container& parent)
{
    _parent = &parent;
    _parentLifetime = parent.Lifetime();
    _scope = &parent.CreateChild([this](Platform::Container& scope) { InstallBindings(scope); });
    return *_scope;
}

void ScreenInstaller::OnDestroy()
{
    // Once the parent's lifetime is cancelled, _parent may dangle, so the token is checked before
    // the pointer is used.
    if (_parent && _scope && !_parentLifetime.IsCancellationRequested())
        _parent->DestroyChild(*_scope);
    _scope = nullptr;
}

} // namespace Orvane
