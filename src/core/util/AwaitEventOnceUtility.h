#pragma once

#include "platform/runtime/Handler.h"
#include "platform/runtime/Task.h"
#include "platform/runtime/TaskCompletionSource.h"

#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace Orvane::Utils {

// Awaits the next raise of an event given by its subscribe and unsubscribe
// operations. The listener removes itself before it completes the task, so a
// later raise no longer reaches it; the task has no time-out of its own.
class AwaitEventOnceUtility final {
public:
    using Listener = Platform::Handler<>;
    template <class Arg>
    using TypedListener = Platform::Handler<Arg>;

    // Completes with true on the first raise after the call. Both operations
    // run synchronously; a failure of subscribe propagates from this call.
    static Platform::Task<bool> OnceAsync(const std::function<void(const Listener&)>& subscribe,
                                          std::function<void(const Listener&)> unsubscribe);

    // Completes with the value of the first raise (Arg is the event's argument type).
    template <class Arg>
    static Platform::Task<std::decay_t<Arg>> OnceAsync(const std::function<void(const TypedListener<Arg>&)>& subscribe,
                                                       std::function<void(const TypedListener<Arg>&)> unsubscribe)
    {
        return Once<std::decay_t<Arg>, Arg>(subscribe, std::move(unsubscribe),
                                            [](Arg value) { return std::decay_t<Arg>(std::forward<Arg>(value)); });
    }

private:
    template <class Value, class... Args, class MakeValue>
    static Platform::Task<Value> Once(const std::function<void(const Platform::Handler<Args...>&)>& subscribe,
                                      std::function<void(const Platform::Handler<Args...>&)> unsubscribe,
                                      MakeValue makeValue)
    {
        using ListenerType = Platform::Handler<Args...>;
        struct Record {
            std::function<void(const ListenerType&)> unsubscribe;
            Platform::TaskCompletionSource<Value> source;
        };
        auto record = std::make_shared<Record>(Record{std::move(unsubscribe), {}});
        Platform::Task<Value> task = record->source.GetTask();
        // The listener is known by its record, so the unsubscribe operation
        // recognises it; the record lives as long as the listener is kept.
        ListenerType listener(Platform::HandlerKey(record.get()), [record, makeValue](Args... args) {
            // A copy on purpose: unsubscribing destroys this lambda and the record it holds.
            std::shared_ptr<Record> self = record; // NOLINT(performance-unnecessary-copy-initialization)
            self->unsubscribe(ListenerType(Platform::HandlerKey(self.get()), nullptr));
            self->source.TrySetResult(makeValue(std::forward<Args>(args)...));
        });
        subscribe(listener);
        return task;
    }
};

} // namespace Orvane::Utils
