/*
 * Turns a template path into a live, injected screen. The order matters: the template is
 * instantiated inactive, the scope is chosen, the subtree is injected, and only then is the root
 * activated, so its components find their dependencies in place. Failures are logged and give
 * null.
 */
#include "src/screens/ScreenFactory.h"

#include "src/core/logging/Vessik.h"
#include "src/screens/BaseScreen.h"
#include "src/screens/ScreenInstaller.h"

#include <exception>
#include <string>

namespace Orvane {

BaseScreen* ScreenFactoryBase::Create(std::string_view path, Platform::Node& parent)
{
    if (!_templates.Contains(path)) {
        Vessik::LogError("Unable to create a screen, no template at " + std::string(path), LogChannel);
        return nullptr;
    }
    Platform::Node* root = nullptr;
    try {
        // Built inactive so that the screen's own scope exists before any injection.
        root = &_templates.Instantiate(path, &parent, false);
    } catch (const std::exception& e) {
        Vessik::LogError("Unable to create a screen from " + std::string(path) + ": " + e.what(), LogChannel);
        return nullptr;
    }
    auto* screen = root->GetComponent<BaseScreen>();
    if (!screen) {
        Vessik::LogError("Unable to create a screen, the template at " + std::string(path) + " has none", LogChannel);
        // The node is already attached to the parent, so it has to be removed here or it would
        // stay there without a screen.
        root->Destroy();
        return nullptr;
    }
    Platform::Container* scope = &_container;
    if (auto* installer = root->GetComponent<ScreenInstaller>()) {
        // A screen set on the installer beforehand is kept. This must come before CreateScope,
        // whose bindings read it.
        if (!installer->Screen())
            installer->SetScreen(screen);
        scope = &installer->CreateScope(_container);
    }
    Platform::InjectSubtree(*root, *scope);
    root->SetActive(true);
    return screen;
}

} // namespace Orvane
