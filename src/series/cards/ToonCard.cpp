/*
 * Fills a title card and opens the title's page on a click. Both public setters lead to SetData,
 * which resets the cover retries, requests the picture and updates or hides the other parts. A
 * failed cover load is retried after growing steps through a delay table, under a token that each
 * new title and OnDestroy cancel. Favourites can change at any time, so their mark is also updated
 * from the manager's event. The same code serves plain titles and library titles.
 */
#include "src/series/cards/ToonCard.h"

#include <iterator>
#include <type_traits>

#include "platform/di/Container.h"
#include "platform/runtime/Awaiters.h"
#include "platform/runtime/OperationCanceledException.h"
#include "platform/scene/Node.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "src/backend/resources/TagResourceExtensions.h"
#include "src/backend/resources/ToonResourceExtensions.h"
#include "src/core/logging/Vessik.h"
#include "src/media/IVideoPreviewView.h"
#include "src/series/cards/ContentCategoryTag.h"
#include "src/series/cards/EpisodesCounter.h"
#include "src/series/labels/LabelsContainer.h"
#include "src/series/likes/FavoritesManager.h"
#include "src/series/likes/LikesFavoritesToggleBase.h"
#include "src/series/likes/LikesManager.h"
#include "src/series/page/ComicPageScreensManager.h"
#include "src/ui/LoadableImage.h"

