#pragma once

#include <memory>
#include <string_view>

#include "platform/runtime/Cancellation.h"
#include "platform/runtime/Subscription.h"
#include "platform/runtime/Task.h"
#include "src/backend/records/LibraryToonResource.h"
#include "src/backend/records/ToonResource.h"
#include "src/backend/resources/CoverType.h"
#include "src/series/IToonCard.h"
#include "src/ui/ScrollerDataView.h"

namespace Platform {
class Button;
class Node;
class Text;
} // namespace Platform
namespace Orvane::UI {
class LoadableImage;
}
namespace Orvane {
class IVideoPreviewView;
}

namespace Orvane::Series {

class ComicPageScreensManager;
class ContentCategoryTag;
class EpisodesCounter;
class FavoritesManager;
template <class T>
class LabelsContainer;
class LikesManager;
class LikesToggle;

// A title cell of the lists: cover, name, up to two genre tags, the favourite marker, badges and
// the content-type tag; a tap opens the title's series page. Recycled cells are rewritten whole by
// every SetDataOrNull. `ToonCard<>` is the plain title cell.
template <class T = Protocol::ToonResource>
class ToonCard : public UI::ScrollerDataView<T>, public IToonCard {
public:
    static constexpr std::string_view LogChannel = "ToonCard";
    // A failed cover is asked again after these pauses, then left.
    static constexpr double CoverRetryDelaysMs[] = {1000, 2000, 4000};

    // Template settings; every part but the button is optional.
    struct Parts {
        Protocol::CoverType coverType = Protocol::CoverType::Vertical;
        Platform::Button* button = nullptr;
        Platform::Button* additionalButton = nullptr;
        Platform::Node* statisticsGroup = nullptr;
        LikesToggle* likesToggle = nullptr;
        EpisodesCounter* episodesCounter = nullptr;
        UI::LoadableImage* loadableImage = nullptr;
        Platform::Text* name = nullptr;
        Platform::Text* tag0 = nullptr;
        Platform::Text* tag1 = nullptr;
        Platform::Node* favorite = nullptr;
        LabelsContainer<T>* labelsContainer = nullptr;
        ContentCategoryTag* contentCategoryTag = nullptr;
        // The preview clip over the cover; told the title once the cover has loaded.
        IVideoPreviewView* videoPreviewView = nullptr;
    };
    void SetParts(const Parts& parts) { _parts = parts; }

    void Inject(Platform::Container& container) override;
    void Construct(ComicPageScreensManager* pages, FavoritesManager* favorites, LikesManager* likes)
    {
        _comicPageScreensManager = pages;
        _favoritesManager = favorites;
        _likesManager = likes;
    }
    void Awake() override;
    void OnDestroy() override;

    void SetDataOrNull(const T* data) override;
    // The reader's next-title view hands its title over as a shared record.
    void SetDataOrNull(std::shared_ptr<Protocol::ToonResource> toon) override;

    const std::shared_ptr<T>& Toon() const { return _toon; }
    const Parts& GetParts() const { return _parts; }
    // How many times the cover was asked for since the title was set.
    int CoverRequests() const { return _coverRequests; }

protected:
    virtual void SetData(std::shared_ptr<T> data);
    virtual void UpdateInfoElementsView(bool isEnable);

    std::shared_ptr<T> _toon;
    Parts _parts;

private:
    void OnClickListener();
    void OnFavoritesChanged();
    void OnCoverLoadFinished(bool success);
    void RequestCover();
    Platform::Task<> RetryCoverAsync(double delayMs, Platform::CancellationToken token);

    ComicPageScreensManager* _comicPageScreensManager = nullptr;
    FavoritesManager* _favoritesManager = nullptr;
    LikesManager* _likesManager = nullptr;
    std::string _coverUrl;
    int _coverRequests = 0;
    bool _isDataSet = false;
    Platform::CancellationTokenSource _coverRetry;
    Platform::Subscription _buttonClicked;
    Platform::Subscription _additionalButtonClicked;
    Platform::Subscription _favoritesChanged;
    Platform::Subscription _coverLoaded;
};

extern template class ToonCard<Protocol::ToonResource>;
extern template class ToonCard<Protocol::LibraryToonResource>;

} // namespace Orvane::Series
