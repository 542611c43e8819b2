/*
 * Binds title, episode and genre records to the cards of the home blocks and reacts to taps.
 * SetDataOrNull copies the record, so the card does not depend on the caller's object, and a null
 * record blanks the card for reuse. Title cards end that step with OnToonSet, where the comic card
 * fills its episode strip and the ranking card its counters. Place and content type arrive in
 * separate calls from the owning block, and a title's failed cover is requested again up to a
 * limit.
 */
#include "src/discovery/home/HomeTabCards.h"

#include <algorithm>

#include "platform/di/Container.h"
#include "platform/scene/Node.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "src/backend/resources/EpisodeResourceExtensions.h"
#include "src/backend/resources/ToonResourceExtensions.h"
#include "src/core/util/CommonExtensions.h"
#include "src/core/util/NumbersDisplayExtensions.h"
#include "src/discovery/IToonsTabFilters.h"
#include "src/discovery/MainScreen.h"
#include "src/discovery/home/HomeCardParts.h"
#include "src/screens/IScreenManager.h"
#include "src/series/likes/FavoritesManager.h"
#include "src/series/likes/LikesFavoritesCounter.h"
#include "src/series/likes/LikesManager.h"
#include "src/series/page/ComicPageScreensManager.h"
#include "src/series/page/ComicPreviewScreen.h"
#include "src/ui/LoadableImage.h"
#include "src/ui/buttons/MultiGraphicsButton.h"

