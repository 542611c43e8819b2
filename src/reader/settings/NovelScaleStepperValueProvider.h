/*
 * Declares a base for steppers over a single scale. The derived class decides at construction
 * which controller methods are used, and the controller they are called on arrives later by
 * injection or setter.
 */
#pragma once

#include <string>

#include "platform/scene/Component.h"
#include "src/reader/IReadPageScreenStepperValueProvider.h"
#include "src/reader/ReadPageNovelSettingsController.h"

namespace Orvane::Reader {

// A novel typography scale of the settings controller, shown as a percentage and stepped by it.
class NovelScaleStepperValueProvider : public Platform::Component,
                                       public IReadPageScreenStepperValueProvider<std::string> {
public:
    void Inject(Platform::Container& container) override;
    void SetSettingsController(ReadPageNovelSettingsController* controller) { _settingsController = controller; }

    std::string GetValue() const override;
    void Increase() override;
    void Decrease() override;

protected:
    struct Scale {
        float (ReadPageNovelSettingsController::*value)() const;
        // Both step pointers have the same type, so swapping them in an initializer still compiles
        // and reverses the stepper.
        void (ReadPageNovelSettingsController::*increase)();
        void (ReadPageNovelSettingsController::*decrease)();
    };
    // Protected, so that a provider is made through a derived class that names its methods.
    explicit NovelScaleStepperValueProvider(Scale scale) : _scale(scale) { }

private:
    Scale _scale;
    ReadPageNovelSettingsController* _settingsController = nullptr;
};

} // namespace Orvane::Reader
