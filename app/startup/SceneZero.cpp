#include "app/startup/SceneZero.h"

#include "platform/di/Container.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "platform/ui/GraphicRaycaster.h"
#include "src/core/localization/ILocalizationManager.h"
#include "src/core/startup/InitialLoadscreen.h"
#include "src/engagement/IAnalyticsController.h"
#include "src/screens/UILayers.h"
#include "src/screens/UiBlocker.h"

namespace Orvane::Startup {

SceneZero::SceneZero(Platform::Scene& scene, Platform::Container& early) : _early(early)
{
    _root = &scene.CreateNode("UI");
    // Layouts are written for a 1080 × 1920 phone; other window sizes scale them.
    UILayers::AddCanvas(*_root);
    // Without it no tap on the window reaches a button.
    _root->AddComponent<Platform::GraphicRaycaster>();
    _layers = &UILayers::CreateUnder(*_root);
    _loadscreen = &InitialLoadscreen::CreateUnder(_layers->Loadscreen());

    // Last under the canvas: it lies over every layer, the start-up popups included.
    _blocker = &UiBlocker::CreateUnder(*_root);
}

SceneZero::~SceneZero()
{
    Dispose();
}

void SceneZero::Initialize()
{
    _loadscreen->SetServices(_early.TryResolve<Localization::ILocalizationManager>(),
                             _early.TryResolve<Analytics::IAnalyticsController>());
}

void SceneZero::Dispose()
{
    if (!_root)
        return;
    // Destroyed at once, not at the end of the frame: this runs before the early services are
    // disposed and deleted, and no component, tween or routine of the old scene may reach
    // them afterwards (a bar still moving would refresh its text through a deleted manager).
    Platform::Scene& scene = _root->GetScene();
    _root->SetActive(false);
    _root->Destroy();
    _root = nullptr;
    scene.RunDestroy();
}

} // namespace Orvane::Startup
