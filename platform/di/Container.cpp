/*
 * Creates, looks up, runs and tears down the services of a container tree. Build creates each
 * binding, and any lookup made by a constructor or factory goes through Create again, so
 * dependencies are finished and recorded before the services that asked for them. That record,
 * `created_`, then supplies the order for initialise, tick and dispose callbacks and for deletion.
 * Lookups walk from a container to its parents, while creation happens in the container that holds
 * the binding. Bindings can be added only until the build has created everything.
 */
#include "platform/di/Container.h"

#include "platform/di/TypeName.h"
#include "platform/runtime/EngineLog.h"
#include "platform/runtime/Loop.h"
#include "platform/runtime/Subscription.h"

#include <algorithm>
#include <exception>
#include <utility>

namespace Platform {

namespace {

// Bindings being created right now, across every container of the thread, outermost first;
// names the chain in cycle and missing-binding errors.
thread_local std::vector<const std::string*> creationChain;

// Joins the chain from position `from` and closes it with `last`: with A and B being created,
// ChainText(0, A) gives "A -> B -> A".
std::string ChainText(std::size_t from, const std::string& last)
{
    std::string text;
    for (std::size_t i = from; i < creationChain.size(); ++i) {
        text.append(*creationChain[i]).append(" -> ");
    }
    return text.append(last);
}

std::string RequiredBy()
{
    if (creationChain.empty()) {
        return {};
    }
    std::string text = " (required by ";
    for (std::size_t i = 0; i < creationChain.size(); ++i) {
        if (i > 0) {
            text.append(" -> ");
        }
        text.append(*creationChain[i]);
    }
    return text.append(")");
}

std::string Described(const std::string& typeName, std::string_view id)
{
    if (id.empty()) {
        return typeName;
    }
    return typeName + " with id \"" + std::string(id) + "\"";
}

// Rethrows the exception in flight to read its message, so it may be called only from inside a
// catch block; with no active exception the bare throw would terminate the program.
void LogFailure(const char* what, const std::string& name)
{
    try {
        throw;
    } catch (const std::exception& exception) {
        EngineLog::LogError(std::string("Unable to ") + what + " " + name + ": " + exception.what());
    } catch (...) {
        EngineLog::LogError(std::string("Unable to ") + what + " " + name + ": unknown exception");
    }
}

// Keeps a binding's name on the chain for the length of a scope, also when creation throws. It
// stores the address, not a copy, so the name must stay in place meanwhile.
class ChainEntry {
public:
    explicit ChainEntry(const std::string& name) { creationChain.push_back(&name); }
    ~ChainEntry() { creationChain.pop_back(); }
    ChainEntry(const ChainEntry&) = delete;
    ChainEntry& operator=(const ChainEntry&) = delete;
};

} // namespace

// Defined here because the header only declares it; the container's destructor has to come after
// this definition to be able to delete it.
class Container::Subscriptions {
public:
    Subscription ticks;
    Subscription lateTicks;
};

Container::Container(Loop* loop) : loop_(loop) { }

Container::Container(Container& parent) : parent_(&parent), loop_(parent.loop_) { }

// The order matters. The flag makes lookups and new children fail from here on, the cancelled
// token stops a callback loop that is still on the stack, and the loop handlers go before the
// services they would call. Children go before this container's services, which they may still
// reference.
Container::~Container()
{
    destroying_ = true;
    lifetime_.Cancel();
    subscriptions_.reset();
    tickables_.clear();
    lateTickables_.clear();
    while (!children_.empty()) {
        children_.pop_back();
    }
    // Descending execution order, newest first within one order.
    std::vector<const Created*> disposal;
    disposal.reserve(created_.size());
    for (auto it = created_.rbegin(); it != created_.rend(); ++it) {
        disposal.push_back(&*it);
    }
    // For A, B and C created in that order with execution orders 0, 5 and 0, the reversed list is
    // C, B, A and the stable sort makes it B, C, A.
    std::stable_sort(disposal.begin(), disposal.end(),
                     [](const Created* a, const Created* b) { return a->order > b->order; });
    for (const Created* entry : disposal) {
        if (entry->hooks.disposable) {
            try {
                entry->hooks.disposable->Dispose();
            } catch (...) {
                LogFailure("dispose", bindings_[entry->bindingIndex]->name);
            }
        }
    }
    // Deletion starts only after every Dispose has run, so a Dispose can still use another service
    // of this container. It follows plain reverse creation order, ignoring execution order, so a
    // dependency outlives what was built from it.
    while (!created_.empty()) {
        created_.pop_back();
    }
}

// The index equals the position in `bindings_`, which is how callbacks and created entries find
// the name later. Bindings are held by pointer, so references to them survive growth of the
// vector.
Container::Binding& Container::NewBinding(std::type_index concrete, const std::type_info& type)
{
    auto binding = std::make_unique<Binding>(concrete, TypeName(type));
    binding->index = bindings_.size();
    bindings_.push_back(std::move(binding));
    return *bindings_.back();
}

void Container::AddContract(Binding& binding, std::type_index contract, void* (*cast)(void*))
{
    CheckCanBind();
    auto& list = contracts_[contract];
    // A binding's contracts come after those of every earlier binding.
    for (auto it = list.rbegin(); it != list.rend() && it->binding->index >= binding.index; ++it) {
        // A repeated contract, as in Bind<T>().As<T>(), is dropped; a second entry would count as
        // a second match and make Resolve report an ambiguity.
        if (it->binding == &binding) {
            return;
        }
    }
    list.push_back(Contract{&binding, cast});
}

void Container::CheckCanBind() const
{
    if (built_ || destroying_) {
        throw ResolveException("Cannot add bindings to a container that is already built");
    }
}

void Container::Build()
{
    if (built_) {
        throw ResolveException("Container is already built");
    }
    // The size is read again on each pass because a factory may add bindings while it runs; those
    // are created in this same loop.
    for (std::size_t i = 0; i < bindings_.size(); ++i) {
        Binding& binding = *bindings_[i];
        if (!binding.skipped) {
            Create(binding);
        }
    }
    // Set before the Initialize calls, so an Initialize that tries to bind throws. With nothing
    // left to create, `created_` stops growing and the pointers collected below stay valid.
    built_ = true;
    // Ascending execution order, binding order within one order; a service created on demand
    // still gets its callbacks in its binding's turn.
    std::vector<const Created*> ordered;
    ordered.reserve(created_.size());
    for (const Created& entry : created_) {
        ordered.push_back(&entry);
    }
    // If binding 0 resolves binding 2 in its constructor, creation order is 2, 0, 1 but callbacks
    // run 0, 1, 2. Giving binding 1 the order -1 makes that 1, 0, 2.
    std::stable_sort(ordered.begin(), ordered.end(), [](const Created* a, const Created* b) {
        return a->order != b->order ? a->order < b->order : a->bindingIndex < b->bindingIndex;
    });
    for (const Created* entry : ordered) {
        if (entry->hooks.tickable) {
            tickables_.push_back(Callback<ITickable>{entry->hooks.tickable, entry->bindingIndex});
        }
        if (entry->hooks.lateTickable) {
            lateTickables_.push_back(Callback<ILateTickable>{entry->hooks.lateTickable, entry->bindingIndex});
        }
    }
    // An exception here leaves Build before Subscribe, so the container never gets ticks from the
    // loop. Services already created are still disposed with the container, including those not
    // yet initialised.
    for (const Created* entry : ordered) {
        if (entry->hooks.initializable) {
            entry->hooks.initializable->Initialize();
        }
    }
    Subscribe();
}

// Without a loop, or without anything to call, no handler is registered. The handlers capture
// `this`, so they must not outlast the container.
void Container::Subscribe()
{
    if (!loop_) {
        return;
    }
    if (tickables_.empty() && lateTickables_.empty()) {
        return;
    }
    subscriptions_ = std::make_unique<Subscriptions>();
    if (!tickables_.empty()) {
        subscriptions_->ticks = loop_->AddPhaseHandler(FramePhase::Ticks, [this] { Tick(); });
    }
    if (!lateTickables_.empty()) {
        subscriptions_->lateTicks = loop_->AddPhaseHandler(FramePhase::LateTicks, [this] { LateTick(); });
    }
}

// Calls one callback on each target in turn; a throwing target is logged and the next one still
// runs.
template <class T>
void Container::RunEach(std::vector<Callback<T>>& list, void (T::*call)(), const char* what)
{
    // A callback may destroy this container (or a parent); the local copy of the liveness
    // token tells the loop to stop touching it.
    const CancellationToken alive = lifetime_.Token();
    for (std::size_t i = 0; i < list.size(); ++i) {
        try {
            (list[i].target->*call)();
        } catch (...) {
            // `list` and `bindings_` belong to the container, so once it is gone the service's
            // name can no longer be read and a fixed text is logged instead.
            if (alive.IsCancellationRequested()) {
                LogFailure(what, "a service of a destroyed container");
                return;
            }
            LogFailure(what, bindings_[list[i].bindingIndex]->name);
        }
        // Must come before the loop condition, which would read the size of a list that may have
        // been destroyed.
        if (alive.IsCancellationRequested()) {
            return;
        }
    }
}

void Container::Tick()
{
    RunEach(tickables_, &ITickable::Tick, "tick");
}

void Container::LateTick()
{
    RunEach(lateTickables_, &ILateTickable::LateTick, "late-tick");
}

// Returns nullptr when the type has no contract here. Since lookups call this for each container
// they visit, even TryResolve throws when it reaches one that is being destroyed.
const std::vector<Container::Contract>* Container::ContractsOf(const std::type_info& type) const
{
    if (destroying_) {
        throw ResolveException("Cannot resolve " + TypeName(type) + " from a container being destroyed");
    }
    auto found = contracts_.find(std::type_index(type));
    return found == contracts_.end() ? nullptr : &found->second;
}

// The nearest container with a match wins, and its parents are not consulted. A container whose
// contracts are all skipped or carry another id is passed over. The result is already cast to the
// requested type, so the typed wrappers can convert it straight from void*.
void* Container::ResolveErased(const std::type_info& type, std::string_view id, bool required)
{
    for (Container* container = this; container; container = container->parent_) {
        const std::vector<Contract>* contracts = container->ContractsOf(type);
        if (!contracts) {
            continue;
        }
        const Contract* match = nullptr;
        std::size_t count = 0;
        std::string names;
        for (const Contract& contract : *contracts) {
            if (contract.binding->skipped || contract.binding->id != id) {
                continue;
            }
            match = &contract;
            names.append(count++ ? ", " : "").append(contract.binding->name);
        }
        if (count > 1) {
            throw ResolveException("Ambiguous binding for " + Described(TypeName(type), id) + ": " +
                                   std::to_string(count) + " bindings in one container (" + names +
                                   "); use ResolveAll" + RequiredBy());
        }
        if (match) {
            // Copied because Create may run a factory that adds a contract to this same list,
            // which could reallocate it and leave `match` dangling.
            const Contract chosen = *match;
            // Created by the container that holds the binding, so a parent's service gets its own
            // dependencies from the parent upwards, not from the child that asked.
            return chosen.cast(container->Create(*chosen.binding));
        }
    }
    if (required) {
        throw ResolveException("No binding for " + Described(TypeName(type), id) + RequiredBy());
    }
    if (RecordsMissedLookups()) {
        ++Root().missedLookups_[Described(TypeName(type), id)];
    }
    return nullptr;
}

bool Container::RecordsMissedLookups()
{
#if defined(QUILLORA_DEVELOPMENT_BUILD) && QUILLORA_DEVELOPMENT_BUILD
    return true;
#else
    return false;
#endif
}

Container& Container::Root()
{
    Container* root = this;
    while (root->parent_) {
        root = root->parent_;
    }
    return *root;
}

const Container& Container::Root() const
{
    const Container* root = this;
    while (root->parent_) {
        root = root->parent_;
    }
    return *root;
}

std::vector<Container::BoundClass> Container::BoundClasses() const
{
    std::vector<BoundClass> classes;
    classes.reserve(bindings_.size());
    for (const auto& binding : bindings_) {
        bool underOwnType = false;
        if (auto found = contracts_.find(binding->concrete); found != contracts_.end()) {
            // Compares bindings, not just the type: after Bind<T>() and BindInterfaces<T>(), the
            // first reports true and the second false, although T has a contract.
            underOwnType =
                std::any_of(found->second.begin(), found->second.end(),
                            [&binding](const Contract& contract) { return contract.binding == binding.get(); });
        }
        classes.push_back(BoundClass{binding->name, underOwnType});
    }
    return classes;
}

void Container::ResolveAllErased(const std::type_info& type, std::string_view id, std::vector<void*>& out)
{
    for (Container* container = this; container; container = container->parent_) {
        const std::vector<Contract>* contracts = container->ContractsOf(type);
        if (!contracts) {
            continue;
        }
        // By index: a factory run before the build may still add bindings to this list.
        for (std::size_t i = 0; i < contracts->size(); ++i) {
            // A copy, since creating the instance can move the list's elements. Nothing is
            // deduplicated, so a class bound twice under this type yields its shared instance
            // twice.
            const Contract contract = (*contracts)[i];
            if (!contract.binding->skipped && contract.binding->id == id) {
                out.push_back(contract.cast(container->Create(*contract.binding)));
            }
        }
    }
}

// Finds the binding that owns the instance: the earliest constructed one with the same class and
// id, or the binding itself. With Bind<T>() at index 0 and BindInterfaces<T>() at index 1, both
// lead to 0. The answer is cached on first use, so later changes to id or source do not affect it.
Container::Binding& Container::PrimaryOf(Binding& binding)
{
    if (binding.primary) {
        return *binding.primary;
    }
    binding.primary = &binding;
    if (binding.source == Source::Construct) {
        for (const auto& other : bindings_) {
            if (other.get() == &binding) {
                break;
            }
            if (other->source == Source::Construct && !other->skipped && other->concrete == binding.concrete &&
                other->id == binding.id) {
                binding.primary = &PrimaryOf(*other);
                break;
            }
        }
    }
    return *binding.primary;
}

// Returns the existing instance or makes it, moving the state from NotCreated through Creating to
// Created. Meeting Creating again means that the instance is needed for its own construction.
void* Container::Create(Binding& requested)
{
    Binding& binding = PrimaryOf(requested);
    if (binding.state == State::Created) {
        return binding.instance;
    }
    if (binding.state == State::Creating) {
        // Names are compared by address, so equally named bindings of two containers are not
        // confused. Starting at the match drops the services that merely led to the cycle: for X,
        // A, B and then A again, the text is "A -> B -> A".
        for (std::size_t i = 0; i < creationChain.size(); ++i) {
            if (creationChain[i] == &binding.name) {
                throw CircularDependencyException("Circular dependency: " + ChainText(i, binding.name));
            }
        }
        throw CircularDependencyException("Circular dependency: " + ChainText(0, binding.name));
    }
    // Checked this late because Bind leaves `make` empty for a class it cannot construct, and
    // FromInstance or FromFactory may fill it afterwards.
    if (!binding.make) {
        throw ResolveException("Cannot create " + binding.name + ": it " + binding.cannotMake + RequiredBy());
    }
    binding.state = State::Creating;
    Made made{nullptr, Owner(nullptr, [](void*) {}), {}};
    try {
        ChainEntry entry(binding.name);
        made = binding.make(*this);
    } catch (...) {
        // Without this reset, a later attempt would be reported as a circular dependency instead
        // of being tried again.
        binding.state = State::NotCreated;
        throw;
    }
    binding.instance = made.instance;
    binding.state = State::Created;
    Register(binding, std::move(made));
    return binding.instance;
}

// Takes ownership of the new object and fixes its execution order, so an order given after
// creation has no effect on it. The order belongs to the class, and 0 applies when none was set.
void Container::Register(Binding& binding, Made made)
{
    if (!instances_.insert(made.instance).second) {
        // The same object bound twice gets its callbacks once.
        made.hooks = {};
    }
    auto order = executionOrder_.find(binding.concrete);
    created_.push_back(Created{made.instance, std::move(made.owner), made.hooks,
                               order == executionOrder_.end() ? 0 : order->second, binding.index});
}

Container& Container::CreateChild(const Installer& installer)
{
    if (destroying_) {
        throw ResolveException("Cannot create a child of a container being destroyed");
    }
    children_.push_back(std::unique_ptr<Container>(new Container(*this)));
    // The raw pointer stays valid even if the installer adds further children to this container
    // and `children_` reallocates.
    Container* child = children_.back().get();
    try {
        if (installer) {
            installer(*child);
        }
        child->Build();
    } catch (...) {
        // Disposes and deletes whatever the child had already created before the exception goes on
        // to the caller.
        DestroyChild(*child);
        throw;
    }
    return *child;
}

void Container::DestroyChild(Container& child)
{
    auto it = std::find_if(children_.begin(), children_.end(),
                           [&child](const std::unique_ptr<Container>& c) { return c.get() == &child; });
    if (it == children_.end()) {
        throw ResolveException("DestroyChild: not a child of this container");
    }
    // Detach first so that a dispose callback that looks at the parent no longer sees it.
    std::unique_ptr<Container> owned = std::move(*it);
    children_.erase(it);
    owned.reset();
}

} // namespace Platform
