/*
 * Checks which callbacks a scene sends to its components, and in what order, by running frames
 * through SceneFixture and comparing a shared journal of "tag.Callback" strings. Recorder
 * components write those strings, while three small components defined here spawn a child, throw,
 * or deactivate their own node from inside a callback. Tests clear the journal between steps so
 * that the next expectation lists just what followed. ElementsAre matches the whole sequence, so
 * an extra callback fails a test as surely as a missing or misplaced one.
 */
#include "platform/runtime/Cancellation.h"
#include "platform/scene/Recorder_testsupport.h"
#include "platform/scene/RectTransform.h"

#include <gtest/gtest.h>
#include <gmock/gmock.h>

using namespace Platform;
using namespace Platform::testing;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

class LifecycleTest : public ::testing::Test {
protected:
    Journal journal; // outlives the scene, which writes into it while tearing down
    SceneFixture f;
};

TEST_F(LifecycleTest, ActiveTreeWakesAtOnceAndStartsOnTheNextFrame)
{
    Node& root = f.scene.CreateNode("Root");
    root.AddComponent<Recorder>(journal, "a");
    // CreateChild links the node before the Recorder is added to it, which is why
    // a.ChildrenChanged comes ahead of b.Awake.
    root.CreateChild("Child").AddComponent<Recorder>(journal, "b");
    EXPECT_THAT(journal, ElementsAre("a.Awake", "a.OnEnable", "a.ChildrenChanged", "b.Awake", "b.OnEnable"));

    journal.clear();
    f.loop.RunFrames(1);
    // Each phase finishes for both components before the next begins: b.Start runs before
    // a.Update, and b.Update before a.LateUpdate.
    EXPECT_THAT(journal, ElementsAre("a.Start", "b.Start", "a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate"));

    journal.clear();
    f.loop.RunFrames(1);
    EXPECT_THAT(journal, ElementsAre("a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate"));
}

// Creates one child with a Recorder from its first Update, while the scene is in the middle of
// running a frame. The flag keeps later frames from adding more.
class Spawner : public Component {
public:
    explicit Spawner(Journal& journal) : _journal(journal) { }
    void Update() override
    {
        if (!_spawned)
            GetNode().CreateChild("Spawned").AddComponent<Recorder>(_journal, "s");
        _spawned = true;
    }

private:
    Journal& _journal;
    bool _spawned = false;
};

TEST_F(LifecycleTest, ComponentMadeDuringUpdateStartsOneFrameLater)
{
    f.scene.CreateNode("Root").AddComponent<Spawner>(journal);
    f.loop.RunFrames(1);
    // Awake and OnEnable run inside AddComponent, but the new component gets no Start, Update or
    // LateUpdate in the frame that created it.
    EXPECT_THAT(journal, ElementsAre("s.Awake", "s.OnEnable"));
    journal.clear();
    f.loop.RunFrames(1);
    EXPECT_THAT(journal, ElementsAre("s.Start", "s.Update", "s.LateUpdate"));
}

TEST_F(LifecycleTest, InactiveSubtreeWakesOnFirstActivationOnly)
{
    Node& root = f.scene.CreateNode("Root");
    Node& panel = root.CreateChild("Panel");
    panel.SetActive(false);
    panel.AddComponent<Recorder>(journal, "p");
    panel.CreateChild("Leaf").AddComponent<Recorder>(journal, "l");
    Node& off = panel.CreateChild("Off");
    // Off carries its own inactive flag, so activating Panel later must not wake it. An "o" entry
    // anywhere in the journal would fail the test.
    off.SetActive(false);
    off.AddComponent<Recorder>(journal, "o");
    f.loop.RunFrames(2);
    EXPECT_THAT(journal, IsEmpty());

    panel.SetActive(true);
    EXPECT_THAT(journal, ElementsAre("p.Awake", "p.OnEnable", "l.Awake", "l.OnEnable"));
    EXPECT_FALSE(off.ActiveInHierarchy());

    journal.clear();
    // Panel is switched off again before a frame has run, so p and l are awake but not started.
    // Their pending Start must survive this round trip.
    panel.SetActive(false);
    EXPECT_THAT(journal, ElementsAre("p.OnDisable", "l.OnDisable"));

    journal.clear();
    panel.SetActive(true); // no second Awake, and Start still waits for a frame
    EXPECT_THAT(journal, ElementsAre("p.OnEnable", "l.OnEnable"));
    journal.clear();
    f.loop.RunFrames(1);
    EXPECT_THAT(journal, ElementsAre("p.Start", "l.Start", "p.Update", "l.Update", "p.LateUpdate", "l.LateUpdate"));
}

