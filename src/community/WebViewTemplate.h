#pragma once

#include "platform/scene/TemplateRegistry.h"

namespace Platform {
class Container;
class Node;
} // namespace Platform

namespace Orvane {

class WebView;

// The scene's web view template: makes a fresh web view, injected from the scene's container,
// each time one opens.
class WebViewTemplate {
public:
    explicit WebViewTemplate(Platform::Container& container,
                             Platform::TemplateRegistry& templates = Platform::TemplateRegistry::Shared())
        : _container(container), _templates(templates)
    {
    }

    // The bar's height in canvas units.
    static constexpr float PanelHeight = 160.0f;

    static void Register(Platform::TemplateRegistry& templates);

    // A new web view under `parent`.
    WebView& Instantiate(Platform::Node& parent);

private:
    Platform::Container& _container;
    Platform::TemplateRegistry& _templates;
};

} // namespace Orvane
