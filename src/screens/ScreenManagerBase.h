/*
 * Ties the untyped stack logic of ScreenManagerCore to one concrete factory and registry type. The
 * core keeps them as base references, so both must derive from the bases it expects and outlive
 * the manager.
 */
#pragma once

#include "platform/di/Container.h"
#include "src/screens/ScreenManagerCore.h"
#include "src/screens/ScreenShowRulesRegistry.h"
#include "src/screens/UILayers.h"

namespace Orvane {

// The generic stack over one phase's factory and registry manager.
template <class FactoryType, class RegistryType>
class ScreenManagerBase : public ScreenManagerCore {
public:
    ScreenManagerBase(UILayers& uiLayers, FactoryType& screenFactory, RegistryType& screensRegistryManager,
                      ScreenShowRulesRegistry& screenShowRulesRegistry)
        : ScreenManagerCore(screenFactory, screensRegistryManager, screenShowRulesRegistry), _uiLayers(uiLayers)
    {
    }
    // Resolving by the concrete types is what gives each instantiation its own factory and
    // registry from a shared container.
    explicit ScreenManagerBase(Platform::Container& container)
        : ScreenManagerBase(container.Resolve<UILayers>(), container.Resolve<FactoryType>(),
                            container.Resolve<RegistryType>(), container.Resolve<ScreenShowRulesRegistry>())
    {
    }

protected:
    UILayers& _uiLayers;
};

} // namespace Orvane
