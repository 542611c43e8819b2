/*
 * Fills the home feed blocks: SetData picks the block's record by slug from the answer, keeps it
 * for later taps and binds, and shows its title and cards through the shared base. The base needs
 * its parts and container before Awake, which builds the card row, and SetData comes after Awake
 * because Show skips the cards while there is no row. As the row binds cards, its event comes back
 * to the block, which can add the place or content type that the record lacks.
 */
#include "src/discovery/home/HomeTabBlocks.h"

#include "platform/di/Container.h"
#include "platform/scene/Node.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "src/discovery/IToonsTabFilters.h"
#include "src/discovery/MainScreen.h"
#include "src/discovery/home/HomeTabCards.h"
#include "src/discovery/home/SpotlightScreen.h"
#include "src/screens/IScreenManager.h"

namespace Orvane::Discovery {

template <class TItem>
void HomeTabListBlock<TItem>::Inject(Platform::Container& container)
{
    _container = &container;
    _screenManager = container.TryResolve<IScreenManager>();
}

template <class TItem>
void HomeTabListBlock<TItem>::Awake()
{
    // The row takes the parts and container as they are now, so SetParts and Inject have to come
    // first.
    _list = std::make_unique<HomeCardsRow<TItem>>(_parts.listContent, _parts.cardTemplate, _container);
    _setDataViewValue = _list->OnSetDataViewValue.Subscribe(
        [this](UI::ScrollerDataView<TItem>& card, int index, const TItem*) { OnSetDataViewValue(card, index); });
    if (_parts.seeAllButton)
        _seeAllClicked = _parts.seeAllButton->onClick.Subscribe([this] { OnSeeAll(); });
}

template <class TItem>
void HomeTabListBlock<TItem>::OnDestroy()
{
    _seeAllClicked.Reset();
    _setDataViewValue.Reset();
}

template <class TItem>
void HomeTabListBlock<TItem>::Show(const std::string& title, const Protocol::RecordList<TItem>& items)
{
    if (_parts.header)
        _parts.header->SetText(title);
    if (_list)
        _list->SetData(items);
}

template <class TItem>
MainScreen* HomeTabListBlock<TItem>::FindMainScreen() const
{
    return _screenManager ? _screenManager->FindScreen<MainScreen>() : nullptr;
}

// The template bodies are in this source file, so item types not instantiated here would fail to
// link.
template class HomeTabListBlock<Protocol::ToonResource>;
template class HomeTabListBlock<Protocol::TagResource>;

bool HomeTabStaffPickedBlock::SetData(const std::shared_ptr<Protocol::GetBlocksResponse>& blocksResponse,
                                      const std::string& slug, Protocol::ToonTypeFlags)
{
    // Cleared first so that an answer without the block cannot leave the see-all tap on an old
    // filter.
    _blockData = nullptr;
    if (blocksResponse && blocksResponse->data) {
        _blockData = FindBlockBySlug(blocksResponse->data->editorsChoiceV2, slug);
        // The other list is tried only when v2 has no block with the slug; a v2 block with an
        // empty list ends in false below, without looking here.
        if (!_blockData)
            _blockData = FindBlockBySlug(blocksResponse->data->editorsChoice, slug);
    }
    if (!_blockData || !_blockData->data || !_blockData->data->toons || _blockData->data->toons->empty())
        return false;
    // Without a filter see-all would have nothing to hand to the catalogue, so the button is
    // hidden; it is shown again when a later answer brings one.
    if (_parts.seeAllButton)
        _parts.seeAllButton->GetNode().SetActive(_blockData->data->filter != nullptr);
    Show(_blockData->title, _blockData->data->toons);
    return true;
}

void HomeTabStaffPickedBlock::OnSetDataViewValue(UI::ScrollerDataView<Protocol::ToonResource>& card, int index)
{
    // Some card types take no index, such as HomeTabStaffPickedShowCard, so the cast decides.
    if (auto* receiver = dynamic_cast<IDataIndexReceiver*>(&card))
        receiver->SetDataIndex(index);
}

void HomeTabStaffPickedBlock::OnSeeAll()
{
    MainScreen* mainScreen = FindMainScreen();
    // ClickSeeAll gets here without the button, so the filter is checked again before it is
    // dereferenced.
    if (!mainScreen || !_blockData || !_blockData->data || !_blockData->data->filter)
        return;
    mainScreen->SelectTab(MainScreen::Tab::Toons, true);
    if (IToonsTabFilters* filters = mainScreen->GetToonsTabFilters())
        filters->SetSettingsFilterData(*_blockData->data->filter);
}

bool HomeTabSpotlightBlock::SetData(const std::shared_ptr<Protocol::GetBlocksResponse>& blocksResponse,
                                    const std::string& slug, Protocol::ToonTypeFlags)
{
    _blockData =
        blocksResponse && blocksResponse->data ? FindBlockBySlug(blocksResponse->data->spotlight, slug) : nullptr;
    // An empty toon list passes here; a null one does not.
    if (!_blockData || !_blockData->data || !_blockData->data->toons)
        return false;
    Show(_blockData->title, _blockData->data->toons);
    return true;
}

void HomeTabSpotlightBlock::OnSeeAll()
{
    if (!_blockData || !_blockData->data || !_blockData->data->toons || !_screenManager)
        return;
    if (auto* screen = _screenManager->CreateScreen<SpotlightScreen>())
        screen->SetBlockData(*_blockData);
}

bool HomeTabWeeklyRankingsBlock::SetData(const std::shared_ptr<Protocol::GetBlocksResponse>& blocksResponse,
                                         const std::string& slug, Protocol::ToonTypeFlags)
{
    _blockData =
        blocksResponse && blocksResponse->data ? FindBlockBySlug(blocksResponse->data->ranking, slug) : nullptr;
    if (!_blockData || !_blockData->data || !_blockData->data->toons)
        return false;
    Show(_blockData->title, _blockData->data->toons);
    return true;
}

void HomeTabWeeklyRankingsBlock::OnSetDataViewValue(UI::ScrollerDataView<Protocol::ToonResource>& card, int index)
{
    // Passes the zero-based index; the card displays it plus one.
    if (auto* ranked = dynamic_cast<WeeklyRankingsToonCard*>(&card))
        ranked->SetIndex(index);
}

bool HomeTabGenresBlock::SetData(const std::shared_ptr<Protocol::GetBlocksResponse>& blocksResponse,
                                 const std::string& slug, Protocol::ToonTypeFlags contentType)
{
    // Stored before Show, since cards bound from then on are given this value.
    _contentType = contentType;
    _blockData = blocksResponse && blocksResponse->data ? FindBlockBySlug(blocksResponse->data->genres, slug) : nullptr;
    if (!_blockData || !_blockData->data || !_blockData->data->genres)
        return false;
    Show(_blockData->title, _blockData->data->genres);
    return true;
}

void HomeTabGenresBlock::OnSetDataViewValue(UI::ScrollerDataView<Protocol::TagResource>& card, int)
{
    if (auto* genre = dynamic_cast<GenreCard*>(&card))
        genre->SetContentType(_contentType);
}

void HomeTabGenresBlock::OnSeeAll()
{
    MainScreen* mainScreen = FindMainScreen();
    if (!_blockData || !mainScreen)
        return;
    mainScreen->SelectTab(MainScreen::Tab::Toons, true);
    if (IToonsTabFilters* filters = mainScreen->GetToonsTabFilters()) {
        // Both calls get an empty genre list, in contrast to GenreCard::Click, which passes its
        // own id.
        filters->SetFilters({}, _contentType);
        filters->OpenFiltersPopupWithNewFilters({}, _contentType);
    }
}

} // namespace Orvane::Discovery
