/*
 * Checks that an instantiated template is injected as a whole before anything wakes, wakes only
 * once its root is active, and leaves no root in the scene when building or injection throws. The
 * components write their life-cycle calls into a shared journal, which the tests compare in order.
 */
#include "platform/di/Container.h"
#include "platform/scene/Recorder_testsupport.h"
#include "platform/scene/TemplateRegistry.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>

using namespace Platform;
using namespace Platform::testing;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

struct Greeter {
    std::string greeting = "hello";
};

// Records what it was given at injection and what it saw at Awake.
class Injected : public Recorder {
public:
    Injected(Journal& journal, std::string tag) : Recorder(journal, std::move(tag)) { }
    void Inject(Container& container) override
    {
        Recorder::Inject(container);
        greeter = &container.Resolve<Greeter>();
        ++injections;
    }
    void Awake() override
    {
        Recorder::Awake();
        // Latched here because the pointer alone cannot tell whether injection came before or
        // after waking.
        sawGreeterAtAwake = greeter != nullptr;
    }

    Greeter* greeter = nullptr;
    bool sawGreeterAtAwake = false;
    int injections = 0;
};

class TemplateTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        container.Bind<Greeter>().FromInstance(greeter);
        container.Build();
        templates.Register("Popups/TestPopup", [this](Node& root) {
            root.AddComponent<Injected>(journal, "popup");
            Node& body = root.CreateChild("Body");
            body.AddComponent<Injected>(journal, "body");
            Node& spare = body.CreateChild("Spare");
            // Switched off before its component is added: the branch should be injected with the
            // rest yet stay asleep when the popup wakes.
            spare.SetActive(false);
            spare.AddComponent<Injected>(journal, "spare");
        });
    }

    // Declared ahead of the scene fixture: members are destroyed in reverse order, so the journal
    // and greeter outlive the components that refer to them.
    Journal journal;
    Greeter greeter;
    Container container;
    SceneFixture f;
    TemplateRegistry templates;
};

TEST_F(TemplateTest, InactiveInstanceIsInjectedAndWakesOnActivation)
{
    Node& layer = f.scene.CreateNode("Layer");
    Node& popup = templates.Instantiate("Popups/TestPopup", &layer, false, &container);
    EXPECT_EQ(popup.Name(), "TestPopup");
    EXPECT_EQ(popup.Parent(), &layer);
    EXPECT_FALSE(popup.ActiveSelf());
    EXPECT_THAT(journal, ElementsAre("popup.Inject", "body.Inject", "spare.Inject"));

    journal.clear();
    f.loop.RunFrames(1);
    EXPECT_THAT(journal, IsEmpty());

    popup.SetActive(true);
    // Parent before child, and no spare entries, since that node is inactive itself.
    EXPECT_THAT(journal, ElementsAre("popup.Awake", "popup.OnEnable", "body.Awake", "body.OnEnable"));
    EXPECT_TRUE(popup.GetComponent<Injected>()->sawGreeterAtAwake);
    EXPECT_EQ(popup.Find("Body")->GetComponent<Injected>()->greeter, &greeter);
}

TEST_F(TemplateTest, ActiveInstanceWakesDuringInstantiateAfterInjection)
{
    auto* popup = templates.Instantiate<Injected>("Popups/TestPopup", nullptr, true, &container);
    ASSERT_NE(popup, nullptr);
    EXPECT_THAT(journal, ElementsAre("popup.Inject", "body.Inject", "spare.Inject", "popup.Awake", "popup.OnEnable",
                                     "body.Awake", "body.OnEnable"));
    EXPECT_EQ(f.scene.Roots().size(), 1u);
    journal.clear();
    f.loop.RunFrames(1);
    EXPECT_THAT(journal, ElementsAre("popup.Start", "body.Start", "popup.Update", "body.Update", "popup.LateUpdate",
                                     "body.LateUpdate"));
}

TEST_F(TemplateTest, EachInstanceIsAFreshTreeAndSubtreesAreInjectedOnce)
{
    Node& a = templates.Instantiate("Popups/TestPopup", nullptr, true, &container);
    // Built without a container, so its components wake uninjected and can still be injected
    // later.
    Node& b = templates.Instantiate("Popups/TestPopup");
    EXPECT_NE(&a, &b);
    EXPECT_NE(a.Find("Body/Spare"), b.Find("Body/Spare"));
    EXPECT_EQ(b.GetComponent<Injected>()->greeter, nullptr);

    // The first call finds a's components already marked by Instantiate, and the second call on b
    // finds them marked by the one before, so both counters stay at 1.
    InjectSubtree(a, container);
    InjectSubtree(b, container);
    InjectSubtree(b, container);
    EXPECT_EQ(a.GetComponent<Injected>()->injections, 1);
    EXPECT_EQ(b.Find("Body/Spare")->GetComponent<Injected>()->injections, 1);
}

TEST_F(TemplateTest, UnknownPathAndFailingBuilderLeaveNothing)
{
    EXPECT_THROW(templates.Instantiate("Popups/Missing"), std::out_of_range);
    // Throws after a child and a component exist, so a half-built tree has to be discarded.
    templates.Register("Cards/Broken", [this](Node& root) {
        root.CreateChild("Half").AddComponent<Injected>(journal, "half");
        throw std::runtime_error("bad template");
    });
    EXPECT_THROW(templates.Instantiate("Cards/Broken", nullptr, true, &container), std::runtime_error);
    EXPECT_TRUE(f.scene.Roots().empty());
    EXPECT_THAT(journal, IsEmpty());
    // The frame would run any callback still queued for the discarded tree.
    f.loop.RunFrames(1);
    EXPECT_THAT(journal, IsEmpty());
}

TEST_F(TemplateTest, FailingInjectionLeavesNothing)
{
    // Nothing is bound here, so resolving the greeter throws from within Inject. The journal is
    // left unchecked because the component records its Inject call before resolving.
    Container empty;
    empty.Build();
    EXPECT_ANY_THROW(templates.Instantiate("Popups/TestPopup", nullptr, true, &empty));
    EXPECT_TRUE(f.scene.Roots().empty());
}

} // namespace
