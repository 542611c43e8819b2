#pragma once

#include "platform/runtime/Event.h"
#include "src/backend/requests/RequestWrapper.h"

#include <map>
#include <memory>

namespace Orvane::Protocol {

// Holders under integer ids: reports each id's first successful response, then drops its holder.
// A failed holder stays and is re-sent when the user retries failed calls.
template <class T, class TClient = IGameClient>
class RequestWrappersGroup {
public:
    using Wrapper = RequestWrapper<T, TClient>;

    explicit RequestWrappersGroup(TClient& client) : _client(client) { }
    ~RequestWrappersGroup() { Dispose(); }

    RequestWrappersGroup(const RequestWrappersGroup&) = delete;
    RequestWrappersGroup& operator=(const RequestWrappersGroup&) = delete;

    Platform::Event<int, std::shared_ptr<T>>& OnResponseReceived() { return _onResponseReceived; }

    void SendRequest(int id, std::shared_ptr<typename Wrapper::Request> request)
    {
        CancelRequest(id);
        // No localization manager: a language change does not re-send group members.
        auto wrapper = std::make_unique<Wrapper>(std::move(request), _client, nullptr);
        Wrapper* raw = wrapper.get();
        _subscriptions[raw] = wrapper->OnResponseOrNull().Subscribe(
            [this, id, raw](std::shared_ptr<T> response) { OnResponse(id, raw, std::move(response)); });
        _wrappers[id] = std::move(wrapper);
    }

    void CancelRequest(int id)
    {
        auto it = _wrappers.find(id);
        if (it == _wrappers.end())
            return;
        std::unique_ptr<Wrapper> wrapper = std::move(it->second);
        _wrappers.erase(it);
        _subscriptions.erase(wrapper.get());
        wrapper->Dispose();
    }

    bool Contains(int id) const { return _wrappers.count(id) > 0; }
    std::size_t Count() const { return _wrappers.size(); }

    void Dispose()
    {
        auto wrappers = std::move(_wrappers);
        _wrappers.clear();
        _subscriptions.clear();
        for (auto& [id, wrapper] : wrappers)
            wrapper->Dispose();
    }

private:
    void OnResponse(int id, Wrapper* wrapper, std::shared_ptr<T> response)
    {
        if (!response)
            return;
        _onResponseReceived.Invoke(id, std::move(response));
        // A listener may have sent a new request under the same id; that one stays.
        auto it = _wrappers.find(id);
        if (it != _wrappers.end() && it->second.get() == wrapper)
            CancelRequest(id);
    }

    Platform::Event<int, std::shared_ptr<T>> _onResponseReceived;
    TClient& _client;
    std::map<int, std::unique_ptr<Wrapper>> _wrappers;
    std::map<Wrapper*, Platform::Subscription> _subscriptions;
};

} // namespace Orvane::Protocol
