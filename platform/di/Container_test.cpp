/*
 * Drives Container with probe services that write their own life-cycle steps into a shared
 * Journal, so a test can compare the order of creation, callbacks, disposal and deletion with an
 * expected list. The fixture binds that Journal first, because a probe resolves it in its
 * constructor and keeps the reference until its destructor has run. Tests that need to watch
 * destruction build a second, heap-allocated container and reset it, since the fixture's own
 * container dies only after the test body. The remaining tests cover cycles, missing bindings,
 * factories, ids, child containers, missed lookups and throwing callbacks.
 */
#include "platform/di/Container.h"

#include "platform/di/TypeName.h"

#include "platform/runtime/EngineLog.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Platform {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// What the probes did, in order ("new A", "init A", "tick A", "late A", "dispose A", "delete A").
struct Journal {
    // Lines are appended in call order and may be cleared halfway through a test to drop the steps
    // of the build.
    std::vector<std::string> lines;
    void Add(std::string what, char name) { lines.push_back(what + " " + name); }
};

struct IProbe {
    virtual ~IProbe() = default;
    virtual char Name() const = 0;
};

// A second interface next to IProbe, so tests can bind one class under either of two unrelated
// bases.
struct IOther {
    virtual ~IOther() = default;
};

// Each letter gives a distinct class, so Probe<'A'> and Probe<'B'> are separate bindings with
// separate instances. The container that makes one must find a Journal in itself or in a parent.
// The destructor still writes to it, so the Journal has to outlive the probe.
template <char N>
class Probe : public IProbe,
              public IOther,
              public IInitializable,
              public ITickable,
              public ILateTickable,
              public IDisposable {
public:
    explicit Probe(Container& container) : journal_(container.Resolve<Journal>()) { journal_.Add("new", N); }
    ~Probe() override { journal_.Add("delete", N); }
    char Name() const override { return N; }
    void Initialize() override { journal_.Add("init", N); }
    void Tick() override { journal_.Add("tick", N); }
    void LateTick() override { journal_.Add("late", N); }
    void Dispose() override { journal_.Add("dispose", N); }

private:
    Journal& journal_;
};

// Resolves the dependency in a base class, so that this happens before the next base of Needs is
// constructed.
template <class Dependency>
struct DependencyHolder {
    explicit DependencyHolder(Container& container) : dependency(container.Resolve<Dependency>()) { }
    Dependency& dependency;
};

// A probe that asks for another service before it is made itself.
template <char N, class Dependency>
class Needs : public DependencyHolder<Dependency>, public Probe<N> {
public:
    // Bases are constructed in the order of the class head, so the dependency is resolved before
    // Probe<N> writes its "new" line. For NeedsAC the journal therefore reads "new C", then "new
    // A". If the resolve throws, Probe<N> is never constructed and writes neither "new" nor
    // "delete".
    explicit Needs(Container& container) : DependencyHolder<Dependency>(container), Probe<N>(container) { }
};

using NeedsAC = Needs<'A', Probe<'C'>>;
using NeedsCP = Needs<'C', Probe<'P'>>;

// Has no constructor taking a Container and implements none of the callback interfaces, so it
// covers services that are simply default-constructed.
struct Plain {
    int value = 7;
};

// Cannot be instantiated because Pure has no body here; used to check that binding an abstract
// class is harmless.
class AbstractProbe : public IProbe {
public:
    virtual void Pure() = 0;
};

// Journal is bound first in every container of these tests, so it is an existing instance.
class ContainerTest : public ::testing::Test {
protected:
    // The constructor body runs after both members exist, so the address of journal handed over
    // here is already valid.
    ContainerTest() { container.Bind<Journal>().FromInstance(journal); }

    // Returns the journal lines that start with the prefix, in their original order. With "new A",
    // "init A", "new B" in the journal, Lines("new") gives "new A", "new B".
    std::vector<std::string> Lines(const std::string& prefix) const
    {
        std::vector<std::string> out;
        for (const auto& line : journal.lines) {
            // Searching backwards from position 0 can only match at the very start, which makes
            // this a starts-with check that does not scan the rest of the line.
            if (line.rfind(prefix, 0) == 0) {
                out.push_back(line);
            }
        }
        return out;
    }

