#pragma once
#include "platform/ui/VerticalLayoutGroup.h"
#include "src/ui/MaxPreferredSize.h"

namespace Orvane::UI {

// A column group whose preferred size can be capped.
class VerticalLayoutGroupWithMaxPreferredSize : public Platform::VerticalLayoutGroup {
public:
    MaxPreferredSize& Caps() { return _caps; }
    float PreferredWidth() const override { return _caps.Width(VerticalLayoutGroup::PreferredWidth()); }
    float PreferredHeight() const override { return _caps.Height(VerticalLayoutGroup::PreferredHeight()); }

private:
    MaxPreferredSize _caps;
};

} // namespace Orvane::UI
