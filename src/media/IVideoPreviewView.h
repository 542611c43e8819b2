#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/runtime/Event.h"

namespace Orvane::Protocol {
struct ToonResource;
}

namespace Orvane {

// Places of preview views that the remote configuration may give their own play mode.
struct VideoPreviewPlacementIds {
    static constexpr std::string_view ToonsTabVerticalContent = "toons_tab_vertical_content";
};

// The preview clip over a card's cover, as the cards see it.
class IVideoPreviewView {
public:
    static constexpr std::string_view TemplateName = "Media/VideoPreviewView";

    virtual ~IVideoPreviewView() = default;
    // The card's title once its cover has loaded; null clears the preview.
    virtual void Setup(const Protocol::ToonResource* toon) = 0;
    virtual void PlayVideo(bool instant) = 0;
    virtual void StopVideo(bool instant) = 0;
    virtual bool IsPlaying() const = 0;
    // The focus of the screen the view sits in; nothing while that is not known.
    virtual std::optional<bool> ScreenHasFocus() const = 0;
    // Where the card sits; the remote configuration may give that place its own play mode.
    virtual void SetPlacementId(std::string placementId) = 0;
    // True when the clip became visible, false when it stops.
    virtual Platform::Event<bool>& OnVideoStateChanged() = 0;
};

} // namespace Orvane
