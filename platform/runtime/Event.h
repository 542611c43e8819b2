#pragma once

#include "platform/runtime/Handler.h"
#include "platform/runtime/MainThread.h"
#include "platform/runtime/Subscription.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace Platform {

// A multicast event (the On… events). Handlers run in the order they were
// added. During a raise, a handler removed before its turn is skipped and a
// handler added is first called on the next raise; nested raises are allowed.
// An exception from a handler stops the raise and reaches the raiser.
// Main thread only.
template <class... Args>
class Event {
public:
    using HandlerType = Handler<Args...>;

    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;
    Event(Event&&) noexcept = default;
    Event& operator=(Event&&) noexcept = default;
    ~Event() { Clear(); }

    // Subscribes until the returned subscription is reset or destroyed.
    [[nodiscard]] Subscription Subscribe(HandlerType handler)
    {
        std::uint64_t id = Insert(std::move(handler));
        std::weak_ptr<State> weak = _state;
        return Subscription([weak, id] {
            if (auto state = weak.lock())
                state->RemoveId(id);
        });
    }

    // Adds a handler; the same handler may be added more than once.
    void Add(HandlerType handler) { Insert(std::move(handler)); }
    void Add(HandlerKey key, typename HandlerType::Function fn) { Insert(HandlerType(key, std::move(fn))); }

    // Removes the most recently added handler equal to this one.
    bool Remove(const HandlerType& handler)
    {
        if (!_state)
            return false;
        for (std::size_t i = _state->entries.size(); i-- > 0;) {
            Entry& entry = _state->entries[i];
            if (entry.alive && entry.handler == handler) {
                _state->Kill(i);
                return true;
            }
        }
        return false;
    }
    bool Remove(HandlerKey key) { return Remove(HandlerType(key, nullptr)); }

    void Clear()
    {
        if (!_state)
            return;
        if (_state->raising > 0) {
            for (Entry& entry : _state->entries)
                entry.alive = false;
            _state->dirty = true;
        } else {
            // Moved out first: destroying a handler may touch this event.
            auto entries = std::move(_state->entries);
            _state->entries.clear();
        }
        _state->alive = 0;
    }

    std::size_t Count() const { return _state ? _state->alive : 0; }
    bool HasHandlers() const { return Count() > 0; }

    void Invoke(Args... args)
    {
        PLATFORM_REQUIRE_MAIN_THREAD("Event::Invoke");
        if (!_state || _state->alive == 0)
            return;
        std::shared_ptr<State> state = _state;
        RaiseScope scope(*state);
        const std::size_t count = state->entries.size();
        for (std::size_t i = 0; i < count && i < state->entries.size(); ++i) {
            if (!state->entries[i].alive)
                continue;
            // A copy, because a handler may add handlers and move the list.
            HandlerType handler = state->entries[i].handler;
            handler(args...);
        }
    }

    void operator()(Args... args) { Invoke(std::forward<Args>(args)...); }

private:
    struct Entry {
        std::uint64_t id;
        HandlerType handler;
        bool alive;
    };

    struct State {
        std::vector<Entry> entries;
        std::size_t alive = 0;
        int raising = 0;
        bool dirty = false;
        std::uint64_t nextId = 1;

        void Kill(std::size_t index)
        {
            entries[index].alive = false;
            --alive;
            if (raising > 0) {
                dirty = true;
            } else {
                entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(index));
            }
        }
        void RemoveId(std::uint64_t id)
        {
            for (std::size_t i = 0; i < entries.size(); ++i)
                if (entries[i].id == id && entries[i].alive) {
                    Kill(i);
                    return;
                }
        }
        void Compact()
        {
            std::erase_if(entries, [](const Entry& e) { return !e.alive; });
            dirty = false;
        }
    };

    struct RaiseScope {
        State& state;
        explicit RaiseScope(State& s) : state(s) { ++state.raising; }
        ~RaiseScope()
        {
            if (--state.raising == 0 && state.dirty)
                state.Compact();
        }
    };

    std::uint64_t Insert(HandlerType handler)
    {
        if (!_state)
            _state = std::make_shared<State>();
        std::uint64_t id = _state->nextId++;
        _state->entries.push_back(Entry{id, std::move(handler), true});
        ++_state->alive;
        return id;
    }

    std::shared_ptr<State> _state;
};

} // namespace Platform
