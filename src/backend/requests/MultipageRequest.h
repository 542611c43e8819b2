#pragma once

#include "platform/runtime/Event.h"
#include "platform/runtime/ListPool.h"
#include "platform/runtime/Subscription.h"
#include "platform/runtime/Task.h"
#include "platform/runtime/TaskCompletionSource.h"
#include "src/backend/client/IGameClient.h"
#include "src/backend/records/PaginationMeta.h"
#include "src/backend/records/RecordList.h"
#include "src/backend/requests/IPaginationRequest.h"
#include "src/backend/requests/MultipageRequestBase.h"
#include "src/backend/requests/PageLoadingException.h"
#include "src/core/json/JsonConverter.h"
#include "src/core/localization/ILocalizationManager.h"

#include <concepts>
#include <exception>
#include <memory>
#include <string>
#include <typeinfo>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

// clang 14 cannot emit the function-sanitizer prologue of coroutines inside class templates
// ("Cannot represent a difference across sections"); g++ has no such check.
#if defined(__clang__)
#define QUILLORA_COROUTINE_IN_TEMPLATE __attribute__((no_sanitize("function")))
#else
#define QUILLORA_COROUTINE_IN_TEMPLATE
#endif

namespace Orvane::Protocol {

// A page of a paged list: its items (shared records) and its paging figures.
template <class TResponse, class TItem>
concept PaginationResponse = requires(const TResponse& response)
{
    {
        response.data
        } -> std::convertible_to<const RecordList<TItem>&>;
    {
        response.meta
        } -> std::convertible_to<const std::shared_ptr<PaginationMeta>&>;
};

// A paged list as a random-access list that fills page by page on demand. Made through Create,
// which sends the first page at once. Pages in flight and a running LoadEverything keep the
// loader alive, so their events still arrive after its owner let it go; Dispose only detaches
// it from retries and language changes. Main thread only.
template <class TResponse, class TItem>
requires PaginationResponse<TResponse, TItem>
class MultipageRequest final : public MultipageRequestBase,
                               public std::enable_shared_from_this<MultipageRequest<TResponse, TItem>> {
    struct Key { };

public:
    using Request = IPaginationRequest<TResponse, TItem>;
    using Item = std::shared_ptr<TItem>;
    using ResponsePointer = std::shared_ptr<TResponse>;

    static std::shared_ptr<MultipageRequest> Create(std::shared_ptr<Request> request, IGameClient& client,
                                                    Localization::ILocalizationManager* localizationManager = nullptr)
    {
        auto loader = std::make_shared<MultipageRequest>(Key{}, std::move(request), client, localizationManager);
        loader->Start();
        return loader;
    }

    MultipageRequest(Key, std::shared_ptr<Request> request, IGameClient& client,
                     Localization::ILocalizationManager* localizationManager)
        : _request(std::move(request)), _client(&client), _localizationManager(localizationManager)
    {
    }
    MultipageRequest(const MultipageRequest&) = delete;
    MultipageRequest& operator=(const MultipageRequest&) = delete;
    ~MultipageRequest() { Dispose(); }

    // One item of an arrived page, with its overall 0-based index.
    Platform::Event<int, const Item&>& OnDataUpdated() { return _onDataUpdated; }
    // Everything known was dropped, or the sizes have just become known: re-read what is shown.
    Platform::Event<>& OnDataReset() { return _onDataReset; }
    Platform::Event<std::exception_ptr>& OnLoadingFailed() { return _onLoadingFailed; }
    Platform::Event<>& OnEverythingLoaded() { return _onEverythingLoaded; }

    // The server's page size and list length; -1 while not known.
    int PerPage() const { return _perPage; }
    int Total() const { return _total; }

    // The item, or null while it is not there; asks for its page when nobody has yet.
    Item GetOrRequestElementAt(int index)
    {
        if (!SizesKnown()) {
            LoadPageForElementIndex(index);
            return nullptr;
        }
        if (index < 0 || index >= _total)
            return nullptr;
        const int pageIndex = index / _perPage;
        auto page = _requestTasks.find(pageIndex);
        if (page == _requestTasks.end()) {
            LoadPage(pageIndex);
            return nullptr;
        }
        if (!IsLoaded(page->second))
            return nullptr;
        const TResponse& response = *page->second.task.GetResult();
        const int position = index % _perPage;
        // Only the items the page's figures announce are the list's.
        if (!response.meta || !response.meta->from || position > *response.meta->to - *response.meta->from)
            return nullptr;
        return (*response.data)[static_cast<std::size_t>(position)];
    }

    // Loads the whole list one page after another; returns at once.
    void LoadEverything() { LoadEverythingAsync(this->weak_from_this()).Forget(); }

    bool IsEverythingLoaded() const
    {
        if (!SizesKnown())
            return false;
        const int pageCount = PageCount(_total, _perPage);
        for (int pageIndex = 0; pageIndex < pageCount; ++pageIndex) {
            auto page = _requestTasks.find(pageIndex);
            if (page == _requestTasks.end() || !IsLoaded(page->second))
                return false;
        }
        return true;
    }

    // Drops everything and starts again from the first page.
    void ResetData()
    {
        _repeatedIdResets = 0;
        _sizeChangeResets = 0;
        Reset();
    }

    void Dispose()
    {
        _reloadSubscription.Reset();
        _languageSubscription.Reset();
    }

private:
    struct Page {
        Platform::Task<ResponsePointer> task;
        // The call succeeded but its page could not be used.
        bool rejected = false;
    };

    void Start()
    {
        std::weak_ptr<MultipageRequest> weak = this->weak_from_this();
        _reloadSubscription = _client->OnReloadFailedRequests().Subscribe([weak] {
            if (auto loader = weak.lock())
                loader->ReloadFaultedPages();
        });
        if (_localizationManager) {
            const std::optional<std::string>& locale = _request->Locale();
            if (!locale || locale->empty())
                _request->SetLocale(_localizationManager->CurrentLanguageCode());
            _languageSubscription =
                _localizationManager->OnLanguageChanged().Subscribe([weak](const std::string& code) {
                    if (auto loader = weak.lock())
                        loader->OnLanguageChanged(code);
                });
        }
        LoadPage(0);
    }

    bool SizesKnown() const { return _perPage != -1 && _total != -1; }
    static bool IsLoaded(const Page& page) { return page.task.IsCompletedSuccessfully() && !page.rejected; }
    static bool IsFaulted(const Page& page)
    {
        return page.task.IsFaulted() || page.task.IsCanceled() || (page.task.IsCompleted() && page.rejected);
    }

    // Whether the page's entry is still the one that sent this task.
    bool IsCurrent(int pageIndex, const Platform::Task<ResponsePointer>& task) const
    {
        auto page = _requestTasks.find(pageIndex);
        return page != _requestTasks.end() && page->second.task == task && !page->second.rejected;
    }

    void LoadPage(int pageIndex)
    {
        if (_requestTasks.contains(pageIndex))
            return;
        _request->page = pageIndex + 1;
        Platform::Task<ResponsePointer> task;
        try {
            task = _request->SendAsync(*_client);
        } catch (...) {
            task = Platform::Task<ResponsePointer>::FromException(std::current_exception());
        }
        _requestTasks[pageIndex] = Page{task};
        HandlePageAsync(this->shared_from_this(), _request, pageIndex, std::move(task)).Forget();
    }

    void LoadPageForElementIndex(int index) { LoadPageForElementIndexAsync(this->weak_from_this(), index).Forget(); }

    // The request travels along: a call in flight must not outlive it.
    QUILLORA_COROUTINE_IN_TEMPLATE
    static Platform::Task<> HandlePageAsync(std::shared_ptr<MultipageRequest> self, std::shared_ptr<Request> request,
                                            int pageIndex, Platform::Task<ResponsePointer> task)
    {
        ResponsePointer response;
        std::exception_ptr failure;
        try {
            response = co_await task;
        } catch (...) {
            failure = std::current_exception();
        }
        // A page dropped by a reset or a change of sizes is not wanted any more, whatever came of it.
        if (!self->IsCurrent(pageIndex, task))
            co_return;
        if (!failure) {
            try {
                self->HandleResponse(pageIndex, task, response);
            } catch (...) {
                failure = std::current_exception();
                auto page = self->_requestTasks.find(pageIndex);
                if (page != self->_requestTasks.end() && page->second.task == task)
                    page->second.rejected = true;
            }
        }
        if (failure) {
            const Request& sent = *request;
            LogPageFailure(pageIndex, Json::ShortTypeName(typeid(sent)), failure);
            self->_onLoadingFailed.Invoke(failure);
        }
    }

    void HandleResponse(int pageIndex, const Platform::Task<ResponsePointer>& task, const ResponsePointer& response)
    {
        if (!response)
            throw PageLoadingException("The page has no content.");
        const std::size_t itemCount = response->data ? response->data->size() : 0;
        if (auto inconsistency = FindInconsistency(response->meta.get(), pageIndex, itemCount))
            throw PageLoadingException("Inconsistent page: " + *inconsistency + ".");
        const PaginationMeta& meta = *response->meta;

        if (_perPage != meta.perPage || _total != meta.total) {
            if (SizesKnown() && ++_sizeChangeResets > MaxRepeatedResets)
                throw PageLoadingException("The list changed its sizes on every load (per_page " +
                                           std::to_string(meta.perPage) + ", total " + std::to_string(meta.total) +
                                           ").");
            _perPage = meta.perPage;
            _total = meta.total;
            ++_generation;
            _loadedIds.clear();
            Page kept = _requestTasks[pageIndex];
            _requestTasks.clear();
            _requestTasks.emplace(pageIndex, std::move(kept));
            _sizesReceivedCompletionSource.TrySetResult(true);
            _onDataReset.Invoke();
            if (!IsCurrent(pageIndex, task))
                return;
        }

        if (meta.from && meta.to) {
            const std::vector<Item>& data = *response->data;
            const int first = *meta.from - 1;
            const int count = *meta.to - *meta.from + 1;
            for (int position = 0; position < count; ++position) {
                if (!data[static_cast<std::size_t>(position)])
                    throw PageLoadingException("Item " + std::to_string(first + position) + " of the page is null.");
            }
            for (int position = 0; position < count; ++position) {
                const int id = data[static_cast<std::size_t>(position)]->Id();
                if (_loadedIds.insert(id).second)
                    continue;
                // Take back this page's ids, so the page can be used again after a retry.
                for (int added = 0; added < position; ++added)
                    _loadedIds.erase(data[static_cast<std::size_t>(added)]->Id());
                if (++_repeatedIdResets > MaxRepeatedResets)
                    throw PageLoadingException("The list repeated the item id " + std::to_string(id) +
                                               " on every load.");
                Reset();
                return;
            }
            for (int position = 0; position < count; ++position) {
                _onDataUpdated.Invoke(first + position, data[static_cast<std::size_t>(position)]);
                if (!IsCurrent(pageIndex, task))
                    return;
            }
        }

        if (IsEverythingLoaded()) {
            _repeatedIdResets = 0;
            _sizeChangeResets = 0;
            _onEverythingLoaded.Invoke();
        }
    }

    // The loader once its sizes are known; null when it ended first. Waiting holds no
    // reference to it, and a reset drops the wait together with the old sizes.
    QUILLORA_COROUTINE_IN_TEMPLATE
    static Platform::Task<std::shared_ptr<MultipageRequest>> WhenSizesKnownAsync(std::weak_ptr<MultipageRequest> weak)
    {
        std::shared_ptr<MultipageRequest> self = weak.lock();
        if (self && !self->SizesKnown()) {
            Platform::Task<bool> sizes = self->_sizesReceivedCompletionSource.GetTask();
            self.reset();
            co_await sizes;
            self = weak.lock();
        }
        if (!self || !self->SizesKnown())
            co_return nullptr;
        co_return self;
    }

    QUILLORA_COROUTINE_IN_TEMPLATE
    static Platform::Task<> LoadPageForElementIndexAsync(std::weak_ptr<MultipageRequest> weak, int index)
    {
        std::shared_ptr<MultipageRequest> self;
        {
            Platform::Task<std::shared_ptr<MultipageRequest>> known = WhenSizesKnownAsync(weak);
            self = co_await known;
        }
        if (self && index >= 0 && index < self->_total)
            self->LoadPage(index / self->_perPage);
    }

    QUILLORA_COROUTINE_IN_TEMPLATE
    static Platform::Task<> LoadEverythingAsync(std::weak_ptr<MultipageRequest> weak)
    {
        std::shared_ptr<MultipageRequest> self = weak.lock();
        if (!self)
            co_return;
        if (!self->SizesKnown()) {
            self->LoadPage(0);
            self.reset();
            Platform::Task<std::shared_ptr<MultipageRequest>> known = WhenSizesKnownAsync(weak);
            self = co_await known;
            if (!self)
                co_return;
        }
        const int pageCount = PageCount(self->_total, self->_perPage);
        // A walk over a list that has since been reset or resized would walk the wrong pages.
        const int generation = self->_generation;
        for (int pageIndex = 0; pageIndex < pageCount; ++pageIndex) {
            if (self->_generation != generation)
                co_return;
            auto page = self->_requestTasks.find(pageIndex);
            if (page != self->_requestTasks.end() && IsFaulted(page->second)) {
                self->_requestTasks.erase(page);
                page = self->_requestTasks.end();
            }
            if (page == self->_requestTasks.end()) {
                self->LoadPage(pageIndex);
                // A page that failed at once may have led a handler to reset the list.
                page = self->_requestTasks.find(pageIndex);
                if (page == self->_requestTasks.end())
                    co_return;
            }
            // Held while the page is awaited: a walk keeps the loader alive, as a page does.
            Platform::Task<ResponsePointer> task = page->second.task;
            try {
                co_await task;
            } catch (...) {
                // The page load has reported it.
                co_return;
            }
            page = self->_requestTasks.find(pageIndex);
            if (self->_generation == generation && (page == self->_requestTasks.end() || !IsLoaded(page->second)))
                co_return;
        }
    }

    void ReloadFaultedPages()
    {
        typename Platform::ListPool<int>::Lease faulted;
        for (const auto& [pageIndex, page] : _requestTasks)
            if (IsFaulted(page))
                faulted->push_back(pageIndex);
        for (int pageIndex : *faulted) {
            _requestTasks.erase(pageIndex);
            LoadPage(pageIndex);
        }
    }

    void OnLanguageChanged(const std::string& languageCode)
    {
        const std::optional<std::string>& locale = _request->Locale();
        if (locale && *locale == languageCode)
            return;
        _request->SetLocale(languageCode);
        ResetData();
    }

    void Reset()
    {
        _perPage = -1;
        _total = -1;
        ++_generation;
        _loadedIds.clear();
        _requestTasks.clear();
        // Work still waiting for the old sizes is dropped with it.
        _sizesReceivedCompletionSource = Platform::TaskCompletionSource<bool>();
        _onDataReset.Invoke();
        LoadPage(0);
    }

    Platform::Event<int, const Item&> _onDataUpdated;
    Platform::Event<> _onDataReset;
    Platform::Event<std::exception_ptr> _onLoadingFailed;
    Platform::Event<> _onEverythingLoaded;

    int _perPage = -1;
    int _total = -1;
    std::shared_ptr<Request> _request;
    IGameClient* _client;
    Localization::ILocalizationManager* _localizationManager;
    std::unordered_map<int, Page> _requestTasks;
    Platform::TaskCompletionSource<bool> _sizesReceivedCompletionSource;
    std::unordered_set<int> _loadedIds;
    // Counts resets and size changes, so a walk notices that its page count is stale.
    int _generation = 0;
    int _repeatedIdResets = 0;
    int _sizeChangeResets = 0;
    Platform::Subscription _reloadSubscription;
    Platform::Subscription _languageSubscription;
};

} // namespace Orvane::Protocol
