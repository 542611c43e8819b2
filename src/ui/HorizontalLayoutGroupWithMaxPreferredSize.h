#pragma once
#include "platform/ui/HorizontalLayoutGroup.h"
#include "src/ui/MaxPreferredSize.h"

namespace Orvane::UI {

// A row group whose preferred size can be capped.
class HorizontalLayoutGroupWithMaxPreferredSize : public Platform::HorizontalLayoutGroup {
public:
    MaxPreferredSize& Caps() { return _caps; }
    float PreferredWidth() const override { return _caps.Width(HorizontalLayoutGroup::PreferredWidth()); }
    float PreferredHeight() const override { return _caps.Height(HorizontalLayoutGroup::PreferredHeight()); }

private:
    MaxPreferredSize _caps;
};

} // namespace Orvane::UI