TEST_F(LifecycleTest, ReparentingUnderInactiveParentDisablesAndBack)
{
    Node& hidden = f.scene.CreateNode("Hidden");
    hidden.SetActive(false);
    Node& shown = f.scene.CreateNode("Shown");
    Node& item = shown.CreateChild("Item");
    item.AddComponent<Recorder>(journal, "i");
    journal.clear();

    // The parent notification goes out while the item still counts as active, and only then does
    // the hidden parent disable it.
    item.SetParent(&hidden);
    EXPECT_THAT(journal, ElementsAre("i.ParentChanged", "i.OnDisable"));
    journal.clear();
    item.SetParent(&shown);
    // No ParentChanged on the way back: the item is still disabled when the notification is sent,
    // and disabled components are passed over.
    EXPECT_THAT(journal, ElementsAre("i.OnEnable"));
}

// The third Recorder argument is the execution order. The values 10, 0, -5, 0 sort to -5, 0, 0,
// 10, and the two zeros keep the order in which they were added, giving early, first, second,
// late.
TEST_F(LifecycleTest, StartFollowsExecutionOrderThenCreationOrder)
{
    Node& root = f.scene.CreateNode("Root");
    root.AddComponent<Recorder>(journal, "late", 10);
    root.AddComponent<Recorder>(journal, "first", 0);
    root.AddComponent<Recorder>(journal, "early", -5);
    root.AddComponent<Recorder>(journal, "second", 0);
    journal.clear();
    f.loop.RunFrames(1);
    // Stops the test here if too few entries exist, since the range below reads four of them.
    ASSERT_GE(journal.size(), 4u);
    EXPECT_THAT(std::vector<std::string>(journal.begin(), journal.begin() + 4),
                ElementsAre("early.Start", "first.Start", "second.Start", "late.Start"));
    EXPECT_EQ(journal[4], "early.Update");
}

TEST_F(LifecycleTest, DisabledComponentAwakesButStartsOnlyWhenEnabled)
{
    Node& root = f.scene.CreateNode("Root");
    // The node is inactive while the component is added, which leaves time to disable it before it
    // wakes. On an active node AddComponent would already have called OnEnable.
    root.SetActive(false);
    auto& r = root.AddComponent<Recorder>(journal, "r");
    r.SetEnabled(false);
    root.SetActive(true);
    f.loop.RunFrames(2);
    // Awake depends on the node being active, whereas OnEnable and Start also need the component
    // itself to be enabled.
    EXPECT_THAT(journal, ElementsAre("r.Awake"));
    EXPECT_FALSE(r.IsActiveAndEnabled());

    journal.clear();
    r.SetEnabled(true);
    f.loop.RunFrames(1);
    EXPECT_THAT(journal, ElementsAre("r.OnEnable", "r.Start", "r.Update", "r.LateUpdate"));
}

