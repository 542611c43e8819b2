#pragma once

#include "platform/di/Container.h"
#include "platform/scene/TemplateRegistry.h"

#include <string_view>

namespace Orvane {

class BaseScreen;

// Makes a screen from the template registered under a resource path, injected from the
// factory's container (or from the screen's own scope when its template has an installer).
class ScreenFactoryBase {
public:
    static constexpr std::string_view LogChannel = "ScreenFactory";

    explicit ScreenFactoryBase(Platform::Container& container,
                               Platform::TemplateRegistry& templates = Platform::TemplateRegistry::Shared())
        : _container(container), _templates(templates)
    {
    }
    virtual ~ScreenFactoryBase() = default;

    // The template's screen, active under `parent` with the template's local placement; null
    // (logged) when no template is registered under the path or it carries no screen.
    BaseScreen* Create(std::string_view path, Platform::Node& parent);

private:
    Platform::Container& _container;
    Platform::TemplateRegistry& _templates;
};

// The regular phase's factory: screens injected from the managers container.
class ScreenFactoryRegularInitialization : public ScreenFactoryBase {
public:
    using ScreenFactoryBase::ScreenFactoryBase;
};

// The early phase's factory: screens injected from the scene's container.
class ScreenFactoryEarlyInitialization : public ScreenFactoryBase {
public:
    using ScreenFactoryBase::ScreenFactoryBase;
};

} // namespace Orvane
