/*
 * Registers a template whose builder names the root node after the screen type, stretches it over
 * its parent and adds the WebViewFakeScreen component, with no children.
 */
#include "src/community/WebViewFakeScreen.h"

#include "platform/scene/Node.h"
#include "platform/scene/RectTransform.h"
#include "platform/scene/TemplateRegistry.h"

#include <string>

namespace Orvane {

void WebViewFakeScreen::RegisterTemplate(Platform::TemplateRegistry& templates)
{
    templates.Register(std::string(TemplatePath), [](Platform::Node& root) {
        root.SetName(std::string(ScreenType));
        root.Transform().FillParent();
        root.AddComponent<WebViewFakeScreen>();
    });
}

} // namespace Orvane
