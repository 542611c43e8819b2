#pragma once

#include "src/ui/buttons/MultiGraphicsButton.h"

namespace Orvane::UI {

// A multi-graphic button that is back at its normal look at once when clicked, before its
// listeners run (they usually leave the screen).
class MultiGraphicsUrlButton : public MultiGraphicsButton {
public:
    void OnPointerClick(Platform::PointerEventData& eventData) override;
};

} // namespace Orvane::UI
