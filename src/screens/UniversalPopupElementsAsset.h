#pragma once

#include "platform/scene/TemplateRegistry.h"

namespace Orvane {

// The element templates the universal popup fills its slots with.
struct UniversalPopupElementsAsset {
    // Roots carry a UI::TextButton.
    Platform::TemplateRegistry::Builder noTextButton;
    Platform::TemplateRegistry::Builder yesTextButton;
    // Root carries a UI::BulletedListRow.
    Platform::TemplateRegistry::Builder bulletedListRow;
    Platform::TemplateRegistry::Builder warningImage;
    Platform::TemplateRegistry::Builder logoImage;

    // The app's own element templates.
    static const UniversalPopupElementsAsset& Default();
};

} // namespace Orvane
