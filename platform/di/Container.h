#pragma once

#include "platform/di/IDisposable.h"
#include "platform/di/IInitializable.h"
#include "platform/di/ILateTickable.h"
#include "platform/di/ITickable.h"
#include "platform/di/ResolveException.h"
#include "platform/runtime/Cancellation.h"

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace Platform {

class Loop;
class Container;
template <class T>
class BindingBuilder;

// Fills a container with bindings; run once per build of the container it is given.
using Installer = std::function<void(Container&)>;

// Single-instance dependency-injection container.
//
// Construction convention: a bound class is created by the factory given to FromFactory, or
// else by its constructor `T(Platform::Container&)`, which resolves what the class needs from
// the container it is given, or else by its default constructor. Abstract classes are skipped:
// binding one without an instance or a factory binds nothing.
//
//     container.Bind<TimeManager>().As<ITimeManager, ISlowUpdate>();   // own type and interfaces
//     container.BindInterfaces<AnalyticsController>().As<IAnalyticsController>();
//     container.BindAllOf<ScreenShowRuleBase, RuleA, RuleB>();          // list injection
//     container.Bind<UILayers>().FromInstance(sceneLayers);             // not owned
//     container.BindFactory<ManagersFacade::Factory>(managersInstaller);
//     container.Build();
//
// Build() creates every binding in binding order (a dependency asked for before its turn is
// created then), then calls IInitializable::Initialize in binding order, or in ascending
// execution order where one is given. Afterwards, while the container's loop runs, ITickable
// and ILateTickable services are called in the Ticks and LateTicks phases in the same order.
// Destroying a container destroys its children (newest first), calls IDisposable::Dispose in
// reverse creation order (descending execution order first) and then deletes what it owns.
// A failing tick or dispose is logged and the others still run.
//
// Each class is created once per container: bindings of the same class without a factory or
// instance share one instance. Resolution looks in this container, then in its parent;
// ResolveAll lists this container's bindings in binding order, then the parent's.
// Main thread only.
class Container {
public:
    // A root container. With a loop, built containers tick in its phases.
    explicit Container(Loop* loop = nullptr);
    ~Container();

    Container(const Container&) = delete;
    Container& operator=(const Container&) = delete;

    // Under its own type; add interfaces with As<...>().
    template <class T>
    BindingBuilder<T> Bind();

    // Under the interfaces given with As<...>() only.
    template <class T>
    BindingBuilder<T> BindInterfaces();

    // Every concrete class of Impls that is not Base itself, under Base only.
    template <class Base, class... Impls>
    void BindAllOf();

    // A factory object made with (this container, installer), such as SubContainerFactory.
    template <class TFactory>
    BindingBuilder<TFactory> BindFactory(Installer installer);

    // Creates the bindings and initialises them; once.
    void Build();
    bool IsBuilt() const { return built_; }

    // The single instance bound under T (and id); creates it on demand. Throws
    // ResolveException when nothing or more than one binding matches in the nearest container
    // that has any.
    template <class T>
    T& Resolve(std::string_view id = {});

    // As Resolve, but nullptr when nothing is bound under T anywhere up the chain.
    template <class T>
    T* TryResolve(std::string_view id = {});

    // Every instance bound under T, this container's first, then the parents'.
    template <class T>
    std::vector<T*> ResolveAll(std::string_view id = {});

    // A new object built like a binding but owned by the caller and without callbacks.
    template <class T>
    std::unique_ptr<T> Instantiate();

    // A built child container resolving through this one and destroyed with it (before this
    // container's own services). If the installer or the build throws, nothing is kept.
    Container& CreateChild(const Installer& installer);
    // Destroys a child of this container and everything under it.
    void DestroyChild(Container& child);

    // The classes bound in this container (not its parents), in binding order, each with
    // whether it is found under its own type (false for a binding under interfaces only).
    struct BoundClass {
        std::string typeName;
        bool underOwnType = false;
    };
    std::vector<BoundClass> BoundClasses() const;

    // Development builds record every TryResolve that finds nothing, by type name (and id), in
    // the root of the container tree, so that a run shows which optional services it went
    // without; other builds record nothing.
    static bool RecordsMissedLookups();
    // Type name -> how often a TryResolve anywhere in this container's tree missed it.
    const std::map<std::string, int>& MissedLookups() const { return Root().missedLookups_; }
    void ClearMissedLookups() { Root().missedLookups_.clear(); }

    Container* Parent() const { return parent_; }
    // Cancelled as soon as the container starts being destroyed; lets an object that
    // outlives it (a scene node holding a child scope) know not to touch it any more.
    CancellationToken Lifetime() const { return lifetime_.Token(); }
    std::size_t ChildCount() const { return children_.size(); }

    // The per-frame callbacks; the loop calls them once the container is built.
    void Tick();
    void LateTick();

private:
    template <class T>
    friend class BindingBuilder;

    struct Hooks {
        IInitializable* initializable = nullptr;
        ITickable* tickable = nullptr;
        ILateTickable* lateTickable = nullptr;
        IDisposable* disposable = nullptr;
    };

    using Owner = std::unique_ptr<void, void (*)(void*)>;

    struct Made {
        void* instance;
        Owner owner;
        Hooks hooks;
    };

    enum class Source { Construct, Instance, Factory };
    enum class State { NotCreated, Creating, Created };

    struct Binding {
        Binding(std::type_index concreteType, std::string typeName) : concrete(concreteType), name(std::move(typeName))
        {
        }

        std::type_index concrete;
        std::string name;
        std::string id;
        std::size_t index = 0;
        Source source = Source::Construct;
        bool skipped = false;
        std::function<Made(Container&)> make;
        std::string cannotMake; // why `make` is empty
        State state = State::NotCreated;
        void* instance = nullptr;
        Binding* primary = nullptr; // the binding that owns the shared instance
    };

    struct Contract {
        Binding* binding;
        void* (*cast)(void*);
    };

    struct Created {
        void* instance;
        Owner owner;
        Hooks hooks;
        int order;
        std::size_t bindingIndex;
    };

    template <class T>
    struct Callback {
        T* target;
        std::size_t bindingIndex;
    };

    class Subscriptions;

    explicit Container(Container& parent);

    Container& Root();
    const Container& Root() const;

    template <class T>
    static Hooks HooksOf(T* instance);
    template <class T>
    static Owner Own(std::unique_ptr<T> instance);
    template <class T, class I>
    static void* Upcast(void* instance);
    template <class T>
    static std::function<Made(Container&)> Constructor();

    template <class T>
    BindingBuilder<T> AddBinding(bool underOwnType);
    template <class Base, class Impl>
    void BindUnderBase();
    Binding& NewBinding(std::type_index concrete, const std::type_info& type);
    void AddContract(Binding& binding, std::type_index contract, void* (*cast)(void*));

    const std::vector<Contract>* ContractsOf(const std::type_info& type) const;
    void* ResolveErased(const std::type_info& type, std::string_view id, bool required);
    void ResolveAllErased(const std::type_info& type, std::string_view id, std::vector<void*>& out);
    void* Create(Binding& binding);
    Binding& PrimaryOf(Binding& binding);
    void Register(Binding& binding, Made made);
    void CheckCanBind() const;
    template <class T>
    void RunEach(std::vector<Callback<T>>& list, void (T::*call)(), const char* what);
    void Subscribe();

    Container* parent_ = nullptr;
    Loop* loop_ = nullptr;
    bool built_ = false;
    bool destroying_ = false;
    std::vector<std::unique_ptr<Binding>> bindings_;
    std::unordered_map<std::type_index, std::vector<Contract>> contracts_;
    std::unordered_map<std::type_index, int> executionOrder_;
    std::vector<Created> created_;
    std::unordered_set<void*> instances_;
    std::vector<Callback<ITickable>> tickables_;
    std::vector<Callback<ILateTickable>> lateTickables_;
    std::vector<std::unique_ptr<Container>> children_;
    // Cancelled when the container goes away, also in the middle of its own callbacks.
    CancellationTokenSource lifetime_;
    std::unique_ptr<Subscriptions> subscriptions_;
    // Kept in the root only.
    std::map<std::string, int> missedLookups_;
};

// Refines one binding; returned by Container::Bind and friends.
template <class T>
class BindingBuilder {
public:
    // Adds contracts; each must be T or a base of it.
    template <class... Interfaces>
    BindingBuilder& As()
    {
        static_assert(sizeof...(Interfaces) > 0, "As<...>() needs at least one interface");
        static_assert((std::is_base_of_v<Interfaces, T> && ...), "T does not implement every contract");
        (container_->AddContract(*binding_, std::type_index(typeid(Interfaces)), &Container::Upcast<T, Interfaces>),
         ...);
        return *this;
    }

    // Resolve<T>(id) and ResolveAll<T>(id) then find it; ids do not share instances.
    BindingBuilder& WithId(std::string id)
    {
        binding_->id = std::move(id);
        return *this;
    }

    // An existing object that must outlive the container; the container never deletes it.
    BindingBuilder& FromInstance(T& instance)
    {
        T* pointer = &instance;
        SetMake(Container::Source::Instance, [pointer](Container&) {
            return Container::Made{pointer, Container::Owner(nullptr, [](void*) {}), Container::HooksOf<T>(pointer)};
        });
        return *this;
    }

    // An object the container takes over and deletes with its own services.
    BindingBuilder& FromInstance(std::unique_ptr<T> instance)
    {
        if (!instance) {
            throw ResolveException("FromInstance: null instance for " + binding_->name);
        }
        auto shared = std::make_shared<std::unique_ptr<T>>(std::move(instance));
        SetMake(Container::Source::Instance, [shared](Container&) {
            if (!*shared) {
                throw ResolveException("Instance already handed over");
            }
            T* pointer = shared->get();
            return Container::Made{pointer, Container::Own<T>(std::move(*shared)), Container::HooksOf<T>(pointer)};
        });
        return *this;
    }

    // Called with the binding's container when the instance is created.
    BindingBuilder& FromFactory(std::function<std::unique_ptr<T>(Container&)> factory)
    {
        if (!factory) {
            throw ResolveException("FromFactory: empty factory for " + binding_->name);
        }
        SetMake(Container::Source::Factory,
                [factory = std::move(factory), name = binding_->name](Container& container) {
                    std::unique_ptr<T> made = factory(container);
                    if (!made) {
                        throw ResolveException("Factory of " + name + " returned nothing");
                    }
                    T* pointer = made.get();
                    return Container::Made{pointer, Container::Own<T>(std::move(made)), Container::HooksOf<T>(pointer)};
                });
        return *this;
    }

    // Orders T's initialise, tick and dispose callbacks in this container (default 0).
    BindingBuilder& WithExecutionOrder(int order)
    {
        container_->executionOrder_[std::type_index(typeid(T))] = order;
        return *this;
    }

private:
    friend class Container;

    BindingBuilder(Container& container, Container::Binding& binding) : container_(&container), binding_(&binding) { }

    template <class F>
    void SetMake(Container::Source source, F make)
    {
        container_->CheckCanBind();
        binding_->source = source;
        binding_->make = std::move(make);
        binding_->skipped = false;
    }

    Container* container_;
    Container::Binding* binding_;
};

// Each Create() builds a new child container of the given one from the installer and returns
// the T bound in it; the child lives until its parent is destroyed.
template <class T>
class SubContainerFactory {
public:
    SubContainerFactory(Container& parent, Installer installer) : parent_(&parent), installer_(std::move(installer)) { }
    virtual ~SubContainerFactory() = default;

    T& Create() { return parent_->CreateChild(installer_).template Resolve<T>(); }

private:
    Container* parent_;
    Installer installer_;
};

// ---- template definitions ----

template <class T>
Container::Hooks Container::HooksOf(T* instance)
{
    Hooks hooks;
    if constexpr (std::is_polymorphic_v<T>) {
        hooks.initializable = dynamic_cast<IInitializable*>(instance);
        hooks.tickable = dynamic_cast<ITickable*>(instance);
        hooks.lateTickable = dynamic_cast<ILateTickable*>(instance);
        hooks.disposable = dynamic_cast<IDisposable*>(instance);
    }
    return hooks;
}

template <class T>
Container::Owner Container::Own(std::unique_ptr<T> instance)
{
    return Owner(instance.release(), [](void* pointer) { delete static_cast<T*>(pointer); });
}

template <class T, class I>
void* Container::Upcast(void* instance)
{
    return static_cast<I*>(static_cast<T*>(instance));
}

template <class T>
std::function<Container::Made(Container&)> Container::Constructor()
{
    if constexpr (std::is_abstract_v<T>) { // NOLINT(bugprone-branch-clone): the first and last cases make nothing
        return {};
    } else if constexpr (std::is_constructible_v<T, Container&>) {
        return [](Container& container) {
            auto made = std::make_unique<T>(container);
            T* pointer = made.get();
            return Made{pointer, Own<T>(std::move(made)), HooksOf<T>(pointer)};
        };
    } else if constexpr (std::is_default_constructible_v<T>) {
        return [](Container&) {
            auto made = std::make_unique<T>();
            T* pointer = made.get();
            return Made{pointer, Own<T>(std::move(made)), HooksOf<T>(pointer)};
        };
    } else {
        return {};
    }
}

template <class T>
BindingBuilder<T> Container::AddBinding(bool underOwnType)
{
    static_assert(!std::is_reference_v<T> && !std::is_const_v<T>, "bind the plain class");
    CheckCanBind();
    Binding& binding = NewBinding(std::type_index(typeid(T)), typeid(T));
    binding.make = Constructor<T>();
    binding.skipped = std::is_abstract_v<T>;
    if (!binding.make) {
        binding.cannotMake = "has no constructor taking Platform::Container& or none at all, "
                             "and no factory or instance";
    }
    if (underOwnType) {
        AddContract(binding, std::type_index(typeid(T)), &Upcast<T, T>);
    }
    return BindingBuilder<T>(*this, binding);
}

template <class T>
BindingBuilder<T> Container::Bind()
{
    return AddBinding<T>(true);
}

template <class T>
BindingBuilder<T> Container::BindInterfaces()
{
    return AddBinding<T>(false);
}

template <class Base, class... Impls>
void Container::BindAllOf()
{
    static_assert((std::is_base_of_v<Base, Impls> && ...), "every class must derive from Base");
    (BindUnderBase<Base, Impls>(), ...);
}

template <class Base, class Impl>
void Container::BindUnderBase()
{
    if constexpr (!std::is_same_v<Base, Impl> && !std::is_abstract_v<Impl>) {
        BindInterfaces<Impl>().template As<Base>();
    }
}

template <class TFactory>
BindingBuilder<TFactory> Container::BindFactory(Installer installer)
{
    static_assert(std::is_constructible_v<TFactory, Container&, Installer>,
                  "a factory is made with (Container&, Installer)");
    auto builder = Bind<TFactory>();
    builder.FromFactory([installer = std::move(installer)](Container& container) {
        return std::make_unique<TFactory>(container, installer);
    });
    return builder;
}

template <class T>
T& Container::Resolve(std::string_view id)
{
    return *static_cast<T*>(ResolveErased(typeid(T), id, true));
}

template <class T>
T* Container::TryResolve(std::string_view id)
{
    return static_cast<T*>(ResolveErased(typeid(T), id, false));
}

template <class T>
std::vector<T*> Container::ResolveAll(std::string_view id)
{
    std::vector<void*> erased;
    ResolveAllErased(typeid(T), id, erased);
    std::vector<T*> result;
    result.reserve(erased.size());
    for (void* pointer : erased) {
        result.push_back(static_cast<T*>(pointer));
    }
    return result;
}

template <class T>
std::unique_ptr<T> Container::Instantiate()
{
    static_assert(!std::is_abstract_v<T>, "cannot instantiate an abstract class");
    if constexpr (std::is_constructible_v<T, Container&>) {
        return std::make_unique<T>(*this);
    } else {
        static_assert(std::is_default_constructible_v<T>,
                      "T needs a constructor taking Platform::Container& or a default one");
        return std::make_unique<T>();
    }
}

} // namespace Platform
