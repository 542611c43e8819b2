#pragma once

namespace Platform {

// A container discovers this interface on the services it creates or is given.
class ITickable {
public:
    virtual ~ITickable() = default;

    // Called every frame in the loop's Ticks phase.
    virtual void Tick() = 0;
};

} // namespace Platform
