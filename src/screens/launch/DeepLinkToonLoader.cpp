/*
 * Fetches the launch deep link during the app's start and, when it names a title, loads that title
 * from the back end. StartInitializationAsync starts LoadLaunchLinkAsync and then waits for the
 * service's initialization result, which the load sets once link and title are settled. Failures
 * along the way are logged or dropped and leave the link or title empty, so the start still
 * succeeds. After every await the lifetime token is checked before a member is touched.
 */
#include "src/screens/launch/DeepLinkToonLoader.h"

#include "platform/runtime/OperationCanceledException.h"
#include "src/backend/client/NetworkException.h"
#include "src/backend/requests/catalogue/ListPublishedToonsRequest.h"
#include "src/core/logging/Vessik.h"
#include "src/screens/launch/IDeepLinksSource.h"

#include <exception>
#include <string>

namespace Orvane {

DeepLinkToonLoader::DeepLinkToonLoader(IDeepLinksSource& deepLinksSource, Protocol::IGameClient& client,
                                       const AsyncInitializationServiceBase& appsFlyerManager)
    : _deepLinksSource(deepLinksSource), _client(client), _appsFlyerManager(appsFlyerManager)
{
}

DeepLinkToonLoader::~DeepLinkToonLoader() = default;

std::vector<Platform::Task<bool>> DeepLinkToonLoader::DependentServices() const
{
    return {_appsFlyerManager.InitializationTask()};
}

Platform::Task<> DeepLinkToonLoader::StartInitializationAsync(Platform::CancellationToken token)
{
    co_await AsyncInitializationServiceBase::StartInitializationAsync(token);
    if (token.IsCancellationRequested())
        co_return;
    // The load is started but not awaited itself; the wait below is for the result it sets at its
    // end. A start cancelled before this point never asks for the link.
    Platform::Task<> loading = LoadLaunchLinkAsync();
    Platform::Task<bool> completion = InitializationTask();
    co_await completion;
}

Platform::Task<> DeepLinkToonLoader::LoadLaunchLinkAsync()
{
    // Taken before the first await and kept in the coroutine's own frame, so later checks do not
    // have to go through the object, which may be gone by then.
    Platform::CancellationToken lifetime = _lifetime.Token();
    std::optional<DeepLinkPayload> link;
    try {
        Platform::Task<std::optional<DeepLinkPayload>> launchLink = _deepLinksSource.GetLaunchDeepLinkAsync();
        link = co_await launchLink;
    } catch (const std::exception& exception) {
        // A failure that comes after the lifetime has ended is expected and stays out of the log.
        if (!lifetime.IsCancellationRequested())
            Logging::Vessik::LogError(std::string("Unable to receive the launch deep link: ") + exception.what(),
                                      LogChannel);
    } catch (...) {
        // Nothing to name; the start goes on without a link.
    }
    if (lifetime.IsCancellationRequested())
        co_return;
    // Stored before the title is requested, so a link whose title cannot be loaded is still kept,
    // with no title beside it. Links of other categories need no request.
    _launchDeepLink = link;
    if (link && link->categoryType == DeepLinkCategoryType::AppContent) {
        Platform::Task<std::shared_ptr<const Protocol::ToonResource>> loading = LoadToon(*link);
        std::shared_ptr<const Protocol::ToonResource> toon = co_await loading;
        // Checked again because the lifetime can end while the request is under way.
        if (lifetime.IsCancellationRequested())
            co_return;
        _launchDeepLinkToon = std::move(toon);
    }
    // A missing link or title is no start failure.
    TrySetInitializationResult(true);
}

// The payload is taken by value so that the coroutine owns its copy across the await. The result
// is null in every case except exactly one match.
Platform::Task<std::shared_ptr<const Protocol::ToonResource>> DeepLinkToonLoader::LoadToon(DeepLinkPayload payload)
{
    // LoadLaunchLinkAsync has already filtered by category, so this guards against calls from
    // elsewhere.
    if (payload.categoryType != DeepLinkCategoryType::AppContent) {
        Logging::Vessik::LogError("Wrong payload type " + std::to_string(static_cast<int>(payload.categoryType)),
                                  LogChannel);
        co_return nullptr;
    }
    if (!payload.payload || payload.payload->empty())
        co_return nullptr;
    auto request = std::make_shared<Protocol::ListPublishedToonsRequest>();
    request->semanticIdFilter = {*payload.payload};
    request->typeFilter = Protocol::ToonTypeFlags::All;
    request->includeFlags =
        Protocol::ToonIncludeFlags::Media | Protocol::ToonIncludeFlags::Episodes | Protocol::ToonIncludeFlags::Tags;
    request->showPopupOnFailure = false;
    std::shared_ptr<Protocol::ListPublishedToonsResponse> response;
    // Handlers are tried in order, so the specific ones stand before std::exception, which would
    // otherwise catch any type derived from it and log it as an unexpected error.
    try {
        Platform::Task<std::shared_ptr<Protocol::ListPublishedToonsResponse>> send = request->SendAsync(_client);
        response = co_await send;
    } catch (const Network::NetworkException&) {
        // No title, no popup: the normal first screen follows.
        co_return nullptr;
    } catch (const Platform::OperationCanceledException&) {
        co_return nullptr;
    } catch (const std::exception& exception) {
        // Anything but a failed call is a fault of ours; still no title and no popup.
        Logging::Vessik::LogError(std::string("Unable to load the linked title: ") + exception.what(), LogChannel);
        co_return nullptr;
    } catch (...) {
        Logging::Vessik::LogError("Unable to load the linked title", LogChannel);
        co_return nullptr;
    }
    // One id was asked for, so two or more titles are as unusable as none: the code does not pick
    // one of them.
    if (!response || !response->data || response->data->size() != 1)
        co_return nullptr;
    co_return response->data->front();
}

} // namespace Orvane