    // Must stay declared before container: members are destroyed in reverse order, and probes
    // still write "dispose" and "delete" lines while the container goes down.
    Journal journal;
    Container container;
};

TEST_F(ContainerTest, CreatesEagerlyInBindingOrderAndInitialisesAfterAll)
{
    container.Bind<Probe<'A'>>();
    container.Bind<Probe<'B'>>();
    container.Bind<Probe<'C'>>();
    EXPECT_TRUE(journal.lines.empty()) << "nothing is created before the build";

    container.Build();

    // The three "new" lines come before the first "init", so an Initialize may rely on the other
    // services already existing.
    EXPECT_THAT(journal.lines, ElementsAre("new A", "new B", "new C", "init A", "init B", "init C"));
}

TEST_F(ContainerTest, CreatesADependencyOnDemandOnceAndKeepsBindingOrderForCallbacks)
{
    container.Bind<NeedsAC>();
    container.Bind<Probe<'B'>>();
    container.Bind<Probe<'C'>>();
    container.Build();

    // A is bound first, but its constructor asks for C, so C is finished before A logs itself.
    // When the build reaches C's own binding the instance already exists and no second "new C"
    // appears.
    EXPECT_THAT(Lines("new"), ElementsAre("new C", "new A", "new B"));
    // Callbacks follow the binding order A, B, C and not the creation order C, A, B.
    EXPECT_THAT(Lines("init"), ElementsAre("init A", "init B", "init C"));
    EXPECT_EQ(&container.Resolve<NeedsAC>().dependency, &container.Resolve<Probe<'C'>>());

    container.Tick();
    container.LateTick();
    EXPECT_THAT(Lines("tick"), ElementsAre("tick A", "tick B", "tick C"));
    EXPECT_THAT(Lines("late"), ElementsAre("late A", "late B", "late C"));
}

TEST_F(ContainerTest, DisposesInReverseCreationOrderBeforeDeletingAnything)
{
    // Held by pointer so the test can destroy it at a chosen moment and still read the fixture's
    // journal afterwards.
    auto scoped = std::make_unique<Container>();
    scoped->Bind<Journal>().FromInstance(journal);
    scoped->Bind<NeedsAC>();
    scoped->Bind<Probe<'B'>>();
    scoped->Bind<Probe<'C'>>();
    scoped->Build();
    // Drops the "new" and "init" lines, leaving only what destruction writes.
    journal.lines.clear();

    scoped.reset();

    // Creation ran C, A, B, so disposal runs B, A, C. A goes before C, which means A can still use
    // its dependency in Dispose and in its destructor. No delete happens until the last dispose is
    // done.
    EXPECT_THAT(journal.lines, ElementsAre("dispose B", "dispose A", "dispose C", "delete B", "delete A", "delete C"));
}

TEST_F(ContainerTest, BindingKindsDecideWhatResolves)
{
    // As adds IProbe to the class's own type, while BindInterfaces below leaves the own type out.
    container.Bind<Probe<'A'>>().As<IProbe>();
    container.BindInterfaces<Probe<'B'>>().As<IOther>();
    container.Bind<Plain>();
    container.Build();

    // IProbe is a base subobject, so the cast makes both sides pointers to the same type before
    // the addresses are compared.
    EXPECT_EQ(&container.Resolve<IProbe>(), static_cast<IProbe*>(&container.Resolve<Probe<'A'>>()));
    EXPECT_EQ(container.TryResolve<Probe<'B'>>(), nullptr) << "bound under its interfaces only";
    ASSERT_NE(container.TryResolve<IOther>(), nullptr);
    // Casts sideways from one base to the other, which works because the object behind IOther is a
    // whole Probe<'B'>. It proves that B was found and not A, which also implements IOther but was
    // not bound under it.
    EXPECT_EQ(dynamic_cast<IProbe&>(container.Resolve<IOther>()).Name(), 'B');
    EXPECT_EQ(container.Resolve<Plain>().value, 7);
    EXPECT_EQ(container.TryResolve<AbstractProbe>(), nullptr);
    EXPECT_THAT(Lines("init"), ElementsAre("init A", "init B")) << "interface-only services get callbacks";
}

