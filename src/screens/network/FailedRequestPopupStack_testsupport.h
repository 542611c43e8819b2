/*
 * Gives tests a real screen manager whose popups come from a registered template. Open builds the
 * object graph, registers the template and then builds the container; the other methods except
 * Clear's callers' checks of created go through that graph, so Open must come first.
 */
#pragma once

#include "platform/di/Container.h"
#include "platform/runtime/Loop.h"
#include "platform/scene/Scene.h"
#include "platform/scene/TemplateRegistry.h"
#include "src/screens/ScreenManager.h"
#include "src/screens/ScreensRegistryManager.h"
#include "src/screens/ScreenShowRulesRegistry.h"
#include "src/screens/UILayers.h"
#include "src/screens/network/FailedRequestPopup.h"

#include <memory>

namespace Orvane::Testing {

// The regular screen stack with the failed-request popup's template, on a scene of the given
// loop; Open it before building the error screens service on Manager().
class FailedRequestPopupStack {
public:
    void Open(Platform::Loop& loop)
    {
        _parts = std::make_unique<Parts>(loop);
        FailedRequestPopup::RegisterTemplate(_parts->templates);
        // Counts activations of screens of whatever type. The handler captures this, so the stack
        // must not move while it is open.
        _activated = _parts->manager.OnScreenActivated().Subscribe([this](BaseScreen&) { ++created; });
        _parts->container.Build();
    }
    ScreenManager& Manager() { return _parts->manager; }

    // Looks at the top screen alone: null means an empty stack or another kind of screen on top.
    FailedRequestPopup* Popup() const
    {
        BaseScreen* top = _parts->manager.GetTopScreen();
        return top ? dynamic_cast<FailedRequestPopup*>(top) : nullptr;
    }
    bool Empty() const { return _parts->manager.Screens().empty(); }
    // Leaves the stack empty at once.
    void Clear()
    {
        // The top is read again after each close, so the loop ends only because a closed screen
        // leaves the stack before CloseScreen returns.
        while (BaseScreen* top = _parts->manager.GetTopScreen())
            _parts->manager.CloseScreen(*top, true, true);
    }

    int created = 0;

private:
    // Members are built in this order and destroyed in reverse. The later ones take references to
    // the earlier ones, for example manager to layers, factory, registryManager and rules, so the
    // order must stay.
    struct Parts {
        explicit Parts(Platform::Loop& loop) : scene(loop) { }
        Platform::Scene scene;
        Platform::TemplateRegistry templates;
        Platform::Container container;
        UILayers& layers = UILayers::CreateUnder(scene.CreateNode("UI"));
        ScreensRegistry registry;
        ScreensRegistryManager registryManager{registry};
        ScreenShowRulesRegistry rules;
        ScreenFactoryRegularInitialization factory{container, templates};
        ScreenManager manager{layers, factory, registryManager, rules};
    };
    std::unique_ptr<Parts> _parts;
    Platform::Subscription _activated;
};

} // namespace Orvane::Testing
