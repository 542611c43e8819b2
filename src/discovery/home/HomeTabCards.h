/*
 * Declares the cards that the home blocks list: a shared title card with variants for comics,
 * novels, shows and rankings, plus standalone cards for an episode and a genre. Setters hand in
 * the widgets, Inject looks up services, and a record is then bound through SetDataOrNull, with
 * the index or content type added in a second call. Cards own copies of their records and their
 * subscriptions, while services and widgets are raw pointers they never delete. An editors'-choice
 * card gets its index through the IDataIndexReceiver base, so one without that base gets none.
 */
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/Color.h"
#include "platform/runtime/Subscription.h"
#include "src/backend/records/EpisodeResource.h"
#include "src/backend/records/TagResource.h"
#include "src/backend/records/ToonResource.h"
#include "src/backend/records/ToonTypeFlags.h"
#include "src/backend/resources/CoverType.h"
#include "src/discovery/home/HomeCardsRow.h"
#include "src/discovery/home/HomeTabBlocks.h"
#include "src/ui/ScrollerDataView.h"

namespace Platform {
class Button;
class Container;
class Image;
class Sprite;
class Text;
} // namespace Platform
namespace Orvane {
class IScreenManager;
}
namespace Orvane::Series {
class ComicPageScreensManager;
class ContentCategoryTag;
class FavoritesManager;
class LikesFavoritesCounter;
class LikesManager;
} // namespace Orvane::Series
namespace Orvane::UI {
class LoadableImage;
class MultiGraphicsButton;
} // namespace Orvane::UI

namespace Orvane::Discovery {

// The title cards of the home blocks: cover, name, description and genre tags; a tap opens the
// title's series page. A failed cover is asked for a bounded number of times.
class HomeTabTitleCard : public UI::ScrollerDataView<Protocol::ToonResource> {
public:
    // Counts the first request too, so a failing cover gets two retries.
    static constexpr int MaxCoverRequests = 3;

    struct Parts {
        Protocol::CoverType coverType = Protocol::CoverType::Horizontal;
        // The cover asked for after a failure; the same one when equal.
        Protocol::CoverType fallbackCoverType = Protocol::CoverType::Horizontal;
        UI::LoadableImage* cover = nullptr;
        Platform::Button* button = nullptr;
        Platform::Text* name = nullptr;
        Platform::Text* description = nullptr;
        Platform::Text* tag0 = nullptr;
        Platform::Text* tag1 = nullptr;
        // When false, binding a title does not touch the likes manager.
        bool requestLikes = true;
    };
    void SetTitleParts(const Parts& parts) { _titleParts = parts; }

    void Inject(Platform::Container& container) override;
    void Awake() override;
    void OnDestroy() override;
    void SetDataOrNull(const Protocol::ToonResource* data) override;

    const std::shared_ptr<Protocol::ToonResource>& Toon() const { return _toon; }
    int CoverRequests() const { return _coverRequests; }
    void Click();

protected:
    // Called at the end of SetDataOrNull with _toon already replaced, possibly by null.
    virtual void OnToonSet() { }

    Parts _titleParts;
    std::shared_ptr<Protocol::ToonResource> _toon;
    Series::ComicPageScreensManager* _comicPageScreensManager = nullptr;
    Series::LikesManager* _likesManager = nullptr;
    Series::FavoritesManager* _favoritesManager = nullptr;

private:
    void OnCoverLoadFinished(bool success);
    void RequestCover(Protocol::CoverType type);

    // Requests made for the current record, reset at each bind and compared with MaxCoverRequests.
    int _coverRequests = 0;
    Platform::Subscription _clicked;
    // Active from the bind of a title until the first successful load; a failed one leaves it in
    // place for the retry.
    Platform::Subscription _coverLoaded;
};

// The blurred backdrop an editors'-choice card takes by its place in the list.
struct HomeTabBlurParts {
    // Chosen by index modulo the count, so a short list repeats along the row; an empty list
    // leaves the image as it is.
    std::vector<std::shared_ptr<Platform::Sprite>> blurSprites;
    Platform::Image* blurBackground = nullptr;

    void SetDataIndex(int index) const;
};

class HomeTabStaffPickedEpisodeCard;

// Editors' choice, comics: the title with a strip of its episodes' covers.
class HomeTabStaffPickedToonCard final : public HomeTabTitleCard, public IDataIndexReceiver {
public:
    void SetBlurParts(HomeTabBlurParts parts) { _blur = std::move(parts); }
    // Has to run before the first record is bound, as the strip is created then and not rebuilt.
    void SetStrip(Platform::Node* stripContent, std::string episodeCardTemplate, Platform::Node* stripRoot)
    {
        _stripContent = stripContent;
        _episodeCardTemplate = std::move(episodeCardTemplate);
        _stripRoot = stripRoot;
    }

    void Inject(Platform::Container& container) override;
    void SetDataIndex(int index) override { _blur.SetDataIndex(index); }

