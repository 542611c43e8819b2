/*
 * Loads the title that follows the current one and shows its header, card and description, with a
 * placeholder while the request runs. The work is done by the coroutine UpdateView, started by
 * Start, by resource updates and by the client's call to reload failed requests. While the node is
 * inactive such an event only sets a flag, and OnEnable does the update later. OnDestroy cancels
 * the lifetime token, which keeps a load still in flight from touching the view.
 */
#include "src/reader/endrows/ReadPageNextToonView.h"

#include <exception>
#include <memory>
#include <string>

#include "platform/di/Container.h"
#include "platform/runtime/OperationCanceledException.h"
#include "platform/scene/Node.h"
#include "platform/scene/TemplateRegistry.h"
#include "platform/ui/Text.h"
#include "src/backend/client/IGameClient.h"
#include "src/backend/requests/catalogue/GetToonByIdRequest.h"
#include "src/core/localization/TextLocalizer.h"
#include "src/core/logging/Vessik.h"
#include "src/reader/ToonResourceWrapper.h"
#include "src/series/IToonCard.h"

namespace Orvane::Reader {

namespace {

// An exception_ptr can only be read by rethrowing it. The pointer must not be null, and anything
// not derived from std::exception gets a fixed text.
std::string Describe(const std::exception_ptr& failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown failure";
    }
}

} // namespace

void ReadPageNextToonView::Inject(Platform::Container& container)
{
    _instantiator = &container;
    auto* client = container.TryResolve<Protocol::IGameClient>();
    if (!client) {
        Vessik::LogError("Unable to show the next title: no content client", LogChannel);
        return;
    }
    // Only the client is required; with a null wrapper UpdateView returns before it changes
    // anything.
    Construct(container.TryResolve<ToonResourceWrapper>(), *client);
}

void ReadPageNextToonView::Awake()
{
    Platform::TemplateRegistry& templates = Platform::TemplateRegistry::Shared();
    if (_toonCard || !_cardSlot || !templates.Contains(Series::IToonCard::TemplatePath))
        return;
    Platform::Node& card = templates.Instantiate(Series::IToonCard::TemplatePath, _cardSlot, true, _instantiator);
    _toonCard = card.GetComponent<Series::IToonCard>();
}

void ReadPageNextToonView::Start()
{
    if (!_client)
        return;
    _started = true;
    if (_toonResourceWrapper)
        _toonResourceUpdated =
            _toonResourceWrapper->OnToonResourceUpdated().Subscribe([this] { UpdateViewIfActive(); });
    // A failed load leaves the placeholder up, and this event starts the load again.
    _reloadFailedRequests = _client->OnReloadFailedRequests().Subscribe([this] { UpdateViewIfActive(); });
    UpdateView().Forget();
}

void ReadPageNextToonView::OnEnable()
{
    // The node can be enabled before Start has run. Start does the first load itself, so there is
    // nothing to catch up on until then.
    if (!_started || !_updateOnEnabled)
        return;
    // One flag covers all the updates missed while hidden, so three of them cost a single load.
    _updateOnEnabled = false;
    UpdateView().Forget();
}

void ReadPageNextToonView::OnDestroy()
{
    _toonResourceUpdated.Reset();
    _reloadFailedRequests.Reset();
    _lifetime.Cancel();
}

void ReadPageNextToonView::UpdateViewIfActive()
{
    if (GetNode().ActiveInHierarchy())
        UpdateView().Forget();
    else
        _updateOnEnabled = true;
}

Platform::Task<> ReadPageNextToonView::UpdateView()
{
    if (!_toonResourceWrapper)
        co_return;
    // The old content is cleared first, so that the former title is not shown while the new one
    // loads.
    if (_toonCard)
        _toonCard->SetDataOrNull(nullptr);
    if (_descriptionField)
        _descriptionField->SetText("");
    if (_loadingRoot)
        _loadingRoot->SetActive(true);
    const auto& toon = _toonResourceWrapper->GetToonResource();
    const std::shared_ptr<Protocol::ToonResource> next = toon ? toon->nextToon : nullptr;
    if (!next)
        co_return;
    // Every type other than "comic" gets the novel header.
    if (_titleField)
        _titleField->Localize(std::string(next->type == "comic" ? ComicHeaderKey : NovelHeaderKey),
                              std::vector<Localization::LocPair>{});

    const int nextId = next->id;
    // The token and the id are copied into the coroutine before it suspends, because the view's
    // members may be gone when it resumes.
    const Platform::CancellationToken token = _lifetime.Token();
    auto request = std::make_shared<Protocol::GetToonByIdRequest>(nextId);
    request->includeFlags = Protocol::ToonIncludeFlags::Media | Protocol::ToonIncludeFlags::Tags;
    std::shared_ptr<Protocol::GetToonByIdResponse> response;
    std::exception_ptr failure;
    try {
        Platform::Task<std::shared_ptr<Protocol::GetToonByIdResponse>> sending = request->SendAsync(*_client, token);
        response = co_await sending;
    } catch (const Platform::OperationCanceledException&) {
        // Cancellation is the normal end of a load whose view was destroyed, so it is not logged.
        co_return;
    } catch (...) {
        // Kept for later, so that the cancellation check comes first and a failure is not reported
        // for a destroyed view.
        failure = std::current_exception();
    }
    // A destroyed view's token is cancelled; nothing below may touch it then.
    if (token.IsCancellationRequested())
        co_return;
    if (failure) {
        Vessik::LogError("Something wrong while getting toon by id: " + std::to_string(nextId) +
                             ". Unable to UpdateView! Reason: " + Describe(failure),
                         LogChannel);
        co_return;
    }
    // A null response and one without data are treated alike: the card gets null, the description
    // is emptied and the placeholder still goes away.
    const std::shared_ptr<Protocol::ToonResource> loaded = response ? response->data : nullptr;
    if (_toonCard)
        _toonCard->SetDataOrNull(loaded);
    if (_descriptionField)
        _descriptionField->SetText(loaded ? loaded->description : std::string());
    if (_loadingRoot)
        _loadingRoot->SetActive(false);
}

} // namespace Orvane::Reader
