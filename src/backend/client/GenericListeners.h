#pragma once

#include "platform/runtime/Event.h"
#include "platform/runtime/Handler.h"

#include <memory>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <vector>

namespace Orvane::Utils {

// Root of polymorphic payloads (the request objects): a listener registered for any
// polymorphic type then also hears payloads seen through a base of their own class.
class ListenerPayload {
public:
    virtual ~ListenerPayload() = default;
};

// Callbacks keyed by payload type. A payload reaches the callbacks of every registered type
// it is an instance of (its own class and its public bases), in registration order of the types.
class GenericListeners {
public:
    // A payload with its static type, handed to each registered type.
    struct Payload {
        void* object;
        const std::type_info* type;
        ListenerPayload* root;
        void (*throwPointer)(void*);
    };

    class GenericListener {
    public:
        virtual ~GenericListener() = default;
        virtual void TryInvoke(const Payload& data) = 0;
    };

    template <class T>
    class TypedListener final : public GenericListener {
    public:
        using HandlerType = Platform::Handler<T&>;

        // A callback added twice is called once, in the position of its latest addition.
        void AddListener(HandlerType callback)
        {
            _listeners.Remove(callback);
            _listeners.Add(std::move(callback));
        }
        void RemoveListener(const HandlerType& callback) { _listeners.Remove(callback); }
        std::size_t Count() const { return _listeners.Count(); }

        void TryInvoke(const Payload& data) override
        {
            if (T* object = Match(data))
                _listeners.Invoke(*object);
        }

    private:
        T* Match(const Payload& data)
        {
            if (*data.type == typeid(T))
                return static_cast<T*>(data.object);
            if constexpr (std::is_polymorphic_v<T>) {
                if (data.root)
                    return dynamic_cast<T*>(data.root);
            }
            // A public base of the payload's static type: found by the handler that would
            // catch the pointer; whether a type matches is remembered, since throwing is slow.
            for (const auto& [type, matches] : _knownTypes)
                if (type == std::type_index(*data.type) && !matches)
                    return nullptr;
            T* found = nullptr;
            try {
                data.throwPointer(data.object);
            } catch (T* base) {
                found = base;
            } catch (...) {
            }
            bool known = false;
            for (const auto& entry : _knownTypes)
                known = known || entry.first == std::type_index(*data.type);
            if (!known)
                _knownTypes.emplace_back(std::type_index(*data.type), found != nullptr);
            return found;
        }

        Platform::Event<T&> _listeners;
        std::vector<std::pair<std::type_index, bool>> _knownTypes;
    };

    template <class T>
    void AddListener(typename TypedListener<T>::HandlerType callback)
    {
        TypedListener<T>* listener = Find<T>();
        if (!listener) {
            auto created = std::make_unique<TypedListener<T>>();
            listener = created.get();
            _listeners.emplace_back(std::type_index(typeid(T)), std::move(created));
        }
        listener->AddListener(std::move(callback));
    }

    // The type's (possibly empty) entry stays.
    template <class T>
    void RemoveListener(const typename TypedListener<T>::HandlerType& callback)
    {
        if (TypedListener<T>* listener = Find<T>())
            listener->RemoveListener(callback);
    }

    // A callback that throws stops the invocation; the exception reaches the caller.
    template <class T>
    void TryInvoke(T& data)
    {
        if (_listeners.empty())
            return;
        using Plain = std::remove_cv_t<T>;
        Payload payload{const_cast<Plain*>(&data), &typeid(Plain), RootOf(const_cast<Plain*>(&data)),
                        [](void* object) { throw static_cast<Plain*>(object); }};
        // Indexed: a callback may register a new type while this runs.
        for (std::size_t i = 0; i < _listeners.size(); ++i)
            _listeners[i].second->TryInvoke(payload);
    }

    template <class T>
    std::size_t Count() const
    {
        for (const auto& [type, listener] : _listeners)
            if (type == std::type_index(typeid(T)))
                return static_cast<const TypedListener<T>&>(*listener).Count();
        return 0;
    }

private:
    template <class T>
    static ListenerPayload* RootOf(T* object)
    {
        if constexpr (std::is_base_of_v<ListenerPayload, T>)
            return object;
        else
            return nullptr;
    }

    template <class T>
    TypedListener<T>* Find()
    {
        for (auto& [type, listener] : _listeners)
            if (type == std::type_index(typeid(T)))
                return static_cast<TypedListener<T>*>(listener.get());
        return nullptr;
    }

    std::vector<std::pair<std::type_index, std::unique_ptr<GenericListener>>> _listeners;
};

} // namespace Orvane::Utils