namespace Orvane::Series {

namespace {

// Skips the call when the node already has the wanted state, since lists set the same cards again
// and again.
void Show(Platform::Node* node, bool shown)
{
    if (node != nullptr && node->ActiveSelf() != shown)
        node->SetActive(shown);
}

template <class C>
void ShowComponent(C* component, bool shown)
{
    // The check must come before GetNode, which needs a real component.
    if (component != nullptr)
        Show(&component->GetNode(), shown);
}

} // namespace

template <class T>
void ToonCard<T>::Inject(Platform::Container& container)
{
    // The card works without them in a sheet of cards; the app binds all three.
    Construct(container.TryResolve<ComicPageScreensManager>(), container.TryResolve<FavoritesManager>(),
              container.TryResolve<LikesManager>());
}

template <class T>
void ToonCard<T>::Awake()
{
    if (_parts.button)
        _buttonClicked = _parts.button->onClick.Subscribe([this] { OnClickListener(); });
    if (_parts.additionalButton)
        _additionalButtonClicked = _parts.additionalButton->onClick.Subscribe([this] { OnClickListener(); });
    if (_favoritesManager)
        _favoritesChanged = _favoritesManager->OnValuesChanged().Subscribe([this] { OnFavoritesChanged(); });
    // A card filled before it woke keeps its title; one still without data is put into the empty
    // look.
    if (!_isDataSet)
        SetData(nullptr);
}

template <class T>
void ToonCard<T>::OnDestroy()
{
    // Cancelled first: a retry that is still waiting then ends without touching the card's
    // members.
    _coverRetry.Cancel();
    _buttonClicked.Reset();
    _additionalButtonClicked.Reset();
    _favoritesChanged.Reset();
    _coverLoaded.Reset();
}

template <class T>
void ToonCard<T>::SetDataOrNull(const T* data)
{
    SetData(data ? std::make_shared<T>(*data) : nullptr);
}

// For library cards the shared record is not passed on but copied into a new library record, so
// later changes to the original do not show here.
template <class T>
void ToonCard<T>::SetDataOrNull(std::shared_ptr<Protocol::ToonResource> toon)
{
    if constexpr (std::is_same_v<T, Protocol::ToonResource>) {
        SetData(std::move(toon));
    } else {
        // A title handed over as a plain record, with no library facts.
        std::shared_ptr<T> library;
        if (toon) {
            library = std::make_shared<T>();
            // Assigns only the base part; the library fields keep their default values.
            static_cast<Protocol::ToonResource&>(*library) = *toon;
        }
        SetData(std::move(library));
    }
}

template <class T>
void ToonCard<T>::SetData(std::shared_ptr<T> data)
{
    _isDataSet = true;
    _toon = std::move(data);
    _coverUrl = _toon ? Protocol::ToonResourceExtensions::GetCoverUrl(_toon.get(), _parts.coverType, true).value_or("")
                      : std::string();
    // Each title starts with the full number of retries, whatever the previous one used up.
    _coverRequests = 0;
    _coverRetry.Cancel();
    // A cancelled source stays cancelled, so the new title needs a fresh one; otherwise its
    // retries would end at once.
    _coverRetry = Platform::CancellationTokenSource();
    // Only clearing happens here; for a title the preview is set up once its cover has arrived.
    if (_parts.videoPreviewView && !_toon)
        _parts.videoPreviewView->Setup(nullptr);
    RequestCover();

    if (_parts.name)
        _parts.name->SetText(_toon ? _toon->title : std::string());
    if (_toon) {
        // The second tag is filled only when the first one exists. With one genre the first shows
        // and the second hides; with none both hide. A null entry gives an empty text.
        if (_parts.tag0) {
            const auto genres = Protocol::ToonResourceExtensions::GetTags(_toon.get(), Protocol::TagType::Genre);
            Show(&_parts.tag0->GetNode(), !genres.empty());
            _parts.tag0->SetText(genres.empty() || !genres[0]
                                     ? std::string()
                                     : Protocol::TagResourceExtensions::ToDisplayText(*genres[0]));
            if (_parts.tag1) {
                Show(&_parts.tag1->GetNode(), genres.size() > 1);
                _parts.tag1->SetText(genres.size() < 2 || !genres[1]
                                         ? std::string()
                                         : Protocol::TagResourceExtensions::ToDisplayText(*genres[1]));
            }
        }
        // A value not known yet counts as no favourite; OnFavoritesChanged asks again when the
        // values change.
        Show(_parts.favorite, _favoritesManager && _favoritesManager->GetValue(_toon->id).value_or(false));
        // Asked early, so that the like flag is known when the page opens.
        if (_likesManager)
            (void)_likesManager->GetValue(_toon->id);
        if (_parts.contentCategoryTag) {
            Show(&_parts.contentCategoryTag->GetNode(), true);
            _parts.contentCategoryTag->SetCategory(Protocol::ToonResourceExtensions::GetToonTypeSingle(*_toon));
        }
        if (_parts.likesToggle)
            _parts.likesToggle->SetToon(_toon);
        if (_parts.episodesCounter)
            _parts.episodesCounter->SetToon(_toon);
        UpdateInfoElementsView(true);
    } else {
        UpdateInfoElementsView(false);
        if (_parts.tag0) {
            Show(&_parts.tag0->GetNode(), false);
            ShowComponent(_parts.tag1, false);
        }
        Show(_parts.favorite, false);
        ShowComponent(_parts.contentCategoryTag, false);
    }
    // Runs for null too, so the labels of the previous title do not stay.
    if (_parts.labelsContainer)
        _parts.labelsContainer->SetData(_toon);
}

template <class T>
void ToonCard<T>::UpdateInfoElementsView(bool isEnable)
{
    ShowComponent(_parts.likesToggle, isEnable);
    ShowComponent(_parts.episodesCounter, isEnable);
    ShowComponent(_parts.additionalButton, isEnable);
    Show(_parts.statisticsGroup, isEnable);
}

// Shared by both buttons; an empty card or one without a screens manager ignores the click.
template <class T>
void ToonCard<T>::OnClickListener()
{
    if (_toon && _comicPageScreensManager)
        _comicPageScreensManager->Open(_toon);
}

template <class T>
void ToonCard<T>::OnFavoritesChanged()
{
    if (!_parts.favorite)
        return;
    // Works from the current title, so the event needs no argument and an empty card hides the
    // mark.
    const bool shown = _toon && _favoritesManager && _favoritesManager->GetValue(_toon->id).value_or(false);
    Show(_parts.favorite, shown);
}

// Used for the first request and for retries alike. It subscribes before SetupIcon, so that a
// result arriving at once is counted against the right request.
template <class T>
void ToonCard<T>::RequestCover()
{
    if (!_parts.loadableImage)
        return;
    // One listener per card, dropped after the first picture that arrives.
    if (!_coverLoaded.IsActive() && _toon)
        _coverLoaded =
            _parts.loadableImage->OnLoadFinish().Subscribe([this](bool success) { OnCoverLoadFinished(success); });
    // Counts the first request as well, which is why the retry index is one less.
    ++_coverRequests;
    _parts.loadableImage->SetupIcon(_coverUrl);
}

template <class T>
void ToonCard<T>::OnCoverLoadFinished(bool success)
{
    if (success) {
        // RequestCover subscribes again when the next title comes, as the subscription is then
        // inactive.
        _coverLoaded.Reset();
        if (_parts.videoPreviewView)
            _parts.videoPreviewView->Setup(_toon.get());
        return;
    }
    // An empty card or a title without a cover address has nothing worth asking for again.
    if (!_toon || _coverUrl.empty())
        return;
    // The first failure comes with a count of 1 and takes delay 0, the second takes delay 1. A
    // table of n delays thus allows n + 1 requests for one title before the card gives up.
    const int retry = _coverRequests - 1;
    if (retry >= static_cast<int>(std::size(CoverRetryDelaysMs)))
        return;
    // The task is not awaited; the token, passed by value, is what ends it.
    RetryCoverAsync(CoverRetryDelaysMs[retry], _coverRetry.Token()).Forget();
}

template <class T>
Platform::Task<> ToonCard<T>::RetryCoverAsync(double delayMs, Platform::CancellationToken token)
{
    try {
        // A cancelled wait ends quietly: it is the normal outcome when the card gets another
        // title.
        co_await Platform::Delay(delayMs, token);
    } catch (const Platform::OperationCanceledException&) {
        co_return;
    }
    // A new title or the card's end cancelled the token.
    if (token.IsCancellationRequested())
        co_return;
    RequestCover();
}

// The method bodies live in this source file, so the two record types in use are instantiated
// here; another type would need its own line to link.
template class ToonCard<Protocol::ToonResource>;
template class ToonCard<Protocol::LibraryToonResource>;

} // namespace Orvane::Series
