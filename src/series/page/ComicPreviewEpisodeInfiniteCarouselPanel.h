#pragma once

#include "src/ui/carousel/InfiniteCarouselPanel.h"

namespace Platform {
class CanvasGroup;
}
namespace Orvane::UI {
class LoadableImage;
}

namespace Orvane::Series {

// One cover of the preview popup; the covers beside the centred one are dimmed.
class ComicPreviewEpisodeInfiniteCarouselPanel final : public UI::InfiniteCarouselPanel {
public:
    static constexpr float DefaultMinAlpha = 0.5f;

    struct Parts {
        UI::LoadableImage* loadableImage = nullptr;
        Platform::CanvasGroup* canvasGroup = nullptr;
        float minAlpha = DefaultMinAlpha;
    };
    void SetParts(const Parts& parts) { _parts = parts; }

    void SetSelected(float value) override;

    UI::LoadableImage* LoadableImage() const { return _parts.loadableImage; }
    Platform::CanvasGroup* CanvasGroup() const { return _parts.canvasGroup; }

private:
    Parts _parts;
};

} // namespace Orvane::Series
