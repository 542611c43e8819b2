#pragma once

namespace Platform {
class TemplateRegistry;
}

namespace Orvane::Commerce {

// The premium screen, its celebration and its entry points, and the store's coin pack views.
struct PremiumTemplates {
    static void Register(Platform::TemplateRegistry& templates);
};

} // namespace Orvane::Commerce
