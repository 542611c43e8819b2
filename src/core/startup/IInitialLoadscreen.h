#pragma once

namespace Orvane {

// What the start-up driver tells the loading screen.
class IInitialLoadscreen {
public:
    virtual ~IInitialLoadscreen() = default;
    // Progress as a fraction from 0 to 1.
    virtual void SetProgress(float progress) = 0;
    // Fades the loading screen out and destroys it.
    virtual void Close() = 0;
};

} // namespace Orvane
