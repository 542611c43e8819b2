/*
 * Fills a carousel with toon cards and animates them by how far each is selected. The carousel
 * starts with placeholder cards; SetData reuses the cards in order, adds missing ones through
 * CreateItem and removes surplus ones. A card gets its toon through SetToon and its selection
 * through SetSelected, which drives the mask height and the fade. The shows variant runs the base
 * step first, then resizes the mask and plays or stops its preview. _panelInstances mirrors the
 * items given to the carousel, so both must change together.
 */
#include "src/discovery/home/HomeTabToonsCarousel.h"

#include <algorithm>

#include "platform/di/Container.h"
#include "platform/scene/Node.h"
#include "platform/scene/RectTransform.h"
#include "platform/scene/TemplateRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"
#include "src/backend/resources/TagResourceExtensions.h"
#include "src/backend/resources/ToonResourceExtensions.h"
#include "src/discovery/home/HomeCardParts.h"
#include "src/media/IVideoPreviewView.h"
#include "src/series/cards/ContentCategoryTag.h"
#include "src/series/likes/FavoritesManager.h"
#include "src/series/likes/LikesManager.h"
#include "src/series/page/ComicPageScreensManager.h"
#include "src/ui/LoadableImage.h"
#include "src/ui/carousel/InfiniteCarousel.h"
#include "src/ui/carousel/InfiniteCarouselAutoScroller.h"

