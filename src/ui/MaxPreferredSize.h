#pragma once
#include <algorithm>

namespace Orvane::UI {

// Optional caps on a layout group's preferred width and height.
struct MaxPreferredSize {
    bool _useMaxPreferredWidth = false;
    float _maxPreferredWidth = 0.0f;
    bool _useMaxPreferredHeight = false;
    float _maxPreferredHeight = 0.0f;

    float Width(float own) const { return _useMaxPreferredWidth ? std::min(_maxPreferredWidth, own) : own; }
    float Height(float own) const { return _useMaxPreferredHeight ? std::min(_maxPreferredHeight, own) : own; }
};

} // namespace Orvane::UI