// Two binding statements for one class share a single object, so there is one "new" and one "init"
// line, and both lookups reach the same address.
TEST_F(ContainerTest, OneInstancePerClassAcrossItsBindings)
{
    container.Bind<Probe<'A'>>();
    container.BindInterfaces<Probe<'A'>>().As<IProbe>();
    container.Build();

    EXPECT_EQ(static_cast<IProbe*>(&container.Resolve<Probe<'A'>>()), &container.Resolve<IProbe>());
    EXPECT_THAT(journal.lines, ElementsAre("new A", "init A"));
}

TEST_F(ContainerTest, ListInjectionSkipsAbstractClassesAndTheBaseItself)
{
    // Concrete on purpose: it could be created, so its absence from the list shows that the base
    // is skipped for being the base and not for being abstract.
    struct ConcreteBase : IProbe {
        char Name() const override { return '0'; }
    };
    struct One : ConcreteBase {
        char Name() const override { return '1'; }
    };
    // Adds a pure function below a concrete base, so this class sits in the middle of the
    // hierarchy but cannot be created.
    struct Abstract : ConcreteBase {
        virtual void Pure() = 0;
    };
    // Implements Pure and is therefore concrete again, although its direct base is skipped.
    struct Two : Abstract {
        void Pure() override { }
        char Name() const override { return '2'; }
    };
    // Of the four listed classes, Abstract and ConcreteBase itself drop out. One and Two remain in
    // list order, which gives the names "12"; a created base would have added a '0'.
    container.BindAllOf<ConcreteBase, One, Abstract, ConcreteBase, Two>();
    container.Bind<AbstractProbe>(); // skipped, not an error
    container.Build();

    std::string names;
    for (ConcreteBase* item : container.ResolveAll<ConcreteBase>()) {
        names += item->Name();
    }
    EXPECT_EQ(names, "12");
    EXPECT_EQ(container.TryResolve<One>(), nullptr) << "bound under the base only";
    // A single Resolve has no way to choose between One and Two and throws, whereas ResolveAll
    // above accepts several bindings.
    EXPECT_THROW(container.Resolve<ConcreteBase>(), ResolveException) << "two bindings are ambiguous";
}

// B has order -5 and C has 10, while A and D set none. Callbacks run B, A, D, C: lower numbers
// first, with A and D between them in binding order.
TEST_F(ContainerTest, ExecutionOrderReordersEveryCallback)
{
    auto scoped = std::make_unique<Container>();
    scoped->Bind<Journal>().FromInstance(journal);
    scoped->Bind<Probe<'A'>>();
    scoped->Bind<Probe<'B'>>().WithExecutionOrder(-5);
    scoped->Bind<Probe<'C'>>().WithExecutionOrder(10);
    scoped->Bind<Probe<'D'>>();
    scoped->Build();
    scoped->Tick();
    scoped->LateTick();
    scoped.reset();

    // Execution order leaves creation alone; that still follows the bindings.
    EXPECT_THAT(Lines("new"), ElementsAre("new A", "new B", "new C", "new D"));
    EXPECT_THAT(Lines("init"), ElementsAre("init B", "init A", "init D", "init C"));
    EXPECT_THAT(Lines("tick"), ElementsAre("tick B", "tick A", "tick D", "tick C"));
    EXPECT_THAT(Lines("late"), ElementsAre("late B", "late A", "late D", "late C"));
    // Disposal is the exact reverse of the callback order B, A, D, C, so the service that starts
    // first is the last to shut down.
    EXPECT_THAT(Lines("dispose"), ElementsAre("dispose C", "dispose D", "dispose A", "dispose B"));
}

