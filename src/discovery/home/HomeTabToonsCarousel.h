#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/Subscription.h"
#include "src/backend/records/ToonResource.h"
#include "src/backend/resources/CoverType.h"
#include "src/discovery/home/HomeTabBlock.h"
#include "src/ui/carousel/InfiniteCarouselPanel.h"

namespace Platform {
class Button;
class CanvasGroup;
class Container;
class RectTransform;
class Text;
} // namespace Platform
namespace Orvane {
class IVideoPreviewView;
}
namespace Orvane::Series {
class ComicPageScreensManager;
class ContentCategoryTag;
class FavoritesManager;
class LikesManager;
} // namespace Orvane::Series
namespace Orvane::UI {
class InfiniteCarousel;
class InfiniteCarouselAutoScroller;
class LoadableImage;
} // namespace Orvane::UI

namespace Orvane::Discovery {

// One featured title of the top carousel: the centred one grows to its focused height and
// shows its name and tags.
class HomeTabToonsCarouselItem : public UI::InfiniteCarouselPanel {
public:
    static constexpr std::string_view LogChannel = "HomeTabToonsCarouselItem";

    struct Parts {
        Protocol::CoverType coverType = Protocol::CoverType::Vertical;
        UI::LoadableImage* cover = nullptr;
        Platform::Button* button = nullptr;
        Platform::RectTransform* maskContainer = nullptr;
        float focusedHeight = 0;
        float unfocusedHeight = 0;
        Platform::CanvasGroup* bottomContainerCanvasGroup = nullptr;
        Series::ContentCategoryTag* contentCategoryTag = nullptr;
        Platform::Text* nameText = nullptr;
        Platform::Text* tag0Text = nullptr;
        Platform::Text* tag1Text = nullptr;
    };
    void SetParts(const Parts& parts) { _parts = parts; }

    void Inject(Platform::Container& container) override;
    void Start() override;
    void OnDestroy() override { _clicked.Reset(); }

    void SetSelected(float value) override;
    virtual void SetToon(std::shared_ptr<Protocol::ToonResource> toon);

    const std::shared_ptr<Protocol::ToonResource>& Toon() const { return _toon; }
    // The shown title's id, or nothing.
    std::optional<std::string> DebugToonName() const;
    bool DebugHasUrl() const;
    void Click();

protected:
    Parts _parts;
    std::shared_ptr<Protocol::ToonResource> _toon;

private:
    Series::ComicPageScreensManager* _comicPageScreensManager = nullptr;
    Series::FavoritesManager* _favoritesManager = nullptr;
    Series::LikesManager* _likesManager = nullptr;
    Platform::Subscription _clicked;
};

// A featured show: its preview plays while it is the centred item of the carousel.
class HomeTabShowsCarouselItem final : public HomeTabToonsCarouselItem {
public:
    static constexpr float PlaySelectionThreshold = 0.9f;

    void SetVideoPreviewView(IVideoPreviewView* view) { _videoPreviewView = view; }
    IVideoPreviewView* VideoPreviewView() const { return _videoPreviewView; }

    void SetSelected(float value) override;
    void SetToon(std::shared_ptr<Protocol::ToonResource> toon) override;
    void Update() override { PlayIfNeeded(true); }

private:
    void PlayIfNeeded(bool instant);

    IVideoPreviewView* _videoPreviewView = nullptr;
    float _selected = 0;
};

// The featured titles above a category's blocks: placeholders until the first answer, then
// exactly the titles of the carousel block it is given, turning on its own only with titles.
class HomeTabToonsCarousel : public HomeTabBlock {
public:
    static constexpr std::string_view LogChannel = "HomeTabToonsCarousel";

    struct Parts {
        std::string itemTemplate;
        UI::InfiniteCarousel* carousel = nullptr;
        int placeholdersCount = 3;
        UI::InfiniteCarouselAutoScroller* autoScroller = nullptr;
    };
    void SetParts(Parts parts) { _parts = std::move(parts); }

    void Inject(Platform::Container& container) override { _instantiator = &container; }
    void Start() override;

    bool SetData(const std::shared_ptr<Protocol::GetBlocksResponse>& blocksResponse, const std::string& slug,
                 Protocol::ToonTypeFlags contentType) override;

    const std::vector<HomeTabToonsCarouselItem*>& Items() const { return _panelInstances; }

private:
    HomeTabToonsCarouselItem* CreateItem();

    Parts _parts;
    Platform::Container* _instantiator = nullptr;
    std::vector<HomeTabToonsCarouselItem*> _panelInstances;
};

} // namespace Orvane::Discovery
