/*
 * Lets the user edit two sets, tag ids and content type ids, through toggles, genre buttons and
 * tag links. Init copies the caller's choice, remembers it as the opening state and builds the
 * controls; their events then update the sets and end in ApplyFilters, which refreshes the
 * counters and buttons. Closing compares the sets with the opening state and raises the event only
 * on a difference. Parts and a tags source have to be there before Init, which builds from both.
 */
#include "src/discovery/toons/TagFiltersPopup.h"

#include <algorithm>

#include "platform/di/Container.h"
#include "platform/scene/Node.h"
#include "platform/scene/TemplateRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "src/backend/records/ToonTypeSingle.h"
#include "src/backend/resources/TagsData.h"
#include "src/core/localization/ILocalizationManager.h"
#include "src/core/logging/Vessik.h"
#include "src/discovery/toons/ContentTypeToggle.h"
#include "src/discovery/toons/GenericTagsSelector.h"
#include "src/discovery/toons/GenreFilterButton.h"
#include "src/ui/buttons/MultiGraphicsToggle.h"

namespace Orvane::Discovery {

namespace {

// The sets hold content types as plain ints, so the default is kept in that form too.
constexpr int PopupShowType = static_cast<int>(Protocol::ToonTypeSingle::Show);

} // namespace

void TagFiltersPopup::Inject(Platform::Container& container)
{
    PopupScreen::Inject(container);
    _container = &container;
    _localizationManager = container.TryResolve<Localization::ILocalizationManager>();
    // A source set earlier through SetTagsSource wins. The lambda keeps a plain pointer, so the
    // tags data has to outlive this popup's use of it.
    if (!_tagsSource.getTags)
        if (auto* tags = container.TryResolve<Protocol::TagsData>())
            _tagsSource = {[tags](Protocol::TagType type) { return tags->GetTags(type); }, &tags->OnTagsUpdated()};
}

void TagFiltersPopup::Awake()
{
    PopupScreen::Awake();
    SetAnalyticsScreenId(std::string(ScreenId));
}

void TagFiltersPopup::Start()
{
    PopupScreen::Start();
    if (_parts.resetAllButton)
        _resetClick = _parts.resetAllButton->onClick.Subscribe([this] { ResetAll(); });
    if (_localizationManager)
        _languageChanged = _localizationManager->OnLanguageChanged().Subscribe([this](const std::string&) {
            // Names and ids belong to a language: the popup goes at once.
            CloseScreen(true);
        });
    if (_tagsSource.onTagsUpdated)
        _tagsUpdated = _tagsSource.onTagsUpdated->Subscribe([this] { OnTagsUpdated(); });
}

void TagFiltersPopup::OnDestroy()
{
    // The handlers capture this popup, so they are dropped before the base class tears down.
    _resetClick.Reset();
    _languageChanged.Reset();
    _tagsUpdated.Reset();
    _filtersUpdated.Reset();
    _toggleSubscriptions.clear();
    _genreSubscriptions.clear();
    PopupScreen::OnDestroy();
}

const TagFiltersPopup::ContentTypes& TagFiltersPopup::SelectedContentTypes()
{
    // The default is stored, not just returned, so later reads of the field see it as well.
    if (_selectedContentTypes.empty())
        _selectedContentTypes.insert(PopupShowType);
    return _selectedContentTypes;
}

void TagFiltersPopup::SetSelectedContentTypes(const ContentTypes* types)
{
    // Null or empty leaves the current types alone, so a caller cannot switch off all of them this
    // way.
    if (types && !types->empty())
        _selectedContentTypes = *types;
}

void TagFiltersPopup::Init(const Filters* filters, const ContentTypes* contentTypes)
{
    _selectedFilters = filters ? *filters : Filters{};
    if (_selectedContentTypes.empty())
        _selectedContentTypes.insert(PopupShowType);
    SetSelectedContentTypes(contentTypes);
    // Taken after the default is filled in: opened without types and closed untouched, {Show} is
    // compared with {Show} and nothing is handed over.
    _openedFilters = _selectedFilters;
    _openedContentTypes = _selectedContentTypes;
    BuildContentToggles();
    // Has to follow the content toggles: building those clears _hideButtons through
    // OnContentTypeChanged, and this call works out its opening value.
    BuildTagButtons();
    ApplyFilters();
}

Platform::Node& TagFiltersPopup::Instantiate(const std::string& path, Platform::Node* parent)
{
    // Without a container node in the parts the new node goes directly under the popup.
    return Platform::TemplateRegistry::Shared().Instantiate(path, parent ? parent : &GetNode(), true, _container);
}

void TagFiltersPopup::BuildContentToggles()
{
    if (_parts.toggleGroup)
        _parts.toggleGroup->Clear();
    // Dropped while the toggles they listen to still exist; the nodes are destroyed next.
    _toggleSubscriptions.clear();
    for (ContentTypeToggle* toggle : _contentTypeToggles)
        toggle->GetNode().Destroy();
    _contentTypeToggles.clear();
    if (!_parts.togglesSettings || _parts.contentToggleTemplate.empty())
        return;
    for (Protocol::ToonTypeSingle type : _parts.togglesSettings->GetAvailableTypes()) {
        auto* toggle =
            Instantiate(_parts.contentToggleTemplate, _parts.contentTogglesContainer).GetComponent<ContentTypeToggle>();
        if (!toggle)
            continue;
        toggle->Init(type);
        _toggleSubscriptions.push_back(
            toggle->OnTagSelectionChanged().Subscribe([this](int t, bool on) { OnContentTypeChanged(t, on); }));
        _contentTypeToggles.push_back(toggle);
        const bool isOn = _selectedContentTypes.count(static_cast<int>(type)) > 0;
        toggle->SetSelectedWithoutNotify(isOn);
        if (_parts.toggleGroup && toggle->Toggle())
            _parts.toggleGroup->AddToggle(toggle->Toggle());
        // The toggle was set silently, so its handler is called by hand. isOn was read from the
        // set, so the set stays as it is; the call clears _hideButtons and refreshes the view.
        OnContentTypeChanged(static_cast<int>(type), isOn);
    }
    ApplyFilters();
}

TagFiltersPopup::TagList TagFiltersPopup::TagsOf(Protocol::TagType type) const
{
    return _tagsSource.getTags ? _tagsSource.getTags(type) : TagList{};
}

void TagFiltersPopup::BuildTagButtons()
{
    _genreSubscriptions.clear();
    for (GenreFilterButton* button : _genreFilterButtons)
        button->GetNode().Destroy();
    _genreFilterButtons.clear();
    TagList genres = TagsOf(Protocol::TagType::Genre);
    // Nulls go first because the sort and the loop below read each tag. Romance, Action, Mystery
    // then become Action, Mystery, Romance, and equal names keep the order of the source.
    genres.erase(std::remove(genres.begin(), genres.end(), nullptr), genres.end());
    std::stable_sort(genres.begin(), genres.end(), [](const auto& a, const auto& b) { return a->name < b->name; });
    if (!_parts.genreButtonTemplate.empty())
        for (const auto& tag : genres) {
            auto* button =
                Instantiate(_parts.genreButtonTemplate, _parts.genreButtonsContainer).GetComponent<GenreFilterButton>();
            if (!button)
                continue;
            // The selection is read by id, so a rebuild after a tags refresh restores the selected
            // look of the genres that remain.
            button->Init(tag, _selectedFilters.count(tag->id) > 0);
            _genreSubscriptions.push_back(
                button->OnTagSelectionChanged().Subscribe([this](int id, bool on) { OnGenreChanged(id, on); }));
            _genreFilterButtons.push_back(button);
        }
    if (_parts.genericTagsSelector) {
        // The selector gets the address of the set and edits it directly, so its event carries no
        // id and the handler only has to refresh.
        _parts.genericTagsSelector->SetValues(TagsOf(Protocol::TagType::Generic), &_selectedFilters);
        _filtersUpdated = _parts.genericTagsSelector->OnFiltersUpdated().Subscribe([this] {
            _hideButtons = false;
            ApplyFilters();
        });
    }
    // Hidden only for the default choice, no tags and exactly Show. Tags {3} with {Show}, or no
    // tags with {Show, Comic}, leave the buttons visible.
    _hideButtons = _selectedFilters.empty() && _selectedContentTypes.size() == 1 &&
                   _selectedContentTypes.count(PopupShowType) == 1;
}

int TagFiltersPopup::CountSelected(Protocol::TagType type) const
{
    int count = 0;
    // Counts through the source, not the set, so a selected id the source does not list is left
    // out. With {2, 10} chosen, one genre and one generic tag are counted.
    for (const auto& tag : TagsOf(type))
        if (tag && _selectedFilters.count(tag->id) > 0)
            ++count;
    return count;
}

void TagFiltersPopup::ShowCount(Platform::Text* text, int count)
{
    if (!text)
        return;
    // A count of 0 hides the node and leaves the old text in it, which is replaced before a later
    // count shows.
    text->GetNode().SetActive(count > 0);
    if (count > 0 && _localizationManager)
        text->SetText(_localizationManager->GetStringByKey("filters_selected", "num", std::to_string(count)));
}

void TagFiltersPopup::ApplyFilters()
{
    // Only the view is written here: the sets stay untouched and the apply event is not raised, so
    // repeated calls do no harm.
    ShowCount(_parts.selectedGenresCountText, CountSelected(Protocol::TagType::Genre));
    ShowCount(_parts.selectedGenericCountText, CountSelected(Protocol::TagType::Generic));
    if (_parts.buttonsRoot)
        _parts.buttonsRoot->SetActive(!_hideButtons);
    if (_parts.resetAllButton)
        _parts.resetAllButton->GetNode().SetActive(!_hideButtons);
}

void TagFiltersPopup::OnContentTypeChanged(int type, bool isOn)
{
    if (isOn)
        _selectedContentTypes.insert(type);
    else
        _selectedContentTypes.erase(type);
    // Even an edit that leads back to the default keeps the buttons visible; until a new Init only
    // ResetAll hides them again.
    _hideButtons = false;
    ApplyFilters();
}

void TagFiltersPopup::OnGenreChanged(int id, bool isSelected)
{
    if (isSelected)
        _selectedFilters.insert(id);
    else
        _selectedFilters.erase(id);
    _hideButtons = false;
    ApplyFilters();
}

void TagFiltersPopup::ResetAll()
{
    // After a reset the close always hands over: nothing equals an empty choice.
    _openedFilters.clear();
    // On close SelectedContentTypes fills an empty choice with Show, so it cannot equal this
    // emptied set, even if the popup had opened with Show alone.
    _openedContentTypes.clear();
    _selectedFilters.clear();
    _selectedContentTypes.clear();
    for (ContentTypeToggle* toggle : _contentTypeToggles) {
        const bool isShow = toggle->ContentType() == Protocol::ToonTypeSingle::Show;
        if (isShow)
            _selectedContentTypes.insert(PopupShowType);
        // Set without notifying, so the handler is called directly below and keeps the set in step
        // with the toggle.
        toggle->SetSelectedWithoutNotify(isShow);
        OnContentTypeChanged(static_cast<int>(toggle->ContentType()), isShow);
    }
    for (GenreFilterButton* button : _genreFilterButtons)
        button->SetSelectedWithoutEvent(false);
    // Comes after the loop so that the group looks at the final state of all toggles, not at one
    // halfway through the reset.
    if (_parts.toggleGroup)
        _parts.toggleGroup->UpdateTogglesInteractable();
    // The selector shares the emptied set but does not notice the change, so its text has to be
    // rebuilt.
    if (_parts.genericTagsSelector)
        _parts.genericTagsSelector->UpdateText();
    // Has to come after the loop, where each OnContentTypeChanged call sets the flag to false.
    _hideButtons = true;
    ApplyFilters();
}

void TagFiltersPopup::OnTagsUpdated()
{
    std::unordered_set<int> known;
    for (Protocol::TagType type :
         {Protocol::TagType::Genre, Protocol::TagType::Generic, Protocol::TagType::ContentType})
        for (const auto& tag : TagsOf(type))
            if (tag)
                known.insert(tag->id);
    // Ids the source no longer lists are dropped: {3, 11} without tag 3 becomes {11}. The opening
    // state keeps them, so a refresh alone can make the close hand over a new choice.
    for (auto it = _selectedFilters.begin(); it != _selectedFilters.end();)
        it = known.count(*it) ? std::next(it) : _selectedFilters.erase(it);
    // BuildTagButtons works the flag out from the choice and would hide the buttons after an edit
    // that led back to the default, so the value from before the refresh is put back.
    const bool hideButtons = _hideButtons;
    BuildTagButtons();
    _hideButtons = hideButtons;
    ApplyFilters();
}

void TagFiltersPopup::ClosedByScreenManager(bool hideInstantly)
{
    ApplyFilters();
    // Read through the getter so that an empty choice counts as Show in the comparison.
    if (_selectedFilters != _openedFilters || SelectedContentTypes() != _openedContentTypes)
        ApplyOnClose();
    // The base class closes last, after listeners have received the choice.
    PopupScreen::ClosedByScreenManager(hideInstantly);
}

void TagFiltersPopup::ApplyOnClose()
{
    // The opening state moves up before the event, so closing again without another edit finds no
    // difference and raises nothing.
    _openedFilters = _selectedFilters;
    _openedContentTypes = SelectedContentTypes();
    // Listeners get local copies, so one that changes the popup's sets during the event does not
    // alter what the next one receives.
    const Filters filters = _selectedFilters;
    const ContentTypes types = _selectedContentTypes;
    _onApplyFilters.Invoke(filters, types);
}

} // namespace Orvane::Discovery
