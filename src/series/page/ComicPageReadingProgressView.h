#pragma once

#include "platform/scene/Component.h"

namespace Platform {
class Node;
class Slider;
class Text;
} // namespace Platform

namespace Orvane::Series {

// The share of a title's episodes already finished: a bar and a percentage, or the completed
// label once everything is read.
class ComicPageReadingProgressView final : public Platform::Component {
public:
    struct Parts {
        // Runs from 0 to 1.
        Platform::Slider* progressSlider = nullptr;
        Platform::Node* completedLabel = nullptr;
        Platform::Text* progressText = nullptr;
    };
    void SetParts(const Parts& parts) { _parts = parts; }

    void SetProgress(float progress);

private:
    Parts _parts;
};

} // namespace Orvane::Series
