#pragma once

#include <memory>
#include <optional>
#include <string_view>

#include "platform/runtime/Event.h"
#include "platform/runtime/Subscription.h"
#include "platform/runtime/Task.h"
#include "src/backend/records/EpisodeProgressData.h"
#include "src/backend/records/EpisodeResource.h"
#include "src/backend/records/ToonAccessData.h"
#include "src/core/util/DateTime.h"
#include "src/series/IItemCardEpisodeComic.h"
#include "src/series/cards/ItemCardEpisodeComicState.h"
#include "src/ui/ScrollerDataView.h"

namespace Platform {
class LayoutElement;
class Text;
} // namespace Platform
namespace Orvane::Commerce {
class IToonsAccessManager;
}
namespace Orvane::Localization {
class ILocalizationManager;
}
namespace Orvane::UI {
class LoadableSkeleton;
class MultiGraphicsButton;
} // namespace Orvane::UI

namespace Orvane::Series {

class ItemCardEpisodeLabelsContainer;
class ItemCardEpisodeStateHandlerBase;

// One episode in a list: its title, a short description, its badges and a state block worked
// out from its reading progress and its title's access record.
class ItemCardEpisodeBase : public UI::ScrollerDataView<Protocol::EpisodeResource>, public IItemCardEpisodeComic {
public:
    static constexpr std::string_view LogChannel = "ItemCardEpisodeComic";
    static constexpr std::string_view EpisodeNumberKey = "episode_number";

    struct Parts {
        Platform::LayoutElement* layoutElement = nullptr;
        UI::MultiGraphicsButton* button = nullptr;
        ItemCardEpisodeLabelsContainer* labelsContainer = nullptr;
        Platform::Text* nameText = nullptr;
        Platform::Text* descriptionText = nullptr;
        UI::LoadableSkeleton* loadableSkeleton = nullptr;
        ItemCardEpisodeStateHandlerBase* stateHandler = nullptr;
    };

    // Template settings.
    void SetParts(const Parts& parts) { _parts = parts; }

    void Inject(Platform::Container& container) override;
    void Construct(Commerce::IToonsAccessManager* toonsAccessManager,
                   Localization::ILocalizationManager* localizationManager)
    {
        _toonsAccessManager = toonsAccessManager;
        _localizationManager = localizationManager;
    }
    void Awake() override;
    void OnDestroy() override;

    // The list's slot keeps its own record; the card keeps a copy.
    void SetDataOrNull(const Protocol::EpisodeResource* data) override;
    void SetDataOrNull(std::shared_ptr<Protocol::EpisodeResource> episode) override;
    void SetupReadingProgressOrNull(const Protocol::EpisodeProgressData* progress,
                                    std::optional<float> liveProgress) override;
    void SetToonAccessData(std::shared_ptr<Protocol::ToonAccessData> access) override;

    // progress below 0 leaves the shown progress as it is; a default end means no limited access.
    void SetState(ItemCardEpisodeComicState state, DateTime passEndDate, float progress);
    void SetSelected(bool selected);
    void SetPreferredLayout(float width, float height);

    Platform::Event<ItemCardEpisodeBase&>& OnClick() { return _onClick; }
    Platform::Event<ItemCardEpisodeComicState>& OnStateChaged() { return _onStateChaged; }
    ItemCardEpisodeComicState State() const { return _state; }
    bool IsInitialized() const { return _isInitialized; }
    const std::shared_ptr<Protocol::EpisodeResource>& EpisodeResource() const { return _episodeResource; }
    ItemCardEpisodeStateHandlerBase* StateHandler() const { return _parts.stateHandler; }

    // Shows the episode's texts again (the language may have changed).
    virtual void Refresh();

protected:
    virtual void SetupDescription();
    virtual void RefreshInfoVisibility();
    // The state the access record allows; also stored as the card's state.
    ItemCardEpisodeComicState UpdateToonAccess(const Protocol::ToonAccessData* record,
                                               ItemCardEpisodeComicState oldState);

    Parts _parts;
    Commerce::IToonsAccessManager* _toonsAccessManager = nullptr;
    Localization::ILocalizationManager* _localizationManager = nullptr;

private:
    Platform::Task<> SetupReadingProgressAsync(std::optional<Protocol::EpisodeProgressData> progress,
                                               std::optional<float> liveProgress);
    void OnCardClick();

    ItemCardEpisodeComicState _state = ItemCardEpisodeComicState::None;
    bool _isInitialized = false;
    std::shared_ptr<Protocol::EpisodeResource> _episodeResource;
    Platform::Event<ItemCardEpisodeBase&> _onClick;
    Platform::Event<ItemCardEpisodeComicState> _onStateChaged;
    Platform::Subscription _buttonClicked;
    Platform::Subscription _skeletonChanged;
};

} // namespace Orvane::Series