// CycleA, CycleB and CycleC need each other in a ring: A asks for B, B for C, and C for A again.
struct CycleB;
struct CycleA {
    explicit CycleA(Container& c);
};
struct CycleC {
    explicit CycleC(Container& c) { c.Resolve<CycleA>(); }
};
struct CycleB {
    explicit CycleB(Container& c) { c.Resolve<CycleC>(); }
};
// Defined after CycleB, so that the type it resolves is complete at this point.
CycleA::CycleA(Container& c)
{
    c.Resolve<CycleB>();
}
// The shortest possible cycle, a service that asks for itself while it is being constructed.
struct SelfCycle {
    explicit SelfCycle(Container& c) { c.Resolve<SelfCycle>(); }
};

TEST_F(ContainerTest, ReportsCyclesWithTheirChain)
{
    // A container of its own without a Journal, since none of these classes resolves one.
    Container cycle;
    cycle.Bind<Plain>();
    cycle.Bind<CycleA>();
    cycle.Bind<CycleB>();
    cycle.Bind<CycleC>();
    try {
        cycle.Build();
        FAIL() << "expected a cycle";
    } catch (const CircularDependencyException& e) {
        // The expected text starts at the bare name CycleA, so whatever stands in front of it is
        // left open. The chain ends with the class it began with, which shows where the ring
        // closes.
        EXPECT_THAT(e.what(), HasSubstr("CycleA -> Platform::(anonymous namespace)::CycleB -> "
                                        "Platform::(anonymous namespace)::CycleC -> "
                                        "Platform::(anonymous namespace)::CycleA"));
    }

    Container self;
    self.Bind<SelfCycle>();
    EXPECT_THROW(self.Build(), CircularDependencyException);
}

// Needs<'B'> asks for Wants, and Wants asks for Missing, which has no binding. The build throws,
// but A was made before that and must still be cleaned up with its container.
TEST_F(ContainerTest, MissingDependencyNamesWhoNeededItAndKeepsWhatWasMade)
{
    struct Missing { };
    struct Wants {
        explicit Wants(Container& c) { c.Resolve<Missing>(); }
    };
    auto scoped = std::make_unique<Container>();
    scoped->Bind<Journal>().FromInstance(journal);
    scoped->Bind<Probe<'A'>>();
    scoped->Bind<Needs<'B', Wants>>();
    scoped->Bind<Wants>();
    try {
        scoped->Build();
        FAIL() << "expected a missing binding";
    } catch (const ResolveException& e) {
        EXPECT_THAT(e.what(), HasSubstr("No binding for"));
        EXPECT_THAT(e.what(), HasSubstr("Missing (required by "));
        // The demangled name prints a char template argument as a number, and 66 is the character
        // code of 'B'.
        EXPECT_THAT(e.what(), HasSubstr("Needs<(char)66"));
    }
    EXPECT_FALSE(scoped->IsBuilt());
    scoped.reset();
    // There is no "init A", because initialisation waits until the whole container has been
    // created. B left no line either, because its dependency failed before its Probe base was
    // constructed.
    EXPECT_THAT(journal.lines, ElementsAre("new A", "dispose A", "delete A"));
}

TEST_F(ContainerTest, InstancesAndFactories)
{
    // Both probes are made by hand with the fixture's container, which is not built yet. They can
    // resolve the Journal from it because that is bound as an existing instance.
    Probe<'I'> external(container);
    auto owned = std::make_unique<Probe<'O'>>(container);
    Container* seenByFactory = nullptr;
    {
        Container scoped;
        scoped.Bind<Journal>().FromInstance(journal);
        // The same object is bound twice, once under its own type plus IOther and once under
        // IProbe only. It must still be initialised and disposed once.
        scoped.Bind<Probe<'I'>>().FromInstance(external).As<IOther>();
        scoped.BindInterfaces<Probe<'I'>>().FromInstance(external).As<IProbe>();
        // Moving the pointer in hands ownership to the container, which is why "delete O" shows up
        // in the journal while "delete I" does not.
        scoped.Bind<Probe<'O'>>().FromInstance(std::move(owned));
        // The factory receives the container being built and passes it on, so the new probe
        // resolves its Journal from there.
        scoped.Bind<Probe<'F'>>().FromFactory([&](Container& c) {
            seenByFactory = &c;
            return std::make_unique<Probe<'F'>>(c);
        });
        scoped.Build();
        EXPECT_EQ(seenByFactory, &scoped);
        EXPECT_EQ(static_cast<IProbe*>(&external), &scoped.Resolve<IProbe>());
    }
    EXPECT_THAT(Lines("init"), ElementsAre("init I", "init O", "init F")) << "an instance bound twice is called once";
    EXPECT_THAT(Lines("dispose"), ElementsAre("dispose F", "dispose O", "dispose I"));
    EXPECT_THAT(Lines("delete"), ElementsAre("delete F", "delete O")) << "the borrowed instance lives on";

    Container failing;
    // A factory that returns null makes the build fail, while the empty factory below already
    // throws in the binding statement.
    failing.Bind<Plain>().FromFactory([](Container&) { return std::unique_ptr<Plain>(); });
    EXPECT_THROW(failing.Build(), ResolveException);
    EXPECT_THROW(failing.Bind<Plain>().FromFactory({}), ResolveException);
}

