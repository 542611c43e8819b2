#pragma once

#include "platform/di/Container.h"

namespace Orvane {

// The root of the managers container. Creating one through its factory builds the regular
// phase as a child of the early container; the child lives until the early one goes.
class ManagersFacade {
public:
    explicit ManagersFacade(Platform::Container& container) : _container(container) { }
    // The managers container itself.
    Platform::Container& Container() const { return _container; }

    class Factory : public Platform::SubContainerFactory<ManagersFacade> {
    public:
        // `installer` is the regular phase; the facade itself is bound before it.
        Factory(Platform::Container& parent, Platform::Installer installer);
    };

private:
    Platform::Container& _container;
};

} // namespace Orvane
