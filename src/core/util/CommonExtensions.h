#pragma once
#include <cstdint>
#include <string_view>

#include "platform/render/Color.h"
#include "platform/scene/RectTransform.h"
#include "platform/scene/Vector2.h"
#include "platform/scene/Vector3.h"

namespace Orvane {

class CommonExtensions {
public:
    CommonExtensions() = delete;
    // Every component equal within a relative millionth (or a few float epsilons near zero).
    static bool Approximately(Platform::Vector3 a, Platform::Vector3 b);
    static Platform::Color WithAlpha(Platform::Color color, float alpha);
    static Platform::Color32 WithAlpha(Platform::Color32 color, std::uint8_t alpha);
    // "#RGB", "#RGBA", "#RRGGBB", "#RRGGBBAA" or a colour name; otherwise defaultColor.
    static Platform::Color ParseHtmlColor(std::string_view text, Platform::Color defaultColor);
    static Platform::Vector3 GetRectTransformCenter(const Platform::RectTransform& rect);
    static Platform::Vector2 WithX(Platform::Vector2 v, float x) { return {x, v.y}; }
    static Platform::Vector2 WithY(Platform::Vector2 v, float y) { return {v.x, y}; }
};

} // namespace Orvane