// Two bindings of one type do not clash when their ids differ. A lookup without an id finds
// neither of them, and an unknown id throws just like a missing binding.
TEST_F(ContainerTest, IdsSeparateBindingsOfOneType)
{
    Plain overlay{1};
    Plain button{2};
    container.Bind<Plain>().FromInstance(overlay).WithId("CheatOverlay");
    container.Bind<Plain>().FromInstance(button).WithId("CheatButtonPrefab");
    container.Build();

    EXPECT_EQ(container.Resolve<Plain>("CheatOverlay").value, 1);
    EXPECT_EQ(container.Resolve<Plain>("CheatButtonPrefab").value, 2);
    EXPECT_EQ(container.TryResolve<Plain>(), nullptr);
    EXPECT_THROW(container.Resolve<Plain>("Other"), ResolveException);
}

TEST_F(ContainerTest, ChildResolvesThroughParentAndListsOwnBindingsFirst)
{
    container.Bind<Probe<'P'>>().As<IProbe>();
    container.Build();
    // The child binds no Journal, so its probe gets the one bound in the parent. CreateChild also
    // builds the child, so it can be asked for services straight away.
    Container& child = container.CreateChild([](Container& c) { c.Bind<NeedsCP>().As<IProbe>(); });

    EXPECT_EQ(&child.Resolve<NeedsCP>().dependency, &container.Resolve<Probe<'P'>>());
    // The parent has an IProbe too, but a single lookup stops at the child's own binding and is
    // therefore not ambiguous.
    EXPECT_EQ(child.Resolve<IProbe>().Name(), 'C') << "the nearest container wins";
    std::string names;
    for (IProbe* probe : child.ResolveAll<IProbe>()) {
        names += probe->Name();
    }
    // ResolveAll goes on into the parent: C from the child comes first, then P.
    EXPECT_EQ(names, "CP");
    EXPECT_EQ(container.TryResolve<NeedsCP>(), nullptr) << "a parent never sees its child";
    EXPECT_EQ(container.ResolveAll<IProbe>().size(), 1u);
}

TEST_F(ContainerTest, ItListsItsOwnBindingsInOrderWithWhetherEachIsFoundUnderItsOwnType)
{
    container.Bind<Probe<'A'>>().As<IProbe>();
    container.BindInterfaces<Probe<'B'>>().As<IOther>();
    container.Build();
    Plain own{3};
    Container& child = container.CreateChild([&own](Container& c) { c.Bind<Plain>().FromInstance(own); });

    std::vector<std::string> lines;
    // The fixture's Journal binding is listed too and comes first. B was bound with BindInterfaces
    // and is the one marked as not found under its own type.
    for (const Container::BoundClass& bound : container.BoundClasses())
        lines.push_back(bound.typeName + (bound.underOwnType ? " self" : " interfaces"));
    EXPECT_THAT(lines, ElementsAre(TypeName(typeid(Journal)) + " self", TypeName(typeid(Probe<'A'>)) + " self",
                                   TypeName(typeid(Probe<'B'>)) + " interfaces"));
    ASSERT_EQ(child.BoundClasses().size(), 1u) << "a child lists only its own";
}

