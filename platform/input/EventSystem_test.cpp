/*
 * Plays scripted pointer, wheel, key and focus input through an EventSystem and compares what
 * arrived, in order, with an expected list. Boxes are laid out under a root node whose raycaster
 * finds them by rectangle, and recorders attached to them append "node:event" strings to one
 * shared log, so the order between different nodes is checked as well as the order within one. The
 * polling tests instead sample Input from an Update phase handler, because its press and release
 * edges have to be read in the frame they occur.
 */
#include "platform/input/EventSystem.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/input/BaseRaycaster.h"
#include "platform/input/EventHandlers.h"
#include "platform/input/Input.h"
#include "platform/input/TestInputDriver.h"
#include "platform/runtime/Loop.h"
#include "platform/scene/RectTransform.h"
#include "platform/scene/Scene.h"

namespace Platform {
namespace {

using Log = std::vector<std::string>;

// Hits every node below the raycaster's node whose rectangle holds the point; later siblings
// (drawn later) are nearer.
class BoxRaycaster : public BaseRaycaster {
public:
    void Raycast(const PointerEventData& eventData, std::vector<RaycastResult>& results) override
    {
        // One counter is passed by reference through the whole walk, so a later sibling outranks
        // the entire subtree of an earlier one. With a counter per level, a sibling could tie with
        // an earlier sibling's child.
        int depth = 0;
        Visit(GetNode(), eventData.position, depth, results);
    }

private:
    void Visit(Node& node, Vector2 point, int& depth, std::vector<RaycastResult>& results)
    {
        for (const auto& child : node.Children()) {
            // Counted before the hit test, so inactive or missed nodes use up a number too; only
            // the order of the numbers matters, not gaps between them. A parent is numbered before
            // its children, which puts the children nearer.
            ++depth;
            if (child->ActiveInHierarchy() && RectTransform::RectangleContainsScreenPoint(child->Transform(), point))
                results.push_back(RaycastResult{child.get(), this, 0, depth, 0, point});
            // Children are visited even when the parent was missed, so a child that sticks out of
            // its parent's rectangle can still be hit.
            Visit(*child, point, depth, results);
        }
    }
};

// Writes every pointer event it hears into a shared log.
class PressRecorder : public Component,
                      public IPointerDownHandler,
                      public IPointerUpHandler,
                      public IPointerClickHandler {
public:
    explicit PressRecorder(Log& log) : _log(log) { }
    void OnPointerDown(PointerEventData&) override { Write("down"); }
    void OnPointerUp(PointerEventData&) override { Write("up"); }
    // The click count is part of the entry, which lets a test tell a single click ("click1") from
    // a double one ("click2").
    void OnPointerClick(PointerEventData& e) override { Write("click" + std::to_string(e.clickCount)); }

protected:
    void Write(const std::string& what) { _log.push_back(GetNode().Name() + ":" + what); }

private:
    Log& _log;
};

class DragRecorder : public Component,
                     public IInitializePotentialDragHandler,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler,
                     public IScrollHandler {
public:
    explicit DragRecorder(Log& log) : _log(log) { }
    void OnInitializePotentialDrag(PointerEventData&) override { Write("init"); }
    void OnBeginDrag(PointerEventData& e) override
    {
        // Kept apart from the log because only one test looks at the movement; the log entry stays
        // a plain "begin".
        beginDelta = e.delta;
        Write("begin");
    }
    void OnDrag(PointerEventData&) override { Write("drag"); }
    void OnEndDrag(PointerEventData&) override { Write("end"); }
    // The cast drops any fraction, so a wheel delta of -3 is logged as "scroll-3".
    void OnScroll(PointerEventData& e) override { Write("scroll" + std::to_string(static_cast<int>(e.scrollDelta.y))); }

    Vector2 beginDelta;

private:
    void Write(const std::string& what) { _log.push_back(GetNode().Name() + ":" + what); }
    Log& _log;
};

// Records enter and exit only, so hover tests are not mixed with press or drag entries.
class HoverRecorder : public Component, public IPointerEnterHandler, public IPointerExitHandler {
public:
    explicit HoverRecorder(Log& log) : _log(log) { }
    void OnPointerEnter(PointerEventData&) override { _log.push_back(GetNode().Name() + ":enter"); }
    void OnPointerExit(PointerEventData&) override { _log.push_back(GetNode().Name() + ":exit"); }

private:
    Log& _log;
};

class EventSystemTest : public ::testing::Test {
protected:
    EventSystemTest()
    {
        // Screen pixels from the bottom-left corner.
        root.Transform().SetPivot({0, 0});
        root.Transform().SetAnchoredPosition({0, 0});
        root.Transform().SetSizeDelta({1000, 1000});
        // A single raycaster on the root serves all boxes. It tests descendants only, so the root
        // itself is never a hit and a point outside the boxes finds nothing.
        root.AddComponent<BoxRaycaster>();
    }

