/*
 * Verifies the order of layout passes and the once-per-request behaviour of queued layout and
 * graphic rebuilds. Small fake components append "tag.step" strings to a journal instead of
 * computing sizes. LayoutTest builds one fixed tree of groups, fitters and plain elements, then
 * each test triggers a rebuild directly or by running a frame. A second, idle frame confirms that
 * the queues were emptied.
 */
#include "platform/scene/ICanvasElement.h"
#include "platform/scene/ILayoutController.h"
#include "platform/scene/ILayoutElement.h"
#include "platform/scene/LayoutRebuilder.h"
#include "platform/scene/Recorder_testsupport.h"
#include "platform/scene/RectTransform.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace Platform;
using namespace Platform::testing;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// The sizes are all zero because these tests look at the order of calls, not at the resulting
// rects.
class Element : public Component, public ILayoutElement {
public:
    Element(Journal& journal, std::string tag) : journal(journal), tag(std::move(tag)) { }
    void CalculateLayoutInputHorizontal() override { journal.push_back(tag + ".calcH"); }
    void CalculateLayoutInputVertical() override { journal.push_back(tag + ".calcV"); }
    float MinWidth() const override { return 0; }
    float PreferredWidth() const override { return 0; }
    float FlexibleWidth() const override { return 0; }
    float MinHeight() const override { return 0; }
    float PreferredHeight() const override { return 0; }
    float FlexibleHeight() const override { return 0; }
    int LayoutPriority() const override { return 1; }

    Journal& journal;
    std::string tag;
};

// Being an element as well as a controller, a group takes part in both traversals: calcH and calcV
// bottom-up, setH and setV top-down.
class Group : public Element, public ILayoutGroup {
public:
    using Element::Element;
    void SetLayoutHorizontal() override { journal.push_back(tag + ".setH"); }
    void SetLayoutVertical() override { journal.push_back(tag + ".setV"); }
};

class Fitter : public Component, public ILayoutSelfController {
public:
    Fitter(Journal& journal, std::string tag) : journal(journal), tag(std::move(tag)) { }
    void SetLayoutHorizontal() override { journal.push_back(tag + ".fitH"); }
    void SetLayoutVertical() override { journal.push_back(tag + ".fitV"); }
    Journal& journal;
    std::string tag;
};

class LayoutTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = &f.scene.CreateNode("Root");
        root->AddComponent<Group>(journal, "root");
        // The fitter is added after the group but must run before it, so root.fitH ahead of
        // root.setH proves that the order does not come from the component list.
        root->AddComponent<Fitter>(journal, "root");
        Node& a = root->CreateChild("A");
        a.AddComponent<Element>(journal, "a");
        a.AddComponent<Fitter>(journal, "a");
        // B has no controller, so it appears in the calculate passes and is absent from the
        // control passes.
        root->CreateChild("B").AddComponent<Element>(journal, "b");
        Node& off = root->CreateChild("Off");
        off.AddComponent<Element>(journal, "off");
        // An inactive node must be left out of every pass, so an "off" entry fails the exact
        // sequence match.
        off.SetActive(false);
    }

    Journal journal;
    SceneFixture f;
    Node* root = nullptr;
};

TEST_F(LayoutTest, ImmediateRebuildRunsInputsChildrenFirstAndControlParentsFirst)
{
    LayoutRebuilder::ForceRebuildLayoutImmediate(root->Transform());
    EXPECT_THAT(journal, ElementsAre("a.calcH", "b.calcH", "root.calcH", "root.fitH", "root.setH", "a.fitH", "a.calcV",
                                     "b.calcV", "root.calcV", "root.fitV", "root.setV", "a.fitV"));
}

TEST_F(LayoutTest, MarkedRebuildRunsOnceAtTheLayoutStepFromTheGroupRoot)
{
    // A and B both sit under the root's group, so the two marks resolve to the same layout root
    // and must merge into one rebuild.
    LayoutRebuilder::MarkLayoutForRebuild(root->Find("A")->Transform());
    LayoutRebuilder::MarkLayoutForRebuild(root->Find("B")->Transform());
    EXPECT_THAT(journal, IsEmpty());
    f.loop.RunFrames(1);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "root.setH"), 1);
    journal.clear();
    f.loop.RunFrames(1);
    EXPECT_THAT(journal, IsEmpty());
}

class Rebuildable : public Component, public ICanvasElement {
public:
    explicit Rebuildable(Journal& journal) : journal(journal) { }
    void Rebuild(CanvasUpdate stage) override
    {
        // Logs the stage as its enum position: PreRender is 3 and LatePreRender is 4, hence
        // "rebuild3" and "rebuild4" for a graphic rebuild.
        journal.push_back("rebuild" + std::to_string(static_cast<int>(stage)));
    }
    void GraphicUpdateComplete() override { journal.push_back("done"); }
    Journal& journal;
};

TEST_F(LayoutTest, GraphicRebuildsRunOnceAndSkipDestroyedElements)
{
    auto& kept = root->CreateChild("Kept").AddComponent<Rebuildable>(journal);
    Node& gone = root->CreateChild("Gone");
    auto& dropped = gone.AddComponent<Rebuildable>(journal);
    f.scene.CanvasUpdates().RegisterForGraphicRebuild(kept);
    // The repeated registration must not lead to a second rebuild in the frame.
    f.scene.CanvasUpdates().RegisterForGraphicRebuild(kept);
    f.scene.CanvasUpdates().RegisterForGraphicRebuild(dropped);
    gone.Destroy();
    // Carries out the pending destruction at once, leaving the registry to cope with an element
    // that no longer exists. The reference named dropped must not be used from here on.
    f.scene.RunDestroy(); // gone before the layout step reaches it
    f.loop.RunFrames(1);
    EXPECT_THAT(journal, ElementsAre("rebuild3", "rebuild4", "done"));
    journal.clear();
    f.loop.RunFrames(1);
    EXPECT_THAT(journal, IsEmpty());
}

} // namespace
