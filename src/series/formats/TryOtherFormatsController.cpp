/*
 * Fills a column with one icon per title, taken from a list handed in or from a lookup by story
 * group. Both paths drop null entries, sort by weight and go through CreateViews, which reuses the
 * icons made earlier. A lookup is a coroutine under a cancellation source that the next lookup or
 * OnDestroy cancels, so after its await it checks the token before it uses any member. Listeners
 * hear of changes through the updated event, which also fires when the icons are merely hidden.
 */
#include "src/series/formats/TryOtherFormatsController.h"

#include <algorithm>
#include <cctype>
#include <exception>

#include "platform/di/Container.h"
#include "platform/runtime/OperationCanceledException.h"
#include "platform/scene/Node.h"
#include "src/backend/client/IGameClient.h"
#include "src/backend/records/ToonTypeSingle.h"
#include "src/backend/requests/catalogue/ShowToonsInAStoryGroupRequestV2.h"
#include "src/backend/resources/ToonResourceExtensions.h"
#include "src/core/logging/Vessik.h"
#include "src/core/util/TransformExtensions.h"
#include "src/series/formats/TryOtherFormatsView.h"
#include "src/series/page/ComicPageScreensManager.h"

namespace Orvane::Series {

namespace {

bool IsBlank(const std::string& text)
{
    // True for an empty string as well. The unsigned char matters because isspace is undefined for
    // negative char values.
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

std::string Describe(const std::exception_ptr& failure)
{
    // An exception_ptr can't be inspected directly; rethrowing it is the way to reach the message.
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown failure";
    }
}

} // namespace

void TryOtherFormatsController::SortByWeight(Toons& toons)
{
    // Stable, so titles of the same weight stay in the order they were given.
    std::stable_sort(toons.begin(), toons.end(),
                     [](const std::shared_ptr<Protocol::ToonResource>& a,
                        const std::shared_ptr<Protocol::ToonResource>& b) { return GetWeight(*a) < GetWeight(*b); });
}

void TryOtherFormatsController::Inject(Platform::Container& container)
{
    Construct(container.TryResolve<Protocol::IGameClient>(), &container,
              container.TryResolve<ComicPageScreensManager>());
}

void TryOtherFormatsController::OnDestroy()
{
    // Cancel before dropping the source: a lookup still waiting then finds its token cancelled and
    // leaves without touching this object.
    if (_cancellationTokenSource)
        _cancellationTokenSource->Cancel();
    _cancellationTokenSource.reset();
    _viewClicks.clear();
}

int TryOtherFormatsController::GetWeight(const Protocol::ToonResource& toon)
{
    const std::optional<Protocol::ToonTypeSingle> type = Protocol::ToonTypeSingleExtensions::FromString(toon.type);
    if (!type)
        return 0;
    // The enum value serves as the weight except for a show, whose -1 is below the 0 of an unknown
    // type. Novel, audio, show therefore come out as show, novel, audio.
    return *type == Protocol::ToonTypeSingle::Show ? -1 : static_cast<int>(*type);
}

void TryOtherFormatsController::SetToonResource(std::shared_ptr<Protocol::ToonResource> toon)
{
    if (_cancellationTokenSource)
        _cancellationTokenSource->Cancel();
    _cancellationTokenSource = std::make_unique<Platform::CancellationTokenSource>();
    // Old icons go at once, and listeners are told before any request is made. A successful lookup
    // thus causes two updates, one here and one when the result is shown.
    HideViews();
    _onViewsUpdated.Invoke();
    // Without a story group there is nothing to look up; the update above is then the only one.
    if (!toon || IsBlank(toon->storyGroupId))
        return;
    SetToonResourceAsync(std::move(toon), _cancellationTokenSource->Token()).Forget();
}

Platform::Task<> TryOtherFormatsController::SetToonResourceAsync(std::shared_ptr<Protocol::ToonResource> toon,
                                                                 Platform::CancellationToken token)
{
    if (!_client) {
        OnSetToonResourceFailed("Unable to SetToonResource! Reason: no content client");
        co_return;
    }
    auto request = std::make_shared<Protocol::ShowToonsInAStoryGroupRequestV2>(toon->storyGroupId);
    const std::optional<Protocol::ToonTypeSingle> own = Protocol::ToonTypeSingleExtensions::FromString(toon->type);
    // The title's own type is left out, so a comic asks for novel, show and audio. With an unknown
    // type nothing can be left out and all are requested.
    request->typeFilter =
        own ? Protocol::ToonTypeFlags::All & ~Protocol::ToonResourceExtensions::GetToonTypeFlags(*toon)
            : Protocol::ToonTypeFlags::All;
    request->includeFlags = Protocol::ToonIncludeFlags::Media;
    std::shared_ptr<Protocol::ShowToonsInAStoryGroupResponseV2> response;
    std::exception_ptr failure;
    try {
        auto sending = request->SendAsync(*_client, token);
        response = co_await sending;
    } catch (const Platform::OperationCanceledException&) {
        // A newer call already hid the icons, and a destroyed controller must not be touched.
        if (!token.IsCancellationRequested())
            HideViews();
        co_return;
    } catch (...) {
        // Only stored here, so that the token check below comes before the error handling, which
        // uses members.
        failure = std::current_exception();
    }
    // An answer or error can still arrive after cancellation; it belongs to an outdated lookup and
    // is dropped without a log line or an update.
    if (token.IsCancellationRequested())
        co_return;
    if (failure) {
        OnSetToonResourceFailed("Unable to SetToonResource! Reason: " + Describe(failure));
        co_return;
    }
    if (!response) {
        OnSetToonResourceFailed("Unable to SetToonResource! Reason: response is null.");
        co_return;
    }
    Toons toons;
    // Missing data counts as an empty list: the icons stay as they are and the update is still
    // sent.
    if (response->data)
        for (const auto& other : *response->data)
            if (other)
                toons.push_back(other);
    SortByWeight(toons);
    CreateViews(std::move(toons));
    _onViewsUpdated.Invoke();
}

void TryOtherFormatsController::OnSetToonResourceFailed(const std::string& message)
{
    Vessik::LogError(message, LogChannel);
    HideViews();
    _onViewsUpdated.Invoke();
}

void TryOtherFormatsController::SetOtherFormatToonResources(const std::shared_ptr<const Toons>& toonResources)
{
    HideViews();
    Toons toons;
    if (toonResources)
        for (const auto& toon : *toonResources)
            if (toon)
                toons.push_back(toon);
    SortByWeight(toons);
    if (!toons.empty())
        CreateViews(std::move(toons));
    _onViewsUpdated.Invoke();
}

void TryOtherFormatsController::CreateViews(Toons toons)
{
    if (!_container || toons.empty())
        return;
    // The callback records each icon it receives and subscribes to its click. The subscriptions
    // are kept until OnDestroy, since icons are reused across updates.
    TransformExtensions::EnsureEnoughItems<TryOtherFormatsView>(
        _container, static_cast<int>(toons.size()), _instantiator, _viewTemplate, [this](TryOtherFormatsView& view) {
            _views.push_back(&view);
            _viewClicks.push_back(view.OnClick().Subscribe(
                [this](const std::shared_ptr<Protocol::ToonResource>& toon) { OnViewClicked(toon); }));
        });
    // Icons beyond the last title are left as they are, so hiding has to come before this call.
    for (std::size_t i = 0; i < toons.size() && i < _views.size(); ++i) {
        _views[i]->GetNode().SetActive(true);
        _views[i]->SetToonResource(toons[i]);
    }
}

void TryOtherFormatsController::HideViews()
{
    for (TryOtherFormatsView* view : _views)
        view->GetNode().SetActive(false);
}

TryOtherFormatsController::Toons TryOtherFormatsController::ShownToons() const
{
    Toons shown;
    if (!_container)
        return shown;
    // Walks the container's children and not _views, because sorting changes sibling order but not
    // the order of _views.
    for (const auto& child : _container->Children())
        if (auto* view = child->GetComponent<TryOtherFormatsView>();
            view && child->ActiveSelf() && view->ToonResource())
            shown.push_back(view->ToonResource());
    return shown;
}

void TryOtherFormatsController::OnViewClicked(const std::shared_ptr<Protocol::ToonResource>& toon)
{
    if (_comicPageScreensManager)
        _comicPageScreensManager->Open(toon);
}

} // namespace Orvane::Series
