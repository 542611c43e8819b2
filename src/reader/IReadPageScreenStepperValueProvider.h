#pragma once

namespace Orvane::Reader {

// A plus/minus setting; the stepper shows GetValue again after each of its own steps.
template <class T>
class IReadPageScreenStepperValueProvider {
public:
    virtual ~IReadPageScreenStepperValueProvider() = default;
    virtual T GetValue() const = 0;
    virtual void Increase() = 0;
    virtual void Decrease() = 0;
};

} // namespace Orvane::Reader