namespace Orvane::Discovery {

void HomeTabTitleCard::Inject(Platform::Container& container)
{
    _comicPageScreensManager = container.TryResolve<Series::ComicPageScreensManager>();
    _likesManager = container.TryResolve<Series::LikesManager>();
    _favoritesManager = container.TryResolve<Series::FavoritesManager>();
}

void HomeTabTitleCard::Awake()
{
    if (_titleParts.button)
        _clicked = _titleParts.button->onClick.Subscribe([this] { Click(); });
}

void HomeTabTitleCard::OnDestroy()
{
    _clicked.Reset();
    _coverLoaded.Reset();
}

void HomeTabTitleCard::Click()
{
    if (_toon && _comicPageScreensManager)
        _comicPageScreensManager->Open(_toon);
}

void HomeTabTitleCard::SetDataOrNull(const Protocol::ToonResource* data)
{
    _toon = data ? std::make_shared<Protocol::ToonResource>(*data) : nullptr;
    // Each record starts with a full allowance of requests, even on a card whose last cover
    // failed.
    _coverRequests = 0;
    // The subscription ends at the first success, so it is renewed here for the next record; the
    // IsActive check keeps one that is still waiting. It has to exist before RequestCover, or a
    // result delivered during that call would be missed.
    if (_titleParts.cover && _toon && !_coverLoaded.IsActive())
        _coverLoaded =
            _titleParts.cover->OnLoadFinish().Subscribe([this](bool success) { OnCoverLoadFinished(success); });
    RequestCover(_titleParts.coverType);
    if (_titleParts.name)
        _titleParts.name->SetText(_toon ? _toon->title : std::string());
    HomeCardParts::ShowTexts(_toon.get(), _titleParts.description, _titleParts.tag0, _titleParts.tag1);
    if (_toon && _titleParts.requestLikes && _likesManager)
        (void)_likesManager->GetValue(_toon->id);
    // Runs after the common fields are filled, and for an empty card too, so overrides must accept
    // a null _toon.
    OnToonSet();
}

void HomeTabTitleCard::RequestCover(Protocol::CoverType type)
{
    if (!_titleParts.cover)
        return;
    ++_coverRequests;
    _titleParts.cover->SetupIcon(
        _toon ? Protocol::ToonResourceExtensions::GetCoverUrl(_toon.get(), type, true).value_or("") : std::string());
}

void HomeTabTitleCard::OnCoverLoadFinished(bool success)
{
    if (success) {
        _coverLoaded.Reset();
        return;
    }
    // With a limit of 3, the first request uses coverType and the first two failures each ask for
    // fallbackCoverType; the third failure finds the count at 3 and stops.
    if (_toon && _coverRequests < MaxCoverRequests)
        RequestCover(_titleParts.fallbackCoverType);
}

void HomeTabBlurParts::SetDataIndex(int index) const
{
    if (!blurBackground || blurSprites.empty() || index < 0)
        return;
    // Wraps around, so with 3 sprites index 4 takes sprite 1; the check above keeps the modulo
    // from dividing by zero and a negative index from becoming a huge one.
    blurBackground->SetSprite(blurSprites[static_cast<std::size_t>(index) % blurSprites.size()]);
}

void HomeTabStaffPickedToonCard::Inject(Platform::Container& container)
{
    HomeTabTitleCard::Inject(container);
    _container = &container;
}

void HomeTabStaffPickedToonCard::OnToonSet()
{
    // Built once, on the first record, from what SetStrip and Inject have stored by then; later
    // SetStrip calls do not rebuild it.
    if (!_strip) {
        _strip =
            std::make_unique<HomeCardsRow<Protocol::EpisodeResource>>(_stripContent, _episodeCardTemplate, _container);
        _stripValue = _strip->OnSetDataViewValue.Subscribe(
            [this](UI::ScrollerDataView<Protocol::EpisodeResource>& card, int index, const Protocol::EpisodeResource*) {
                // The card gets a copy of all the addresses, so its tap can open the preview on
                // the full set at this index.
                if (auto* episodeCard = dynamic_cast<HomeTabStaffPickedEpisodeCard*>(&card))
                    episodeCard->SetAdditionalData(_episodeCoversUrls, index);
            });
    }
    _episodeCoversUrls.clear();
    const bool hasEpisodes = _toon && _toon->episodes && !_toon->episodes->empty();
    // A null episode or missing cover still adds an empty entry, which keeps each address at its
    // episode's index.
    if (hasEpisodes)
        for (const auto& episode : *_toon->episodes)
            _episodeCoversUrls.push_back(
                episode ? Protocol::EpisodeResourceExtensions::GetCoverUrl(*episode, Protocol::CoverType::Vertical)
                              .value_or("")
                        : std::string());
    // A title without its episodes has no strip to show.
    if (_stripRoot)
        _stripRoot->SetActive(hasEpisodes);
    // Comes after the addresses are filled, since binding the cards copies them.
    _strip->SetData(hasEpisodes ? _toon->episodes : Protocol::RecordList<Protocol::EpisodeResource>());
}

void HomeTabStaffPickedEpisodeCard::Inject(Platform::Container& container)
{
    _screenManager = container.TryResolve<IScreenManager>();
}

void HomeTabStaffPickedEpisodeCard::Start()
{
    if (_button)
        _clicked = _button->onClick.Subscribe([this] { Click(); });
    // Data may arrive before Start; blanking unconditionally would wipe it.
    if (!_episode)
        SetDataOrNull(nullptr);
}

void HomeTabStaffPickedEpisodeCard::SetDataOrNull(const Protocol::EpisodeResource* data)
{
    _episode = data ? std::make_shared<Protocol::EpisodeResource>(*data) : nullptr;
    if (_loadableImage)
        _loadableImage->SetupIcon(
            _episode ? Protocol::EpisodeResourceExtensions::GetCoverUrl(*_episode, Protocol::CoverType::Vertical)
                           .value_or("")
                     : std::string());
}

void HomeTabStaffPickedEpisodeCard::Click()
{
    // Empty until SetAdditionalData has run, as SetDataOrNull does not bring the addresses.
    if (_episodeCoverUrls.empty() || !_screenManager)
        return;
    if (auto* preview = _screenManager->CreateScreen<Series::ComicPreviewScreen>())
        preview->Setup(_episodeCoverUrls, _dataIndex);
}

void WeeklyRankingsToonCard::SetIndex(int dataIndex)
{
    if (!_rank.placeBackground)
        return;
    if (dataIndex < 0) {
        _rank.placeBackground->GetNode().SetActive(false);
        return;
    }
    _rank.placeBackground->GetNode().SetActive(true);
    // Places past the last colour share it: with 3 colours, index 5 takes colour 2 and the text
    // below reads 6.
    if (!_rank.colors.empty())
        _rank.placeBackground->SetColor(
            _rank.colors[std::min(static_cast<std::size_t>(dataIndex), _rank.colors.size() - 1)]);
    if (_rank.placeText)
        _rank.placeText->SetText(std::to_string(dataIndex + 1));
}

void WeeklyRankingsToonCard::OnToonSet()
{
    if (_rank.likesCounter)
        _rank.likesCounter->SetToon(_toon);
    if (_rank.views)
        _rank.views->SetText(_toon ? Extensions::NumbersDisplayExtensions::To1kString(_toon->viewsCount)
                                   : std::string());
    if (_toon && _favoritesManager)
        (void)_favoritesManager->GetValue(_toon->id);
    HomeCardParts::ShowCategory(_toon.get(), _rank.contentCategoryTag);
}

void GenreCard::Inject(Platform::Container& container)
{
    _screenManager = container.TryResolve<IScreenManager>();
}

void GenreCard::Start()
{
    if (_button)
        _clicked = _button->onClick.Subscribe([this] { Click(); });
    if (!_genre)
        SetDataOrNull(nullptr);
}

void GenreCard::SetDataOrNull(const Protocol::TagResource* data)
{
    _genre = data ? std::make_shared<Protocol::TagResource>(*data) : nullptr;
    if (_loadableImage)
        _loadableImage->SetupIcon(_genre ? _genre->image : std::string());
    if (!_name)
        return;
    if (!_genre) {
        _name->SetText(std::string());
        // Back to white, so a reused card does not keep the last genre's colour.
        if (_button)
            _button->SetColorForState(_name, Platform::Color(1, 1, 1, 1), UI::MultigraphicState::Normal);
        return;
    }
    _name->SetText(_genre->name);
    // A colour that does not parse gives both defaults back: the card keeps its last colour.
    const Platform::Color a = CommonExtensions::ParseHtmlColor(_genre->color, Platform::Color(0, 0, 0, 0));
    // A single default could not be told from the same colour given by the genre; white parses to
    // white in both calls and is applied.
    const Platform::Color b = CommonExtensions::ParseHtmlColor(_genre->color, Platform::Color(1, 1, 1, 1));
    if (a == b && _button)
        _button->SetColorForState(_name, a, UI::MultigraphicState::Normal);
}

void GenreCard::Click()
{
    if (!_genre || !_screenManager)
        return;
    auto* mainScreen = _screenManager->FindScreen<MainScreen>();
    if (!mainScreen)
        return;
    mainScreen->SelectTab(MainScreen::Tab::Toons, true);
    if (IToonsTabFilters* filters = mainScreen->GetToonsTabFilters())
        filters->SetFilters({_genre->id}, _contentType);
}

} // namespace Orvane::Discovery
