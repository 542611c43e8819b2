#pragma once

namespace Platform {

// A container discovers this interface on the services it creates or is given.
class IDisposable {
public:
    virtual ~IDisposable() = default;

    // Called when its container is destroyed, before any service of it is deleted.
    virtual void Dispose() = 0;
};

} // namespace Platform