TEST_F(ContainerTest, EveryTryResolveThatFindsNothingIsRecordedAtTheRootOfTheTree)
{
    if (!Container::RecordsMissedLookups())
        GTEST_SKIP() << "only development builds record";
    Plain kept{1};
    container.Bind<Plain>().FromInstance(kept).WithId("Kept");
    container.Build();
    Container& child = container.CreateChild([](Container&) {});
    Container& grandChild = child.CreateChild([](Container&) {});

    // The child and the grandchild both miss IOther, which adds up to 2 in the shared record. The
    // root misses Plain once, because its only Plain is bound under an id.
    EXPECT_EQ(grandChild.TryResolve<IOther>(), nullptr);
    EXPECT_EQ(child.TryResolve<IOther>(), nullptr);
    EXPECT_EQ(container.TryResolve<Plain>(), nullptr);
    EXPECT_NE(child.TryResolve<Plain>("Kept"), nullptr);
    EXPECT_THROW(child.Resolve<IProbe>(), ResolveException);

    // Asked through the grandchild, yet the answer includes misses of the other containers in the
    // tree.
    EXPECT_THAT(grandChild.MissedLookups(), ElementsAre(std::pair<const std::string, int>(TypeName(typeid(IOther)), 2),
                                                        std::pair<const std::string, int>(TypeName(typeid(Plain)), 1)))
        << "a found lookup and a failed Resolve are not recorded";
    container.DestroyChild(child);
    EXPECT_EQ(container.MissedLookups().size(), 2u) << "kept when the asking container is gone";
    container.ClearMissedLookups();
    EXPECT_TRUE(container.MissedLookups().empty());
}

// Children go before their parent, the newest sibling first. N was created after M, so it leads;
// then M's own child G, then M, and last the root service S.
TEST_F(ContainerTest, DestroyingAContainerDisposesItsChildrenFirst)
{
    auto scene = std::make_unique<Container>();
    scene->Bind<Journal>().FromInstance(journal);
    scene->Bind<Probe<'S'>>();
    scene->Build();
    Container& managers = scene->CreateChild([](Container& c) { c.Bind<Probe<'M'>>(); });
    managers.CreateChild([](Container& c) { c.Bind<Probe<'G'>>(); });
    scene->CreateChild([](Container& c) { c.Bind<Probe<'N'>>(); });
    journal.lines.clear();

    scene.reset();

    EXPECT_THAT(Lines("dispose"), ElementsAre("dispose N", "dispose G", "dispose M", "dispose S"));
}

// X is created before CycleA asks for CycleB, which is not bound here. The half-built child is
// taken down again: X is disposed and deleted without ever being initialised, and the parent
// counts no child.
TEST_F(ContainerTest, FailedChildLeavesNothingBehind)
{
    container.Build();
    EXPECT_THROW(container.CreateChild([](Container& c) {
        c.Bind<Probe<'X'>>();
        c.Bind<CycleA>();
    }),
                 ResolveException);
    EXPECT_EQ(container.ChildCount(), 0u);
    EXPECT_THAT(journal.lines, ElementsAre("new X", "dispose X", "delete X"));
}

// The entry object of a child container; resolving it pulls the probe out of the same child.
class ManagersFacade {
public:
    explicit ManagersFacade(Container& c) : probe(c.Resolve<Probe<'R'>>()) { }
    Probe<'R'>& probe;

    // A named class per facade, so the factory itself can be bound and resolved by type. It only
    // inherits the constructors.
    class Factory : public SubContainerFactory<ManagersFacade> {
    public:
        using SubContainerFactory::SubContainerFactory;
    };
};

