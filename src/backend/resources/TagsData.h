#pragma once

#include "platform/di/IDisposable.h"
#include "platform/runtime/Event.h"
#include "platform/runtime/Handler.h"
#include "src/backend/client/Client.h"
#include "src/backend/records/PaginatedResponse.h"
#include "src/backend/records/TagResource.h"
#include "src/backend/records/ToonResource.h"
#include "src/backend/records/responses/ListAllTagsResponse.h"
#include "src/backend/requests/MultipageRequest.h"
#include "src/backend/requests/catalogue/ListAllTagsRequest.h"
#include "src/backend/resources/TagType.h"
#include "src/core/localization/ILocalizationManager.h"
#include "src/core/startup/AsyncInitializationServiceBase.h"

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Orvane::Protocol {

// Every tag of the back end by id. Loads them all at start (the start waits for them),
// reloads on a language change and learns tags it lacks from every page of titles the
// client receives.
class TagsData final : public AsyncInitializationServiceBase, public Platform::IDisposable {
public:
    static constexpr std::string_view LogChannel = "TagsData";
    static constexpr int TagsPerPage = 100;

    using TagList = std::vector<std::shared_ptr<TagResource>>;
    using TitlesPage = PaginatedResponse<ToonResource>;

    TagsData(Network::Client& client, Localization::ILocalizationManager& localizationManager);
    ~TagsData() override;

    // Completes when every tag has arrived; fails when the first load fails.
    Platform::Task<> StartInitializationAsync(Platform::CancellationToken token) override;

    // All cached tags, as they were at the call: later additions do not touch the list.
    std::shared_ptr<const TagList> GetTags() const { return _tags; }
    // The cached tags of the kind, in cache order.
    TagList GetTags(TagType tagType) const;
    bool TryGetTagBySemanticId(std::string_view semanticId, std::shared_ptr<TagResource>& tag) const;

    Platform::Event<>& OnTagsUpdated() { return _onTagsUpdated; }

    void Dispose() override;

private:
    using Loader = MultipageRequest<ListAllTagsResponse, TagResource>;

    void OnEverythingLoaded();
    void OnLoadingFailed(std::exception_ptr failure);
    void GlobalToonsResponseListener(TitlesPage& response);

    Platform::Event<> _onTagsUpdated;
    Network::Client& _client;
    Localization::ILocalizationManager& _localizationManager;
    // Replaced, never changed in place, so a list handed out stays as it was.
    std::shared_ptr<const TagList> _tags = std::make_shared<const TagList>();
    std::unordered_map<int, std::shared_ptr<TagResource>> _tagsById;
    std::shared_ptr<ListAllTagsRequest> _request;
    std::shared_ptr<Loader> _multipageRequest;
    Platform::Handler<TitlesPage&> _titlesListener;
    bool _disposed = false;
};

} // namespace Orvane::Protocol
