#pragma once

#include <optional>
#include <string_view>

#include "src/backend/records/ToonTypeSingle.h"

namespace Orvane::Discovery {

// The similar-titles strip.
class IYouMayAlsoLike {
public:
    // The strip's template, for the modules below this one that host it.
    static constexpr std::string_view TemplatePath = "Discovery/YouMayAlsoLike";
    // The height the template is laid out for; a shorter slot scales it down.
    static constexpr float TemplateHeight = 600;

    virtual ~IYouMayAlsoLike() = default;
    // Reloads its list when the type or the excluded title changed.
    virtual void SetContentType(std::optional<Protocol::ToonTypeSingle> contentType,
                                std::optional<int> excludedToonId) = 0;
};

} // namespace Orvane::Discovery