TEST_F(ContainerTest, SubContainerFactoryBuildsAChildPerCreate)
{
    container.Bind<Probe<'E'>>();
    container.BindFactory<ManagersFacade::Factory>([](Container& c) {
        // Bound under its base Probe<'R'> as well, since that is the type the facade asks for. Its
        // own dependency E lives in the parent and is shared by the children.
        c.Bind<Needs<'R', Probe<'E'>>>().As<Probe<'R'>>();
        c.Bind<ManagersFacade>();
    });
    container.Build();

    auto& factory = container.Resolve<ManagersFacade::Factory>();
    ManagersFacade& first = factory.Create();
    ManagersFacade& second = factory.Create();

    EXPECT_NE(&first, &second);
    EXPECT_EQ(container.ChildCount(), 2u);
    // E is initialised once with the parent, and R once for each of the two Create calls.
    EXPECT_THAT(Lines("init"), ElementsAre("init E", "init R", "init R"));
}

// Binding or building after the build throws, and so does destroying a container that is not a
// child of the one asked.
TEST_F(ContainerTest, ContainerRulesAreEnforced)
{
    container.Build();
    EXPECT_THROW(container.Bind<Plain>(), ResolveException) << "no binding after the build";
    EXPECT_THROW(container.Build(), ResolveException);

    Container other;
    EXPECT_THROW(container.DestroyChild(other), ResolveException);

    // The class is not bound; Instantiate only runs its constructor with this container, which is
    // how it finds the Journal.
    auto made = container.Instantiate<Probe<'Z'>>();
    EXPECT_THAT(journal.lines, ElementsAre("new Z")) << "instantiated objects get no callbacks";
}

TEST_F(ContainerTest, FailingCallbacksAreLoggedAndTheOthersStillRun)
{
    // Throws from both callbacks, and is bound between A and B so that the test shows the services
    // on either side still being called.
    struct Faulty : ITickable, IDisposable {
        explicit Faulty(Container& c) : journal(c.Resolve<Journal>()) { }
        void Tick() override { throw std::runtime_error("tick failed"); }
        void Dispose() override { throw std::runtime_error("dispose failed"); }
        Journal& journal;
    };
    auto scoped = std::make_unique<Container>();
    scoped->Bind<Journal>().FromInstance(journal);
    scoped->Bind<Probe<'A'>>();
    scoped->Bind<Faulty>();
    scoped->Bind<Probe<'B'>>();
    scoped->Build();

    // Declared before the subscription, so it outlives it: the callback writes into this list by
    // reference.
    std::vector<std::string> errors;
    Subscription logged =
        EngineLog::AddCallback([&errors](const std::string& message, const std::string&, LogType type) {
            if (type == LogType::Error) {
                errors.push_back(message);
            }
        });
    scoped->Tick();
    scoped.reset();

    // One error comes from the tick and one from the disposal, in that order. The messages name
    // the class that threw as well as the exception's text.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_THAT(errors[0], HasSubstr("Unable to tick"));
    EXPECT_THAT(errors[0], HasSubstr("Faulty: tick failed"));
    EXPECT_THAT(errors[1], HasSubstr("Faulty: dispose failed"));
    EXPECT_THAT(Lines("tick"), ElementsAre("tick A", "tick B"));
    EXPECT_THAT(Lines("dispose"), ElementsAre("dispose B", "dispose A"));
}

TEST_F(ContainerTest, ATickMayDestroyItsOwnContainer)
{
    // Needs a container that has a parent, because it dereferences Parent() in its constructor.
    // Tick then has the parent destroy the very container whose Tick is still running.
    struct Destroyer : ITickable {
        explicit Destroyer(Container& c) : parent(*c.Parent()), self(c) { }
        void Tick() override { parent.DestroyChild(self); }
        Container& parent;
        Container& self;
    };
    container.Build();
    Container& child = container.CreateChild([](Container& c) {
        // Bound before A so that it ticks first. A would be next, but by then the container is
        // gone and A must not be ticked.
        c.Bind<Destroyer>();
        c.Bind<Probe<'A'>>();
    });

    child.Tick();

    // From here on only the parent is asked, as child refers to a destroyed container.
    EXPECT_EQ(container.ChildCount(), 0u);
    EXPECT_THAT(Lines("tick"), ::testing::IsEmpty()) << "nothing runs in a destroyed container";
}

} // namespace
} // namespace Platform
