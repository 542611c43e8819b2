#pragma once

namespace Platform {
class TemplateRegistry;
}

namespace Orvane::Series {

// The stored like and favourite toggles: an icon that fills while on, the count beside it and
// a caption below.
class LikesFavoritesTemplates final {
public:
    LikesFavoritesTemplates() = delete;

    static constexpr float Width = 300.0f;
    static constexpr float Height = 112.0f;

    static void Register(Platform::TemplateRegistry& templates);
};

} // namespace Orvane::Series
