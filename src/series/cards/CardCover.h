#pragma once

namespace Platform {
class AspectRatioFitter;
}
namespace Orvane::UI {
class LoadableImage;
}

namespace Orvane::Series {

// What the cards do with a cover that has just loaded.
struct CardCover {
    // The fitter envelopes its parent with the loaded picture's width to height.
    static void EnvelopeParent(const UI::LoadableImage& cover, Platform::AspectRatioFitter* fitter);
};

} // namespace Orvane::Series
