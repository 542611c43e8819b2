#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace Orvane {

enum class DeepLinkCategoryType : std::int32_t { None = 0, AppContent = 1, UGMC = 2 };

// A deferred deep link: a title by its semantic id, or a community page address. No link at
// all is an empty optional, never a payload of category None.
struct DeepLinkPayload {
    DeepLinkCategoryType categoryType = DeepLinkCategoryType::None;
    std::optional<std::string> payload;

    bool operator==(const DeepLinkPayload&) const = default;
};

} // namespace Orvane
