/*
 * Declares a popup that works on its own copies of two id sets and returns the result through an
 * event, not through the caller's sets. Init builds the controls, and a tags refresh rebuilds the
 * genre buttons, each time together with the subscriptions to them. Start takes the source's
 * update event once, so a source set after Start is read for tags but its updates go unheard. The
 * sets hold the truth; the controls are brought in line with them.
 */
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "platform/runtime/Event.h"
#include "platform/runtime/Subscription.h"
#include "src/backend/records/TagResource.h"
#include "src/backend/resources/TagType.h"
#include "src/screens/PopupScreen.h"

namespace Platform {
class Container;
class Node;
class Text;
} // namespace Platform
namespace Orvane::Localization {
class ILocalizationManager;
}

namespace Orvane::Discovery {

class ContentTypeToggle;
class ContentTypeTogglesSettings;
class CustomToggleGroup;
class GenericTagsSelector;
class GenreFilterButton;

// The catalogue's filters: content types (one always on), genres and the other tags. There is
// no apply button: closing hands the choice to whoever listens when it differs from the choice
// the popup opened with.
class TagFiltersPopup final : public PopupScreen {
public:
    static constexpr std::string_view ScreenType = "TagFiltersPopup";
    static constexpr std::string_view TemplatePath = "Popups/TagFiltersPopup";
    static constexpr std::string_view ScreenId = "tag_filters_popup";
    static constexpr std::string_view LogChannel = "TagFiltersPopup";

    using Filters = std::unordered_set<int>;
    using ContentTypes = std::unordered_set<int>;
    using TagList = std::vector<std::shared_ptr<Protocol::TagResource>>;

    // Where the tags come from: the tags cache in the app.
    struct TagsSource {
        // An empty function means no tags: TagsOf then returns an empty list.
        std::function<TagList(Protocol::TagType)> getTags;
        // May be null; the popup then follows no updates by itself and OnTagsUpdated has to be
        // called directly.
        Platform::Event<>* onTagsUpdated = nullptr;
    };

    // Node and control pointers may be null and are checked before use. An empty template path
    // skips its group of controls, as do missing toggle settings for the content toggles.
    struct Parts {
        std::string contentToggleTemplate;
        Platform::Node* contentTogglesContainer = nullptr;
        CustomToggleGroup* toggleGroup = nullptr;
        std::shared_ptr<const ContentTypeTogglesSettings> togglesSettings;
        Platform::Text* selectedGenresCountText = nullptr;
        std::string genreButtonTemplate;
        Platform::Node* genreButtonsContainer = nullptr;
        Platform::Text* selectedGenericCountText = nullptr;
        GenericTagsSelector* genericTagsSelector = nullptr;
        Platform::Node* buttonsRoot = nullptr;
        Platform::Button* resetAllButton = nullptr;
    };
    // Template settings.
    void SetParts(Parts parts) { _parts = std::move(parts); }

    void Inject(Platform::Container& container) override;
    void SetTagsSource(TagsSource source) { _tagsSource = std::move(source); }
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void ClosedByScreenManager(bool hideInstantly) override;

    // The caller's sets are copied, never written; null tags mean none.
    void Init(const Filters* filters, const ContentTypes* contentTypes);

    // The live set, which the tags selector edits too. Writing to it from outside refreshes
    // neither the counters nor the genre buttons.
    Filters& SelectedFilters() { return _selectedFilters; }
    // Not const, because an empty choice is filled with Show before it is returned.
    const ContentTypes& SelectedContentTypes();
    // Changes the set only; toggles already built are not redrawn.
    void SetSelectedContentTypes(const ContentTypes* types);
    bool AreButtonsHidden() const { return _hideButtons; }
    // In order of tag name. The pointers hold until the next rebuild, which a tags refresh brings
    // about.
    const std::vector<GenreFilterButton*>& GenreButtons() const { return _genreFilterButtons; }
    // In the order in which the settings list their available types.
    const std::vector<ContentTypeToggle*>& ContentToggles() const { return _contentTypeToggles; }
    GenericTagsSelector* TagsSelector() const { return _parts.genericTagsSelector; }
    Platform::Button* ResetAllButton() const { return _parts.resetAllButton; }

    // Goes back to no tags and Show alone, without raising the event; the choice is handed over
    // when the popup closes.
    void ResetAll();
    void OnTagsUpdated();

    // The chosen tags and a copy of the chosen content types.
    Platform::Event<const Filters&, const ContentTypes&>& OnApplyFilters() { return _onApplyFilters; }

private:
    void BuildContentToggles();
    void BuildTagButtons();
    // Refreshes what is shown from the sets; handing the choice over is the work of ApplyOnClose.
    void ApplyFilters();
    void ApplyOnClose();
    void OnContentTypeChanged(int type, bool isOn);
    void OnGenreChanged(int id, bool isSelected);
    int CountSelected(Protocol::TagType type) const;
    // Without a localization manager the node still shows or hides, but its text stays as it was.
    void ShowCount(Platform::Text* text, int count);
    TagList TagsOf(Protocol::TagType type) const;
    Platform::Node& Instantiate(const std::string& path, Platform::Node* parent);

    Parts _parts;
    TagsSource _tagsSource;
    // Kept from Inject because the toggles and buttons are instantiated later and need it then.
    Platform::Container* _container = nullptr;
    Localization::ILocalizationManager* _localizationManager = nullptr;
    // The tags selector holds a pointer to this member, so the popup has to stay alive while the
    // selector can be tapped.
    Filters _selectedFilters;
    ContentTypes _selectedContentTypes;
    // What the popup opened with: closing hands over only a different choice.
    Filters _openedFilters;
    // Compared as a set, so the order in which types were switched on and off makes no difference.
    ContentTypes _openedContentTypes;
    // Hides both the buttons root and the reset button. The first edit clears it, and a reset sets
    // it again.
    bool _hideButtons = true;
    // Not owned: the buttons live on scene nodes, which are destroyed before this list is cleared.
    std::vector<GenreFilterButton*> _genreFilterButtons;
    std::vector<ContentTypeToggle*> _contentTypeToggles;
    // One for each toggle, cleared before the toggles themselves are destroyed.
    std::vector<Platform::Subscription> _toggleSubscriptions;
    std::vector<Platform::Subscription> _genreSubscriptions;
    Platform::Subscription _filtersUpdated;
    Platform::Subscription _resetClick;
    Platform::Subscription _languageChanged;
    Platform::Subscription _tagsUpdated;
    Platform::Event<const Filters&, const ContentTypes&> _onApplyFilters;
};

} // namespace Orvane::Discovery