TEST_F(LifecycleTest, DestroyIsDeferredToTheEndOfTheFrame)
{
    Node& root = f.scene.CreateNode("Root");
    Node& child = root.CreateChild("Child");
    // The child's Recorder is added before the root's, so updates run c then r. Teardown goes by
    // the tree instead, parent before child, and the different orders in the journal show this.
    child.AddComponent<Recorder>(journal, "c");
    Node& sleeping = root.CreateChild("Sleeping");
    sleeping.SetActive(false);
    // This component never wakes, so destroying it must produce neither OnDisable nor OnDestroy.
    sleeping.AddComponent<Recorder>(journal, "never");
    root.AddComponent<Recorder>(journal, "r");
    f.loop.RunFrames(1);
    WeakRef<Node> weakChild = child.Weak();
    WeakRef<Component> weakRecorder = root.GetComponent<Recorder>()->Weak();
    // The token is taken before the destruction so that it can be read after the component is
    // gone. It stays uncancelled while the node is only marked.
    CancellationToken token = root.GetComponent<Recorder>()->DestroyCancellationToken();

    journal.clear();
    root.Destroy();
    EXPECT_TRUE(child.IsDestroyed());
    EXPECT_TRUE(weakChild); // still usable until the frame ends
    EXPECT_FALSE(token.IsCancellationRequested());
    child.Destroy(); // inside a marked subtree: nothing more to do

    f.loop.RunFrames(1);
    // The frame still runs Update for nodes awaiting destruction, as the engine does.
    EXPECT_THAT(journal, ElementsAre("c.Update", "r.Update", "c.LateUpdate", "r.LateUpdate", "r.OnDisable",
                                     "c.OnDisable", "r.OnDestroy", "c.OnDestroy"));
    EXPECT_FALSE(weakChild);
    EXPECT_FALSE(weakRecorder);
    EXPECT_TRUE(token.IsCancellationRequested());
    EXPECT_TRUE(f.scene.Roots().empty());
}

TEST_F(LifecycleTest, RemovedComponentLeavesTheNodeAtTheEndOfTheFrame)
{
    Node& root = f.scene.CreateNode("Root");
    auto& r = root.AddComponent<Recorder>(journal, "r");
    journal.clear();
    r.Destroy();
    root.Transform().Destroy(); // refused: the rect belongs to the node
    // A marked component can still be found by lookups until the frame ends.
    EXPECT_EQ(root.GetComponent<Recorder>(), &r);
    f.loop.RunFrames(1);
    // Marked before its first frame: it never starts.
    EXPECT_THAT(journal, ElementsAre("r.OnDisable", "r.OnDestroy"));
    EXPECT_EQ(root.GetComponent<Recorder>(), nullptr);
    EXPECT_NE(root.GetComponent<RectTransform>(), nullptr);
}

class Thrower : public Component {
public:
    void Update() override { throw std::runtime_error("broken"); }
};

// The Thrower is added first, so its exception is raised before r's turn in the same phase. That r
// still gets Update and LateUpdate shows that one failure does not end the phase.
TEST_F(LifecycleTest, FailingUpdateIsLoggedAndOthersStillRun)
{
    Node& root = f.scene.CreateNode("Root");
    root.AddComponent<Thrower>();
    root.AddComponent<Recorder>(journal, "r");
    journal.clear();
    f.loop.RunFrames(1);
    EXPECT_THAT(journal, ElementsAre("r.Start", "r.Update", "r.LateUpdate"));
}

class SelfDisabler : public Component {
public:
    explicit SelfDisabler(Journal& journal) : _journal(journal) { }
    void OnEnable() override
    {
        _journal.push_back("enable");
        // Re-enters activation from inside it: AddComponent refreshes the component, which calls
        // OnEnable, and this call refreshes the same component again before the first refresh has
        // returned.
        GetNode().SetActive(false);
    }
    void OnDisable() override { _journal.push_back("disable"); }

private:
    Journal& _journal;
};

TEST_F(LifecycleTest, DeactivatingFromOnEnableBalancesTheCallbacks)
{
    Node& root = f.scene.CreateNode("Root");
    auto& c = root.AddComponent<SelfDisabler>(journal);
    // One enable is matched by exactly one disable, even though the node was switched off before
    // OnEnable had returned.
    EXPECT_THAT(journal, ElementsAre("enable", "disable"));
    EXPECT_FALSE(c.IsActiveAndEnabled());
    EXPECT_FALSE(root.ActiveSelf());
}

} // namespace
