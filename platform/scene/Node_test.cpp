/*
 * Checks a node tree through its public calls: lookup by name or path, sibling order, reparenting
 * and component queries. Each test builds a small tree in its own local Scene, changes it and
 * compares pointers or ordered names. Where callbacks matter, Recorder components write into a
 * Journal that is declared before the Scene, so it outlives them, and that is cleared just before
 * the step under test.
 */
#include "platform/scene/Recorder_testsupport.h"
#include "platform/scene/RectTransform.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace Platform;
using namespace Platform::testing;
using ::testing::ElementsAre;

namespace {

// Lists direct children in sibling order, so one ElementsAre checks both which children exist and
// their order.
std::vector<std::string> Names(const Node& node)
{
    std::vector<std::string> names;
    for (const auto& child : node.Children())
        names.push_back(child->Name());
    return names;
}

TEST(NodeTest, FindsByNameAndPath)
{
    Scene scene;
    // Created without naming a scene, yet the scene.Find check below expects to reach it, so the
    // Scene is constructed first.
    Node& root = Node::Create("Root");
    Node& list = root.CreateChild("List");
    Node& item = list.CreateChild("Item");
    Node& label = item.CreateChild("Label");
    list.SetActive(false); // lookups include inactive nodes

    EXPECT_EQ(root.Find("List/Item/Label"), &label);
    EXPECT_EQ(root.Find("List"), &list);
    EXPECT_EQ(root.Find("List/Missing"), nullptr);
    // An empty path finds nothing; it does not stand for the node itself.
    EXPECT_EQ(root.Find(""), nullptr);
    // A bare name is matched at depth here: Label sits three levels below root.
    EXPECT_EQ(root.FindInChildren("Label"), &label);
    EXPECT_EQ(scene.Find("/Root/List/Item"), &item);
    EXPECT_EQ(label.Path(), "Root/List/Item/Label");
    EXPECT_TRUE(label.IsChildOf(root));
    EXPECT_FALSE(root.IsChildOf(label));
}

TEST(NodeTest, SiblingOrder)
{
    Scene scene;
    Node& root = scene.CreateNode("Root");
    for (const char* name : {"a", "b", "c", "d"})
        root.CreateChild(name);
    root.Find("a")->SetAsLastSibling();
    EXPECT_THAT(Names(root), ElementsAre("b", "c", "d", "a"));
    root.Find("d")->SetSiblingIndex(0);
    EXPECT_THAT(Names(root), ElementsAre("d", "b", "c", "a"));
    // An index past the end means last place: d, b, c, a becomes d, c, a, b.
    root.Find("b")->SetSiblingIndex(99);
    EXPECT_THAT(Names(root), ElementsAre("d", "c", "a", "b"));
    EXPECT_EQ(root.Find("a")->GetSiblingIndex(), 2);
}

TEST(NodeTest, RefusesToMoveUnderItsOwnSubtree)
{
    Scene scene;
    Node& root = scene.CreateNode("Root");
    Node& child = root.CreateChild("Child");
    // Either call would close a cycle, so both must leave the tree as it was.
    root.SetParent(&child);
    root.SetParent(&root);
    EXPECT_EQ(root.Parent(), nullptr);
    EXPECT_EQ(child.Parent(), &root);
}

TEST(NodeTest, ParentAndChildrenCallbacks)
{
    Journal journal;
    Scene scene;
    Node& a = scene.CreateNode("A");
    a.AddComponent<Recorder>(journal, "a");
    Node& b = scene.CreateNode("B");
    b.AddComponent<Recorder>(journal, "b");
    Node& item = a.CreateChild("Item");
    item.AddComponent<Recorder>(journal, "item");
    item.CreateChild("Leaf").AddComponent<Recorder>(journal, "leaf");
    journal.clear();

    // The moved node hears first, then its descendants, then the old parent and last the new one.
    item.SetParent(&b);
    EXPECT_THAT(journal,
                ElementsAre("item.ParentChanged", "leaf.ParentChanged", "a.ChildrenChanged", "b.ChildrenChanged"));
}

TEST(NodeTest, ComponentQueriesThroughTheTree)
{
    Journal journal;
    Scene scene;
    Node& root = scene.CreateNode("Root");
    auto& top = root.AddComponent<Recorder>(journal, "top");
    Node& mid = root.CreateChild("Mid");
    // This also makes Leaf inactive in the hierarchy, which is why the queries that exclude
    // inactive nodes skip Leaf's own recorder.
    mid.SetActive(false);
    auto& hidden = mid.AddComponent<Recorder>(journal, "mid");
    Node& leaf = mid.CreateChild("Leaf");
    auto& low = leaf.AddComponent<Recorder>(journal, "leaf");

    EXPECT_EQ(leaf.GetComponentInParent<Recorder>(true), &low);
    EXPECT_EQ(leaf.GetComponentInParent<Recorder>(false), &top); // inactive nodes skipped
    EXPECT_THAT(leaf.GetComponentsInParent<Recorder>(true), ElementsAre(&low, &hidden, &top));
    EXPECT_THAT(leaf.GetComponentsInParent<Recorder>(false), ElementsAre(&top));
    EXPECT_EQ(root.GetComponentInChildren<Recorder>(), &top);
    EXPECT_THAT(root.GetComponentsInChildren<Recorder>(false), ElementsAre(&top));
    EXPECT_THAT(root.GetComponentsInChildren<Recorder>(true), ElementsAre(&top, &hidden, &low));
    EXPECT_EQ(root.GetComponent<RectTransform>(), &root.Transform());
    EXPECT_THAT(root.GetComponents<Component>().size(), 2u); // the rect and the recorder
}

} // namespace