    const std::vector<std::string>& EpisodeCoversUrls() const { return _episodeCoversUrls; }
    // Null until the first bind; a bind of null data creates the strip as well.
    HomeCardsRow<Protocol::EpisodeResource>* Strip() const { return _strip.get(); }

protected:
    void OnToonSet() override;

private:
    HomeTabBlurParts _blur;
    Platform::Container* _container = nullptr;
    Platform::Node* _stripContent = nullptr;
    Platform::Node* _stripRoot = nullptr;
    std::string _episodeCardTemplate;
    // Parallel to the title's episodes, with empty strings for gaps, and copied into the strip's
    // cards.
    std::vector<std::string> _episodeCoversUrls;
    std::unique_ptr<HomeCardsRow<Protocol::EpisodeResource>> _strip;
    // Declared after _strip so that it is destroyed first, while the strip and its event still
    // exist.
    Platform::Subscription _stripValue;
};

// One episode cover of the comic card's strip; a tap opens the covers preview at it.
class HomeTabStaffPickedEpisodeCard final : public UI::ScrollerDataView<Protocol::EpisodeResource> {
public:
    void SetParts(Platform::Button* button, UI::LoadableImage* loadableImage)
    {
        _button = button;
        _loadableImage = loadableImage;
    }
    void Inject(Platform::Container& container) override;
    void Start() override;
    void OnDestroy() override { _clicked.Reset(); }
    void SetDataOrNull(const Protocol::EpisodeResource* data) override;
    // Taken by value, so the card keeps its list when the comic card clears its own for the next
    // title.
    void SetAdditionalData(std::vector<std::string> episodeCoverUrls, int dataIndex)
    {
        _episodeCoverUrls = std::move(episodeCoverUrls);
        _dataIndex = dataIndex;
    }
    void Click();

private:
    IScreenManager* _screenManager = nullptr;
    Platform::Button* _button = nullptr;
    UI::LoadableImage* _loadableImage = nullptr;
    std::shared_ptr<Protocol::EpisodeResource> _episode;
    // Position in _episodeCoverUrls at which the preview opens, so both are set together.
    int _dataIndex = 0;
    std::vector<std::string> _episodeCoverUrls;
    Platform::Subscription _clicked;
};

// Editors' choice, novels.
class HomeTabStaffPickedNovelCard final : public HomeTabTitleCard, public IDataIndexReceiver {
public:
    void SetBlurParts(HomeTabBlurParts parts) { _blur = std::move(parts); }
    void SetDataIndex(int index) override { _blur.SetDataIndex(index); }

private:
    HomeTabBlurParts _blur;
};

// Editors' choice, shows.
class HomeTabStaffPickedShowCard final : public HomeTabTitleCard { };

// A ranked title with its place badge, likes and views.
class WeeklyRankingsToonCard final : public HomeTabTitleCard {
public:
    static constexpr std::string_view LogChannel = "WeeklyRankingsToonCard";

    struct RankParts {
        // Also the switch for the whole badge: without it SetIndex changes nothing, not even
        // placeText.
        Platform::Image* placeBackground = nullptr;
        Platform::Text* placeText = nullptr;
        // Entry 0 is for first place; places beyond the end reuse the last entry, and an empty
        // list leaves the colour alone.
        std::vector<Platform::Color> colors;
        Series::LikesFavoritesCounter* likesCounter = nullptr;
        Platform::Text* views = nullptr;
        Series::ContentCategoryTag* contentCategoryTag = nullptr;
    };
    void SetRankParts(RankParts parts) { _rank = std::move(parts); }

    // Zero-based; the badge shows the index plus one, and a negative index hides the badge
    // background.
    void SetIndex(int dataIndex);

protected:
    void OnToonSet() override;

private:
    RankParts _rank;
};

// A genre of the genres block; a tap opens the catalogue on it.
class GenreCard final : public UI::ScrollerDataView<Protocol::TagResource> {
public:
    void SetParts(UI::MultiGraphicsButton* button, UI::LoadableImage* loadableImage, Platform::Text* name)
    {
        _button = button;
        _loadableImage = loadableImage;
        _name = name;
    }
    void Inject(Platform::Container& container) override;
    void Start() override;
    void OnDestroy() override { _clicked.Reset(); }
    void SetDataOrNull(const Protocol::TagResource* data) override;

    Protocol::ToonTypeFlags ContentType() const { return _contentType; }
    // Set by the genres block while it binds cards and read at the tap, so a later change applies
    // to the next tap.
    void SetContentType(Protocol::ToonTypeFlags value) { _contentType = value; }
    const std::shared_ptr<Protocol::TagResource>& Genre() const { return _genre; }
    void Click();

private:
    IScreenManager* _screenManager = nullptr;
    UI::MultiGraphicsButton* _button = nullptr;
    UI::LoadableImage* _loadableImage = nullptr;
    Platform::Text* _name = nullptr;
    std::shared_ptr<Protocol::TagResource> _genre;
    Protocol::ToonTypeFlags _contentType = Protocol::ToonTypeFlags::All;
    Platform::Subscription _clicked;
};

} // namespace Orvane::Discovery
