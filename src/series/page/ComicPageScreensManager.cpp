/*
 * Keeps one page per content type and a history of opened titles, oldest first. Opening fetches
 * missing languages, appends the title to _order and shows it in its type's page, which is created
 * or reused. Closing removes the newest entry of a type, closes or hides its page and loads the
 * title now last in _order. Each open or close replaces the cancellation source, which stops the
 * page load before it. useCount tracks how many entries of a type the history holds, at most two
 * once an open has been counted.
 */
#include "src/series/page/ComicPageScreensManager.h"

#include <algorithm>
#include <cctype>
#include <exception>
#include <optional>
#include <stdexcept>

#include "platform/runtime/OperationCanceledException.h"
#include "src/backend/records/ToonIncludeFlags.h"
#include "src/backend/requests/catalogue/GetToonByIdRequest.h"
#include "src/backend/resources/ToonResourceExtensions.h"
#include "src/core/logging/Vessik.h"
#include "src/media/IVideoScreen.h"
#include "src/screens/ScreenManagerHelper.h"
#include "src/series/IComicEpisodesScreenBase.h"
#include "src/series/page/ComicPageBase.h"
#include "src/series/page/ComicPageScreens.h"
#include "src/series/page/PageFailures.h"

namespace Orvane::Series {

namespace {

using PageFailures::Describe;
using PageFailures::IsCancellation;

std::string LowerCase(std::string text)
{
    // The unsigned char parameter matters: std::tolower is undefined for negative values, which a
    // plain char can hold for non-ASCII bytes.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

ComicPageBase* AsComicPage(BaseScreen* screen)
{
    return dynamic_cast<ComicPageBase*>(screen);
}

} // namespace

ComicPageScreensManager::ComicPageScreensManager(ScreenManager& screenManager, ScreenManagerHelper& screenManagerHelper,
                                                 Protocol::IGameClient& client,
                                                 Localization::ILocalizationManager& localizationManager)
    : _screenManager(screenManager), _screenManagerHelper(screenManagerHelper), _client(client),
      _localizationManager(localizationManager)
{
}

ComicPageScreensManager::~ComicPageScreensManager() = default;

void ComicPageScreensManager::Initialize()
{
    // A new page type has to be added to this list and to GetComicPageType.
    for (std::string_view type : {ComicPageScreen::ScreenType, ComicPageNovelScreen::ScreenType,
                                  ComicPageShowsScreen::ScreenType, ComicPageAudioScreen::ScreenType})
        _screenManager.RegisterCustomScreenManager(type, *this);
    _beforeLanguageChanged = _localizationManager.OnBeforeLanguageChanged().Subscribe(
        [this](const std::string& newLocale) { OnBeforeLanguageChanged(newLocale); });
}

void ComicPageScreensManager::Dispose()
{
    // The subscription goes first, so a language change can no longer start a Close while the
    // running work is being cancelled. _lifetime stops title requests, the other source stops the
    // current page load.
    _beforeLanguageChanged.Reset();
    _lifetime.Cancel();
    if (_cancellationTokenSource)
        _cancellationTokenSource->Cancel();
}

std::string ComicPageScreensManager::GetComicPageType(const Protocol::ToonResource& toonResource)
{
    const auto type = Protocol::ToonResourceExtensions::GetToonTypeSingle(toonResource);
    if (type) {
        switch (*type) {
        case Protocol::ToonTypeSingle::Comic:
            return std::string(ComicPageScreen::ScreenType);
        case Protocol::ToonTypeSingle::Novel:
            return std::string(ComicPageNovelScreen::ScreenType);
        case Protocol::ToonTypeSingle::Show:
            return std::string(ComicPageShowsScreen::ScreenType);
        case Protocol::ToonTypeSingle::Audio:
            return std::string(ComicPageAudioScreen::ScreenType);
        }
    }
    // Reached both when the title has no single type and when its value matches none of the cases.
    throw std::logic_error("Unknown toon type!");
}

void ComicPageScreensManager::Open(std::shared_ptr<Protocol::ToonResource> toonResource)
{
    OpenAsync(std::move(toonResource)).Forget();
}

Platform::Task<std::shared_ptr<Protocol::ToonResource>>
ComicPageScreensManager::WithLocalesAsync(std::shared_ptr<Protocol::ToonResource> toon)
{
    if (toon->locales && !toon->locales->empty())
        co_return toon;
    // Most callers hold a title fetched without its languages, which the page checks.
    auto request = std::make_shared<Protocol::GetToonByIdRequest>(toon->id);
    request->includeFlags = static_cast<Protocol::ToonIncludeFlags>(ToonResourceWithLocalesIncludeFlags);
    // Uses the lifetime token, not the replaceable source, so opening another title does not
    // cancel this request; only Dispose does.
    auto sending = request->SendAsync(_client, _lifetime.Token());
    const auto response = co_await sending;
    if (!response || !response->data)
        throw std::runtime_error("the title " + std::to_string(toon->id) + " came back empty");
    co_return response->data;
}

Platform::Task<> ComicPageScreensManager::OpenAsync(std::shared_ptr<Protocol::ToonResource> toonResource)
{
    if (!toonResource) {
        Vessik::LogError("Unable to open comic page when toonResource is null!", LogChannel);
        co_return;
    }
    // Counts running work for IsBusy; each way out below has to decrement it once.
    ++_running;
    std::string type;
    bool ready = false;
    try {
        // The type is worked out before the request, so a title of an unknown type fails without a
        // round trip to the server.
        type = GetComicPageType(*toonResource);
        auto withLocales = WithLocalesAsync(toonResource);
        toonResource = co_await withLocales;
        ready = true;
    } catch (...) {
        const std::exception_ptr failure = std::current_exception();
        if (!IsCancellation(failure))
            Vessik::LogError("Unable to open comic page of toon " + std::to_string(toonResource->id) +
                                 ". Reason: " + Describe(failure),
                             LogChannel);
    }
    if (!ready) {
        --_running;
        co_return;
    }
    // Has to come before the page is created, which reads _order.back(). As it follows the
    // request, two overlapping opens enter the history in the order their answers arrive, not the
    // order they were started.
    _order.push_back(Entry{type, toonResource});
    bool isSuccessful = false;
    bool cancelled = false;
    try {
        auto creating = CreateScreenOrUpdateExistedAsync(type);
        isSuccessful = co_await creating;
    } catch (...) {
        const std::exception_ptr failure = std::current_exception();
        cancelled = IsCancellation(failure);
        if (!cancelled)
            Vessik::LogError("Unable to create or update " + type +
                                 ", removed from order. Reason: " + Describe(failure),
                             LogChannel);
    }
    --_running;
    // A cancelled load is not a failure: a newer open or close has taken over, so the entry stays
    // in the history.
    if (cancelled || _lifetime.IsCancellationRequested())
        co_return;
    // An empty order is skipped because CloseAsync would only log an error for it.
    if (!isSuccessful && !_order.empty())
        Close(type);
}

void ComicPageScreensManager::ReplaceCancellationSource()
{
    // Cancels the load still tied to the old source before a new one takes its place, so at most
    // one source is current.
    if (_cancellationTokenSource)
        _cancellationTokenSource->Cancel();
    _cancellationTokenSource = std::make_shared<Platform::CancellationTokenSource>();
}

Platform::Task<bool> ComicPageScreensManager::CreateScreenOrUpdateExistedAsync(std::string comicPageType)
{
    if (_order.empty()) {
        Vessik::LogError("Fill order before create screen or update existed!", LogChannel);
        co_return false;
    }
    ReplaceCancellationSource();
    auto source = _cancellationTokenSource;
    // Read before BringToTop changes the stack, to tell below whether the page was already on top
    // when it was reused.
    BaseScreen* topScreen = _screenManager.GetTopScreen();
    auto found = _comicPageScreenInfoByType.find(comicPageType);
    ScreenInfo info;
    std::optional<Platform::Task<bool>> initializing;
    if (found != _comicPageScreenInfoByType.end()) {
        info = found->second;
        info.instance->Deinit();
        info.instance->ResetView();
        initializing.emplace(info.instance->Init(_order.back().toon, source));
        BringToTop(comicPageType);
        if (info.instance == topScreen)
            info.instance->SendScreenAnalytics();
    } else {
        auto* page = AsComicPage(_screenManager.CreateScreen(comicPageType));
        if (!page)
            throw std::runtime_error("the screen " + comicPageType + " could not be created");
        info = ScreenInfo{page, 0};
        _comicPageScreenInfoByType[comicPageType] = info;
        initializing.emplace(page->Init(_order.back().toon, source));
        page->SendScreenAnalytics();
    }
    // info is a copy and is written back below. Opening titles A, B and C of one type counts 1, 2,
    // then 3; A is dropped, the count returns to 2 and the order holds B and C.
    ++info.useCount;
    if (info.useCount > 2 && DropOldestEntry(comicPageType))
        --info.useCount;
    _comicPageScreenInfoByType[comicPageType] = info;
    // Awaited last, so the stack and the map are already up to date when this coroutine suspends
    // and other calls can run.
    const bool result = co_await *initializing;
    co_return result;
}

bool ComicPageScreensManager::DropOldestEntry(const std::string& type)
{
    // The history runs from oldest to newest, so the first match is the oldest title of the type.
    auto oldest = std::find_if(_order.begin(), _order.end(), [&](const Entry& entry) { return entry.type == type; });
    if (oldest == _order.end())
        return false;
    const int toonId = oldest->toon ? oldest->toon->id : -1;
    IComicEpisodesScreenBase* episodes = nullptr;
    auto sameToon = [toonId](const IComicEpisodesScreenBase& screen) {
        return screen.ToonResource() && screen.ToonResource()->id == toonId;
    };
    // The title leaves the history here, so an episodes screen still showing it is closed as well.
    if (_screenManager.TryFindScreen<IComicEpisodesScreenBase>(sameToon, episodes))
        episodes->CloseScreen();
    _order.erase(oldest);
    return true;
}

void ComicPageScreensManager::BringToTop(const std::string& type)
{
    if (_comicPageScreenInfoByType.empty())
        return;
    auto found = _comicPageScreenInfoByType.find(type);
    if (found != _comicPageScreenInfoByType.end() && found->second.instance)
        _screenManager.BringScreenToTop(*found->second.instance);
}

void ComicPageScreensManager::Close(std::string_view screenType)
{
    CloseAsync(std::string(screenType)).Forget();
}

void ComicPageScreensManager::RemoveAndClose(const std::string& type)
{
    auto found = _comicPageScreenInfoByType.find(type);
    if (found == _comicPageScreenInfoByType.end())
        return;
    ComicPageBase* page = found->second.instance;
    // The entry is erased before the screen closes, so nothing called during the closing can find
    // the page through the map.
    _comicPageScreenInfoByType.erase(found);
    if (page && _screenManager.HasScreen(*page))
        _screenManager.CloseScreen(*page, false, true);
}

// Steps back one title. With comic 1, novel 2 and comic 3 in the order, closing the comic type
// removes comic 3, lowers its count from 2 to 1, hides the comic page and loads novel 2 into the
// novel page.
Platform::Task<> ComicPageScreensManager::CloseAsync(std::string type)
{
    if (_order.empty()) {
        Vessik::LogError("Trying to close " + type + " but order is empty.", LogChannel);
        co_return;
    }
    auto found = _comicPageScreenInfoByType.find(type);
    if (found == _comicPageScreenInfoByType.end())
        co_return;
    ++_running;
    const Platform::CancellationToken lifetime = _lifetime.Token();
    try {
        ScreenInfo info = found->second;
        ComicPageBase* handled = info.instance;
        --info.useCount;
        handled->Deinit();
        found->second = info;
        ReplaceCancellationSource();
        // The local copy still refers to this close's source after a later call replaces the
        // member, so its token shows whether this close has been overtaken.
        auto source = _cancellationTokenSource;
        const Platform::CancellationToken token = source->Token();
        for (auto it = _order.rbegin(); it != _order.rend(); ++it)
            if (it->type == type) {
                // A reverse iterator's base() points one element further on, so
                // std::next(it).base() is the entry itself: for the last of three, index 2. The
                // erase invalidates the iterator, hence the break right after it.
                _order.erase(std::next(it).base());
                break;
            }
        if (info.useCount <= 0) {
            _comicPageScreenInfoByType.erase(type);
            // Taken before CloseScreen, so the page need not be touched once it is closing.
            // Clearing handled then keeps the later steps away from it.
            auto closed = handled->ClosedAsync();
            _screenManager.CloseScreen(*handled, false, true);
            handled = nullptr;
            co_await closed;
        } else {
            auto hiding = handled->HideScreenAsync();
            co_await hiding;
        }
        // Other calls may have run during the wait. If a newer open or close has cancelled the
        // token, it decides what is shown and this one stops.
        if (lifetime.IsCancellationRequested() || _order.empty() || token.IsCancellationRequested()) {
            --_running;
            co_return;
        }
        if (info.useCount > 0 && handled) {
            _screenManagerHelper.MoveScreenToPreviousStackPosition(*handled);
            // One title of this type is left after closing the newer one. An open ReadPageScreen,
            // or for shows the video screen, is raised above the page that was just moved back.
            if (info.useCount == 1) {
                if (type != ComicPageShowsScreen::ScreenType) {
                    for (BaseScreen* screen : _screenManager.Screens())
                        if (screen->TypeName() == "ReadPageScreen") {
                            _screenManager.BringScreenToTop(*screen);
                            break;
                        }
                } else if (auto* video = _screenManager.FindScreen<Media::IVideoScreen>()) {
                    _screenManager.BringScreenToTop(*video);
                }
            }
        }
        // A copy, because _order can change while the load below is awaited and the type is needed
        // afterwards. The map is searched again for the same reason.
        const Entry last = _order.back();
        auto lastInfo = _comicPageScreenInfoByType.find(last.type);
        if (lastInfo == _comicPageScreenInfoByType.end() || !lastInfo->second.instance) {
            --_running;
            co_return;
        }
        ComicPageBase* page = lastInfo->second.instance;
        page->ResetView();
        auto initializing = page->Init(last.toon, source);
        if (_screenManager.GetTopScreen() == page) {
            page->ShowScreenImmediately();
            // Sent here only when the closed and the restored title share one page, which stays on
            // top and just changes its content.
            if (page == handled)
                page->SendScreenAnalytics();
        }
        // If another kind of screen is on top, such as the reader, it stays there and the page
        // loads beneath it.
        if (AsComicPage(_screenManager.GetTopScreen()))
            BringToTop(last.type);
        const bool result = co_await initializing;
        if (!result) {
            Vessik::LogError("Unable to close " + type + ". Something went wrong", LogChannel);
            // The page that failed to load is the restored one, so last.type is removed and not
            // the type being closed.
            RemoveAndClose(last.type);
        }
    } catch (...) {
        const std::exception_ptr failure = std::current_exception();
        if (!IsCancellation(failure) && !lifetime.IsCancellationRequested()) {
            Vessik::LogError("Unable to close " + type + ". Reason: " + Describe(failure), LogChannel);
            RemoveAndClose(type);
        }
    }
    --_running;
}

void ComicPageScreensManager::OnBeforeLanguageChanged(const std::string& newLocale)
{
    if (_order.empty())
        return;
    const std::string locale = LowerCase(newLocale);
    std::vector<std::string> types;
    std::vector<std::shared_ptr<Protocol::ToonResource>> toons;
    for (auto it = _order.rbegin(); it != _order.rend(); ++it) {
        types.push_back(it->type);
        toons.push_back(it->toon);
    }
    // A lone title skips this filter and is handled at the end of the method.
    if (types.size() >= 2) {
        std::map<std::string, int> removedByType;
        // Walks from the back, so an erase doesn't shift the indexes still to come; counting i
        // down to 1 also avoids wrapping the unsigned index below zero.
        for (std::size_t i = types.size(); i > 0; --i) {
            const std::size_t index = i - 1;
            if (!toons[index] || !Protocol::ToonResourceExtensions::IsLocaleSupported(*toons[index], locale)) {
                ++removedByType[types[index]];
                types.erase(types.begin() + static_cast<std::ptrdiff_t>(index));
                toons.erase(toons.begin() + static_cast<std::ptrdiff_t>(index));
            }
        }
        // Iterates over the removal counts and not the page map, since Close can erase from that
        // map.
        for (const auto& [type, removed] : removedByType) {
            auto found = _comicPageScreenInfoByType.find(type);
            if (found == _comicPageScreenInfoByType.end())
                continue;
            found->second.useCount -= removed;
            if (found->second.useCount < 1)
                Close(type);
        }
    }
    _order.clear();
    // The lists run newest first, so they are read backwards. An order of A, B, C gives C, B, A;
    // with B unsupported, C, A remains and the order becomes A, C.
    for (std::size_t i = types.size(); i > 0; --i)
        _order.push_back(Entry{types[i - 1], toons[i - 1]});
    if (_order.empty())
        return;
    const Entry& last = _order.back();
    ComicPageBase* top = AsComicPage(_screenManager.GetTopScreen());
    // Titles that passed the filter support the locale, so this closes the top page only when the
    // history held a single title that doesn't.
    if (top && (!last.toon || !Protocol::ToonResourceExtensions::IsLocaleSupported(*last.toon, locale)))
        Close(top->TypeName());
}

void ComicPageScreensManager::CloseExternally()
{
    if (_comicPageScreenInfoByType.empty())
        return;
    // Stops the current load first. Then all pages close at once and the history is cleared, so
    // unlike CloseAsync no earlier title is restored.
    if (_cancellationTokenSource)
        _cancellationTokenSource->Cancel();
    for (const auto& [type, info] : _comicPageScreenInfoByType)
        if (info.instance && _screenManager.HasScreen(*info.instance))
            _screenManager.CloseScreen(*info.instance, false, false);
    _comicPageScreenInfoByType.clear();
    _order.clear();
}

} // namespace Orvane::Series