namespace Orvane::Discovery {

void HomeTabToonsCarouselItem::Inject(Platform::Container& container)
{
    _comicPageScreensManager = container.TryResolve<Series::ComicPageScreensManager>();
    _favoritesManager = container.TryResolve<Series::FavoritesManager>();
    _likesManager = container.TryResolve<Series::LikesManager>();
}

void HomeTabToonsCarouselItem::Start()
{
    if (_parts.button)
        _clicked = _parts.button->onClick.Subscribe([this] { Click(); });
}

void HomeTabToonsCarouselItem::Click()
{
    if (_toon && _comicPageScreensManager)
        _comicPageScreensManager->Open(_toon);
}

void HomeTabToonsCarouselItem::SetToon(std::shared_ptr<Protocol::ToonResource> toon)
{
    _toon = std::move(toon);
    // A null toon makes a placeholder with an empty cover address and title, so a reused card
    // loses its former name.
    if (_parts.cover)
        _parts.cover->SetupIcon(
            _toon ? Protocol::ToonResourceExtensions::GetCoverUrl(_toon.get(), _parts.coverType, true).value_or("")
                  : std::string());
    if (_parts.nameText)
        _parts.nameText->SetText(_toon ? _toon->title : std::string());
    HomeCardParts::ShowGenreTags(_toon.get(), _parts.tag0Text, _parts.tag1Text);
    if (_toon) {
        if (_likesManager)
            (void)_likesManager->GetValue(_toon->id);
        if (_favoritesManager)
            (void)_favoritesManager->GetValue(_toon->id);
    }
    HomeCardParts::ShowCategory(_toon.get(), _parts.contentCategoryTag);
}

void HomeTabToonsCarouselItem::SetSelected(float value)
{
    const float v = std::clamp(value, 0.0f, 1.0f);
    // The height moves linearly between the two limits: at 0.5, with 200 unfocused and 300
    // focused, it is 250.
    if (_parts.maskContainer)
        _parts.maskContainer->SetSizeWithCurrentAnchors(Platform::RectTransform::Axis::Vertical,
                                                        _parts.unfocusedHeight +
                                                            v * (_parts.focusedHeight - _parts.unfocusedHeight));
    // The bottom part stays invisible up to 0.5 and then fades in: 0.75 gives 2 * 0.75 - 1 = 0.5.
    if (_parts.bottomContainerCanvasGroup)
        _parts.bottomContainerCanvasGroup->SetAlpha(std::clamp(2 * v - 1, 0.0f, 1.0f));
}

std::optional<std::string> HomeTabToonsCarouselItem::DebugToonName() const
{
    if (!_toon)
        return std::nullopt;
    return std::to_string(_toon->id);
}

bool HomeTabToonsCarouselItem::DebugHasUrl() const
{
    return _toon &&
           Protocol::ToonResourceExtensions::GetCoverUrl(_toon.get(), Protocol::CoverType::Video, false).has_value();
}

void HomeTabShowsCarouselItem::SetToon(std::shared_ptr<Protocol::ToonResource> toon)
{
    HomeTabToonsCarouselItem::SetToon(std::move(toon));
    // Reads _toon, because the parameter has been moved into the base call.
    if (_videoPreviewView)
        _videoPreviewView->Setup(_toon.get());
}

void HomeTabShowsCarouselItem::SetSelected(float value)
{
    // The base call sets the fade and a mask height of its own; that height is replaced below, so
    // this call must come first.
    HomeTabToonsCarouselItem::SetSelected(value);
    _selected = value;
    // The show's mask heights are offsets from the item's own height.
    const float v = std::clamp(value, 0.0f, 1.0f);
    // With an item 800 high, offsets of -100 and 0 and v at 0.5, the mask is 800 - 100 + 50 = 750
    // high.
    if (_parts.maskContainer)
        _parts.maskContainer->SetSizeWithCurrentAnchors(
            Platform::RectTransform::Axis::Vertical, GetNode().Transform().GetRect().height + _parts.unfocusedHeight +
                                                         v * (_parts.focusedHeight - _parts.unfocusedHeight));
    // Above the threshold only the start can act, at or below it only the stop; the playing check
    // keeps repeated values from starting a running video again.
    PlayIfNeeded(false);
    if (_selected <= PlaySelectionThreshold && _videoPreviewView && _videoPreviewView->IsPlaying())
        _videoPreviewView->StopVideo(false);
}

void HomeTabShowsCarouselItem::PlayIfNeeded(bool instant)
{
    // An unknown screen focus counts as focused.
    if (_selected > PlaySelectionThreshold && _videoPreviewView && !_videoPreviewView->IsPlaying() &&
        _videoPreviewView->ScreenHasFocus().value_or(true))
        _videoPreviewView->PlayVideo(instant);
}

void HomeTabToonsCarousel::Start()
{
    // When SetData ran before Start, its cards are already in place and no placeholders are added.
    if (!_panelInstances.empty())
        return;
    for (int i = 0; i < _parts.placeholdersCount; ++i)
        if (HomeTabToonsCarouselItem* item = CreateItem())
            item->SetToon(nullptr);
}

HomeTabToonsCarouselItem* HomeTabToonsCarousel::CreateItem()
{
    if (!_parts.carousel || !Platform::TemplateRegistry::Shared().Contains(_parts.itemTemplate))
        return nullptr;
    auto* item = Platform::TemplateRegistry::Shared().Instantiate<HomeTabToonsCarouselItem>(
        _parts.itemTemplate, &_parts.carousel->GetNode(), true, _instantiator);
    if (!item)
        return nullptr;
    _panelInstances.push_back(item);
    _parts.carousel->Add(*item);
    return item;
}

bool HomeTabToonsCarousel::SetData(const std::shared_ptr<Protocol::GetBlocksResponse>& blocksResponse,
                                   const std::string& slug, Protocol::ToonTypeFlags)
{
    std::shared_ptr<Protocol::BlockResponseData<Protocol::ConfigurableToonsResponseData>> block;
    if (blocksResponse && blocksResponse->data)
        block = FindBlockBySlug(blocksResponse->data->carousel, slug);
    const Protocol::RecordList<Protocol::ToonResource> noToons;
    // An unknown slug or missing data counts as zero toons, which removes every card, placeholders
    // included.
    const auto& toons = block && block->data ? block->data->toons : noToons;
    const std::size_t count = toons ? toons->size() : 0;
    if (_parts.autoScroller)
        _parts.autoScroller->SetEnabled(count > 0);
    // The index moves on only after a card is filled. With 5 cards and 3 toons it stays at 3 and
    // erases there twice, the next surplus card sliding into place; with 3 cards and 5 toons,
    // CreateItem appends the cards at 3 and 4.
    for (std::size_t i = 0; i < std::max(count, _panelInstances.size());) {
        if (i < count) {
            HomeTabToonsCarouselItem* item = i < _panelInstances.size() ? _panelInstances[i] : CreateItem();
            // No card could be created and the index would not advance, so the loop has to end
            // here.
            if (!item)
                break;
            item->SetToon((*toons)[i]);
            ++i;
        } else {
            HomeTabToonsCarouselItem* item = _panelInstances[i];
            _panelInstances.erase(_panelInstances.begin() + static_cast<std::ptrdiff_t>(i));
            if (_parts.carousel)
                _parts.carousel->Remove(*item);
        }
    }
    return true;
}

} // namespace Orvane::Discovery
