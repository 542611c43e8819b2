#pragma once

namespace Platform {
class TemplateRegistry;
}

namespace Orvane::Series {

// The other-formats column and its icon.
struct TryOtherFormatsTemplates {
    // Canvas units of one icon.
    static constexpr float ViewWidth = 190;
    static constexpr float ViewHeight = 52;
    static constexpr float Spacing = 16;
    // The icons' place among the column's others.
    static constexpr int ViewPriority = 10;

    static void Register(Platform::TemplateRegistry& templates);
};

} // namespace Orvane::Series
