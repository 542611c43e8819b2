#pragma once

namespace Platform {

class Container;

// Objects that a container does not create itself (scene components, objects built from a
// template) receive their dependencies through this hook; the scene layer calls it with the
// owning scope's container before Awake. Keep references to resolved services, never ownership.
class IInjectable {
public:
    virtual ~IInjectable() = default;

    virtual void Inject(Container& container) = 0;
};

} // namespace Platform
