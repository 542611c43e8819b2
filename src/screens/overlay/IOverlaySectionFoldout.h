#pragma once

namespace Orvane {

// A foldable section of an options panel, as the panel sees it when it closes.
class IOverlaySectionFoldout {
public:
    virtual ~IOverlaySectionFoldout() = default;
    // Folds the section when it is unfolded.
    virtual void Fold() = 0;
};

} // namespace Orvane
