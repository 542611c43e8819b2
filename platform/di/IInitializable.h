#pragma once

namespace Platform {

// A container discovers this interface on the services it creates or is given.
class IInitializable {
public:
    virtual ~IInitializable() = default;

    // Called once after every service of its container has been created.
    virtual void Initialize() = 0;
};

} // namespace Platform