    // Adds a child whose lower-left corner lies x, y from the parent's lower-left corner. With
    // both anchors and the pivot at zero, the size delta is the plain width and height: a 50 by 50
    // box at 10, 10 in a parent at the origin covers 10 to 60 on both axes. Boxes created later
    // under the same parent are nearer.
    Node& Box(Node& parent, const char* name, float x, float y, float w, float h)
    {
        Node& node = parent.CreateChild(name);
        RectTransform& rt = node.Transform();
        rt.SetAnchorMin({0, 0});
        rt.SetAnchorMax({0, 0});
        rt.SetPivot({0, 0});
        rt.SetAnchoredPosition({x, y});
        rt.SetSizeDelta({w, h});
        return node;
    }

    // Declaration order matters: the loop is built first because the scene, the event system and
    // the driver take it in their constructors, and the root needs the scene.
    Loop loop;
    Scene scene{loop};
    EventSystem events{loop};
    TestInputDriver input{loop, events};
    Node& root = scene.CreateNode("root");
    Log log;
};

TEST_F(EventSystemTest, DragPastTheThresholdDragsAndDoesNotClick)
{
    Node& card = Box(root, "card", 0, 0, 100, 100);
    card.AddComponent<PressRecorder>(log);
    card.AddComponent<DragRecorder>(log);
    // The distances from the press are 5, 10, 15 and 20. The second step reaches the default
    // threshold of 10, so it brings both begin and the first drag, and the last two steps add one
    // drag each.
    const Vector2 steps[] = {{5, 0}, {5, 0}, {5, 0}, {5, 0}};
    input.DragPath({20, 20}, steps);
    EXPECT_EQ(log, (Log{"card:down", "card:init", "card:begin", "card:drag", "card:drag", "card:drag", "card:end",
                        "card:up"}));
}

TEST_F(EventSystemTest, MovesBelowTheThresholdStillClick)
{
    Node& button = Box(root, "button", 0, 0, 100, 100);
    button.AddComponent<PressRecorder>(log);
    button.AddComponent<DragRecorder>(log);
    // The distance is measured in a straight line: 6, 7 is about 9.2 pixels and stays below 10,
    // although its parts add up to 13. The last case, 9.9, sits just under the limit.
    for (Vector2 end : {Vector2{0, 0}, Vector2{6, 0}, Vector2{6, 7}, Vector2{-9.9f, 0}}) {
        log.clear();
        const Vector2 steps[] = {end * 0.5f, end * 0.5f};
        input.DragPath({50, 50}, steps);
        EXPECT_EQ(log, (Log{"button:down", "button:init", "button:up", "button:click1"})) << end.x << "," << end.y;
        loop.Advance(1000); // no double clicks between cases
    }
}

TEST_F(EventSystemTest, BeginDragCarriesTheMovementThatStartedIt)
{
    Node& list = Box(root, "list", 0, 0, 100, 100);
    auto& drag = list.AddComponent<DragRecorder>(log);
    // The totals are 6, 13 and 16, so the second step starts the drag. Begin must report that
    // step's own movement of 7, not the 13 gathered since the press.
    const Vector2 steps[] = {{0, 6}, {0, 7}, {0, 3}};
    input.DragPath({50, 20}, steps);
    EXPECT_EQ(drag.beginDelta, Vector2(0, 7));
    EXPECT_EQ(log, (Log{"list:init", "list:begin", "list:drag", "list:drag", "list:end"}));
}

TEST_F(EventSystemTest, DraggingAButtonInsideAListHandsThePressToTheList)
{
    Node& list = Box(root, "list", 0, 0, 100, 100);
    list.AddComponent<DragRecorder>(log);
    Node& button = Box(list, "button", 10, 10, 50, 50);
    button.AddComponent<PressRecorder>(log);
    input.Drag({20, 20}, {20, 50}, 3);
    // The button takes the press but handles no drag, so the list is the drag target. Once the
    // list begins dragging, the button gets its up at once, before the first drag, and no click
    // follows.
    EXPECT_EQ(log, (Log{"button:down", "list:init", "list:begin", "button:up", "list:drag", "list:drag", "list:drag",
                        "list:end"}));
}

TEST_F(EventSystemTest, EventsGoToTheNearestHandlerUpTheTree)
{
    Node& scroller = Box(root, "scroller", 0, 0, 100, 100);
    scroller.AddComponent<DragRecorder>(log);
    Node& item = Box(scroller, "item", 0, 0, 50, 50);
    Box(item, "label", 0, 0, 20, 20);
    // The point lies in the label, the item and the scroller. The label is hit first, but neither
    // it nor the item handles scrolling, so the event climbs two levels.
    input.Wheel({10, 10}, {0, 1}, 2);
    input.Wheel({10, 10}, {0, -3});
    EXPECT_EQ(log, (Log{"scroller:scroll1", "scroller:scroll1", "scroller:scroll-3"}));
}

TEST_F(EventSystemTest, QuickSecondTapCountsAsDoubleClick)
{
    Box(root, "photo", 0, 0, 100, 100).AddComponent<PressRecorder>(log);
    input.Tap({5, 5});
    input.Tap({5, 5});
    // The pause ends the double-click window, so the third tap starts again at 1 instead of
    // counting to 3.
    loop.Advance(1000);
    input.Tap({5, 5});
    EXPECT_EQ(log, (Log{"photo:down", "photo:up", "photo:click1", "photo:down", "photo:up", "photo:click2",
                        "photo:down", "photo:up", "photo:click1"}));
}

TEST_F(EventSystemTest, HoverEntersAndExitsOnlyWhatChanged)
{
    Node& panel = Box(root, "panel", 0, 0, 100, 100);
    panel.AddComponent<HoverRecorder>(log);
    Box(panel, "a", 0, 0, 40, 40).AddComponent<HoverRecorder>(log);
    Box(panel, "b", 50, 0, 40, 40).AddComponent<HoverRecorder>(log);
    input.MoveTo({10, 10});
    // Moving from a to b stays inside the panel, their common parent, so the panel hears neither
    // exit nor enter. On entering and on leaving, the child is told before the parent.
    input.MoveTo({60, 10});
    input.MoveTo({300, 300});
    EXPECT_EQ(log, (Log{"a:enter", "panel:enter", "a:exit", "b:enter", "b:exit", "panel:exit"}));
}

TEST_F(EventSystemTest, BackKeyReachesItsHandlerAndThePolledInput)
{
    int backs = 0;
    Subscription onBack = events.OnBackKey().Subscribe([&] { ++backs; });
    std::vector<std::string> seen;
    Subscription poll = loop.AddPhaseHandler(FramePhase::Update, [&] {
        if (Input::BackKeyDown())
            seen.push_back("back");
        if (Input::AnyKeyDown())
            seen.push_back("any");
        if (Input::GetKey(KeyCode::Escape))
            seen.push_back("held");
    });
    input.Back();
    input.Frame();
    EXPECT_EQ(backs, 1);
    // One set of entries means the key was held in exactly one polled frame. If press and release
    // were applied in the same frame, "held" would be missing, since the release clears it before
    // the poll.
    EXPECT_EQ(seen, (std::vector<std::string>{"back", "any", "held"}));
}

TEST_F(EventSystemTest, PrimaryButtonPollingFollowsPressAndRelease)
{
    std::vector<std::string> seen;
    Subscription poll = loop.AddPhaseHandler(FramePhase::Update, [&] {
        std::string s = Input::GetMouseButton(0) ? "held" : "free";
        if (Input::GetMouseButtonDown(0))
            s += "+down";
        if (Input::GetMouseButtonUp(0))
            s += "+up";
        seen.push_back(s);
    });
    input.PressAndHold({1, 1}, 50);
    input.Frame();
    // Guards the indexing below, and makes sure the two entries checked at the front are not the
    // same as the two at the back. The number of held frames in between is left open.
    ASSERT_GE(seen.size(), 4u);
    EXPECT_EQ(seen.front(), "held+down");
    EXPECT_EQ(seen[1], "held");
    EXPECT_EQ(seen[seen.size() - 2], "free+up");
    EXPECT_EQ(seen.back(), "free");
}

TEST_F(EventSystemTest, NodeDestroyedWhilePressedIsLeftAlone)
{
    Node& sheet = Box(root, "sheet", 0, 0, 100, 100);
    sheet.AddComponent<PressRecorder>(log);
    sheet.AddComponent<DragRecorder>(log);
    input.Send(InputEvent::Down({10, 10}));
    sheet.Destroy(); // a scene reload takes it away mid-gesture
    // A 30 pixel move would start a drag on a live node. With the sheet gone, neither this nor the
    // release may add a begin, up or click to the log.
    input.Send(InputEvent::Move({40, 10}));
    input.Send(InputEvent::Up({40, 10}));
    EXPECT_EQ(log, (Log{"sheet:down", "sheet:init"}));
    EXPECT_EQ(events.PrimaryPointer().pointerPress.Get(), nullptr);
}

TEST_F(EventSystemTest, FocusLossReleasesWithoutClicking)
{
    Box(root, "button", 0, 0, 100, 100).AddComponent<PressRecorder>(log);
    std::vector<bool> focus;
    Subscription sub = events.OnApplicationFocus().Subscribe([&](bool f) { focus.push_back(f); });
    input.Send(InputEvent::Down({10, 10}));
    input.Focus(false);
    // The focus loss has already released the press, so this late release must not produce a
    // second up or a click.
    input.Send(InputEvent::Up({10, 10}));
    input.Focus(true);
    EXPECT_EQ(log, (Log{"button:down", "button:up"}));
    EXPECT_EQ(focus, (std::vector<bool>{false, true}));
}

TEST_F(EventSystemTest, RaycastAllListsEveryHitNearestFirst)
{
    Box(root, "under", 0, 0, 100, 100);
    Box(root, "over", 0, 0, 50, 50);
    Box(root, "aside", 60, 60, 10, 10);
    const auto hits = events.RaycastAll({10, 10});
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].node->Name(), "over");
    EXPECT_EQ(hits[1].node->Name(), "under");
    // The index is the hit's place in the sorted list, not the order in which the raycaster found
    // it: "under" was found first but comes second.
    EXPECT_EQ(hits[1].index, 1);
}

} // namespace
} // namespace Platform
