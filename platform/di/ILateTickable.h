#pragma once

namespace Platform {

// A container discovers this interface on the services it creates or is given.
class ILateTickable {
public:
    virtual ~ILateTickable() = default;

    // Called every frame in the loop's LateTicks phase.
    virtual void LateTick() = 0;
};

} // namespace Platform
