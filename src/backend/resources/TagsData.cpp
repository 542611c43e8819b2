/*
 * Caches the back end's tags as a list and an id map. The constructor starts the full load; when
 * it succeeds, both are replaced, the start is settled and the update event is raised. Pages of
 * titles received by the client add tags with unknown ids in between. A data reset starts the load
 * over while the old tags stay readable.
 */
#include "src/backend/resources/TagsData.h"

#include "src/backend/resources/TagTypeExtensions.h"
#include "src/backend/resources/TagsLoadingException.h"

namespace Orvane::Protocol {

TagsData::TagsData(Network::Client& client, Localization::ILocalizationManager& localizationManager)
    : _client(client), _localizationManager(localizationManager), _request(std::make_shared<ListAllTagsRequest>())
{
    _request->perPage = TagsPerPage;
    _request->parseResponseInASeparateThread = true;
    _multipageRequest = Loader::Create(_request, _client, &_localizationManager);

    _multipageRequest->OnEverythingLoaded().Add(Platform::Handler<>::Bind(this, &TagsData::OnEverythingLoaded));
    _multipageRequest->OnLoadingFailed().Add(
        Platform::Handler<std::exception_ptr>::Bind(this, &TagsData::OnLoadingFailed));
    // The key lets Dispose remove this lambda. It holds a plain pointer because a shared one,
    // stored in the loader's own event, would keep the loader alive until the handler is removed.
    _multipageRequest->OnDataReset().Add(Platform::HandlerKey(this),
                                         [loader = _multipageRequest.get()] { loader->LoadEverything(); });
    // Started only after the three handlers are in place, so no result can arrive unheard.
    _multipageRequest->LoadEverything();

    _titlesListener = Platform::Handler<TitlesPage&>::Bind(this, &TagsData::GlobalToonsResponseListener);
    _client.AddGlobalResponseListener<TitlesPage>(_titlesListener);
}

TagsData::~TagsData()
{
    Dispose();
}

Platform::Task<> TagsData::StartInitializationAsync(Platform::CancellationToken token)
{
    Platform::Task<> dependencies = AsyncInitializationServiceBase::StartInitializationAsync(token);
    co_await dependencies;
    Platform::Task<bool> loaded = InitializationTask();
    co_await loaded;
}

TagsData::TagList TagsData::GetTags(TagType tagType) const
{
    const std::string_view typeName = TagTypeExtensions::GetTagTypeName(tagType);
    TagList tags;
    for (const auto& tag : *_tags)
        if (tag->type == typeName)
            tags.push_back(tag);
    return tags;
}

bool TagsData::TryGetTagBySemanticId(std::string_view semanticId, std::shared_ptr<TagResource>& tag) const
{
    for (const auto& candidate : *_tags) {
        if (candidate->semanticId == semanticId) {
            tag = candidate;
            return true;
        }
    }
    tag = nullptr;
    return false;
}

void TagsData::Dispose()
{
    if (_disposed)
        return;
    _disposed = true;
    _multipageRequest->OnEverythingLoaded().Remove(Platform::Handler<>::Bind(this, &TagsData::OnEverythingLoaded));
    _multipageRequest->OnLoadingFailed().Remove(
        Platform::Handler<std::exception_ptr>::Bind(this, &TagsData::OnLoadingFailed));
    _multipageRequest->OnDataReset().Remove(Platform::HandlerKey(this));
    _multipageRequest->Dispose();
    _client.RemoveGlobalResponseListener<TitlesPage>(_titlesListener);
}

void TagsData::OnEverythingLoaded()
{
    auto tags = std::make_shared<TagList>();
    std::unordered_map<int, std::shared_ptr<TagResource>> byId;
    const int total = _multipageRequest->Total();
    tags->reserve(static_cast<std::size_t>(total));
    for (int index = 0; index < total; ++index) {
        std::shared_ptr<TagResource> tag = _multipageRequest->GetOrRequestElementAt(index);
        // Keeps the first tag of each id: ids 1, 2, 2, 3 give three entries, and the list and the
        // map stay in step.
        if (tag && byId.emplace(tag->id, tag).second)
            tags->push_back(std::move(tag));
    }
    // Both go in before the start is settled and the event raised, so whoever is woken reads the
    // new tags. Tags learned from titles are gone if the full list lacks them.
    _tags = std::move(tags);
    _tagsById = std::move(byId);
    TrySetInitializationResult(true);
    _onTagsUpdated.Invoke();
}

void TagsData::OnLoadingFailed(std::exception_ptr failure)
{
    // A failed reload changes nothing here: the start is already settled and the old tags stay.
    if (IsInitializationCompleted())
        return;
    try {
        // Rethrown so the cause is the current exception while TagsLoadingException is built.
        std::rethrow_exception(failure);
    } catch (...) {
        TrySetInitializationException(std::make_exception_ptr(TagsLoadingException("Tags loading failed on launch")));
    }
}

void TagsData::GlobalToonsResponseListener(TitlesPage& response)
{
    if (!response.data)
        return;
    std::shared_ptr<TagList> grown;
    for (const auto& toon : *response.data) {
        if (!toon || !toon->tags)
            continue;
        for (const auto& tag : *toon->tags) {
            if (!tag || _tagsById.contains(tag->id))
                continue;
            // Copied once, at the first unknown tag, so a page with nothing new costs no copy and
            // raises no event.
            if (!grown)
                grown = std::make_shared<TagList>(*_tags);
            grown->push_back(tag);
            // Noted at once, so a tag that several titles of the page share is added once.
            _tagsById.emplace(tag->id, tag);
        }
    }
    if (!grown)
        return;
    _tags = std::move(grown);
    _onTagsUpdated.Invoke();
}

} // namespace Orvane::Protocol
