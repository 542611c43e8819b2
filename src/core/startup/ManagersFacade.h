#pragma once

#include "platform/di/Container.h"

namespace Orvane {

// The root of the managers container. Creating one through its factory builds the regular
// phase as a child of the early container; the child lives until the early one goes.
class ManagersFacade {
public:
    class Factory : public Platform::SubContainerFactory<ManagersFacade> {
    public:
        // `installer` is the regular phase; the facade itself is bound before it.
        Factory(Platform::Container& parent, Platform::Installer installer);
    };
};

} // namespace Orvane
