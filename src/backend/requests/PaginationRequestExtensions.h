#pragma once

#include "platform/runtime/Task.h"
#include "platform/runtime/TaskCompletionSource.h"
#include "src/backend/client/IGameClient.h"
#include "src/backend/requests/IPaginationRequest.h"
#include "src/backend/requests/MultipageRequest.h"

#include <exception>
#include <memory>
#include <utility>
#include <vector>

namespace Orvane::Protocol {

class PaginationRequestExtensions final {
public:
    PaginationRequestExtensions() = delete;

    // Every item of a paged list, in order, or the first page failure. The request keeps the
    // locale its owner set. A reset of the list (repeated id, new sizes) starts the walk over;
    // the loader gives up after a few of those in a row, so the task always completes while
    // the client answers.
    template <class TResponse, class TItem>
    static Platform::Task<std::vector<std::shared_ptr<TItem>>>
    LoadAllPagesAsync(std::shared_ptr<IPaginationRequest<TResponse, TItem>> request, IGameClient& client)
    {
        using Loader = MultipageRequest<TResponse, TItem>;
        using Items = std::vector<std::shared_ptr<TItem>>;

        // The loader lives on through its pages in flight; the handlers only look at it.
        std::shared_ptr<Loader> loader = Loader::Create(std::move(request), client, nullptr);
        std::weak_ptr<Loader> weak = loader;
        Platform::TaskCompletionSource<Items> completion;

        // The handlers stay with the loader's events and fall silent after the first outcome.
        auto done = std::make_shared<bool>(false);
        loader->OnEverythingLoaded().Add([weak, done, completion]() mutable {
            auto self = weak.lock();
            if (!self || *done)
                return;
            *done = true;
            Items items;
            items.reserve(static_cast<std::size_t>(self->Total()));
            for (int index = 0; index < self->Total(); ++index)
                if (auto item = self->GetOrRequestElementAt(index))
                    items.push_back(std::move(item));
            completion.TrySetResult(std::move(items));
        });
        loader->OnLoadingFailed().Add([done, completion](std::exception_ptr failure) mutable {
            if (*done)
                return;
            *done = true;
            completion.TrySetException(std::move(failure));
        });
        loader->OnDataReset().Add([weak, done] {
            auto self = weak.lock();
            if (self && !*done)
                self->LoadEverything();
        });

        loader->LoadEverything();
        loader->Dispose();
        return completion.GetTask();
    }
};

} // namespace Orvane::Protocol
