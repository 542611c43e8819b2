/*
 * Tests the interactive widgets by sending taps, moves and drags through the event system to
 * buttons, toggles and a slider on a 400 x 400 canvas. WidgetTest owns the scene, and its helpers
 * place widgets by their lower-left corner. Button tests collect listener names in the shared
 * clicks list, while RecordingButton keeps the states it was asked to show. The checks thus cover
 * both the outcome and the order of the notifications.
 */
#include "platform/ui/Selectable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/input/EventSystem.h"
#include "platform/input/TestInputDriver.h"
#include "platform/runtime/Loop.h"
#include "platform/scene/Canvas.h"
#include "platform/scene/RectTransform.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/ToggleGroup.h"

namespace Platform {
namespace {

using State = Selectable::SelectionState;

// Records every state it is asked to show.
class RecordingButton : public Button {
public:
    struct Shown {
        State state;
        bool instant;
        friend bool operator==(const Shown&, const Shown&) = default;
    };
    std::vector<Shown> shown;

protected:
    // Notes the request before passing it on, so the button still gets its usual tint.
    void DoStateTransition(State state, bool instant) override
    {
        shown.push_back({state, instant});
        Button::DoStateTransition(state, instant);
    }
};

class WidgetTest : public ::testing::Test {
protected:
    WidgetTest()
    {
        Screen::SetSize(400, 400);
        canvasNode.AddComponent<Canvas>();
        canvasNode.AddComponent<GraphicRaycaster>();
        loop.RunFrames(1);
    }
    ~WidgetTest() override { Screen::Reset(); }

    // With anchors and pivot at the parent's lower-left corner, x and y are plain offsets from it
    // and w and h the full size.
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

    template <class T>
    T& Widget(Node& parent, const char* name, float x, float y, float w, float h)
    {
        Node& node = Box(parent, name, x, y, w, h);
        // The image is added first: it takes the raycasts, and the widget's Awake picks it up as
        // target graphic.
        node.AddComponent<Image>();
        return node.AddComponent<T>();
    }

    // Declaration order matters, because the scene, events and driver are built on the loop and
    // the canvas node on the scene.
    Loop loop;
    Scene scene{loop};
    EventSystem events{loop};
    TestInputDriver input{loop, events};
    Node& canvasNode = scene.CreateNode("Canvas");
    std::vector<std::string> clicks;
};

// The point (100, 100) lies in both buttons and goes to the later sibling, which is on top. (10,
// 10) lies only in the lower one.
TEST_F(WidgetTest, TapReachesOnlyTheTopButton)
{
    auto& below = Widget<Button>(canvasNode, "below", 0, 0, 200, 200);
    auto& above = Widget<Button>(canvasNode, "above", 50, 50, 100, 100);
    below.onClick.Add([&] { clicks.push_back("below"); });
    above.onClick.Add([&] { clicks.push_back("above"); });
    input.Tap({100, 100});
    input.Tap({10, 10});
    EXPECT_EQ(clicks, (std::vector<std::string>{"above", "below"}));
}

TEST_F(WidgetTest, CanvasGroupsDecideWhatTakesTheTap)
{
    struct Case {
        bool blocksRaycasts;
        bool interactable;
        std::vector<std::string> expected;
    };
    // The two switches are independent: blocksRaycasts decides whether the overlay's button is hit
    // at all, interactable whether a hit has any effect.
    const Case cases[] = {
        {true, true, {"above"}},
        {false, true, {"below"}}, // the tap goes through
        {true, false, {}}, // taken by the disabled button
    };
    for (const Case& c : cases) {
        Node& layer = Box(canvasNode, "layer", 0, 0, 400, 400);
        auto& below = Widget<Button>(layer, "below", 0, 0, 200, 200);
        Node& overlay = Box(layer, "overlay", 0, 0, 400, 400);
        auto& group = overlay.AddComponent<CanvasGroup>();
        group.SetBlocksRaycasts(c.blocksRaycasts);
        group.SetInteractable(c.interactable);
        auto& above = Widget<Button>(overlay, "above", 0, 0, 200, 200);
        clicks.clear();
        below.onClick.Add([&] { clicks.push_back("below"); });
        above.onClick.Add([&] { clicks.push_back("above"); });
        input.Tap({100, 100});
        EXPECT_EQ(clicks, c.expected) << c.blocksRaycasts << c.interactable;
        EXPECT_EQ(above.CurrentSelectionState() == State::Disabled, !c.interactable);
        // The layer is removed and a frame run, so that its buttons cannot take the next case's
        // tap.
        layer.Destroy();
        loop.RunFrames(1);
    }
}

TEST_F(WidgetTest, ClippedPartsOfAButtonTakeNoTaps)
{
    Node& viewport = Box(canvasNode, "viewport", 0, 0, 100, 100);
    viewport.AddComponent<RectMask2D>();
    // The row spans y 50 to 150 and the viewport ends at 100, so only y 50 to 100 can be tapped.
    auto& button = Widget<Button>(viewport, "row", 0, 50, 100, 100);
    button.onClick.Add([&] { clicks.push_back("row"); });
    input.Tap({50, 120}); // on the row, outside the viewport
    EXPECT_TRUE(clicks.empty());
    input.Tap({50, 70});
    EXPECT_EQ(clicks, (std::vector<std::string>{"row"}));
}

TEST_F(WidgetTest, OnClickRunsListenersInOrderAndRemovesByIdentity)
{
    auto& button = Widget<Button>(canvasNode, "ok", 0, 0, 100, 100);
    std::vector<int> calls;
    // Kept as named handlers, since Remove needs the same handler that was added.
    const Handler<> first = [&] { calls.push_back(1); };
    const Handler<> second = [&] { calls.push_back(2); };
    button.onClick.Add(first);
    button.onClick.Add(second);
    button.onClick.Add(first);
    input.Tap({10, 10});
    EXPECT_EQ(calls, (std::vector<int>{1, 2, 1}));
    calls.clear();
    // One call removes one registration, and it is the last: 1, 2, 1 becomes 1, 2, whereas
    // dropping the earliest would leave 2, 1.
    button.onClick.Remove(first);
    input.Tap({10, 10});
    EXPECT_EQ(calls, (std::vector<int>{1, 2}));

    calls.clear();
    button.SetInteractable(false);
    input.Tap({10, 10});
    EXPECT_TRUE(calls.empty());
}

TEST_F(WidgetTest, StatesFollowThePointerAndTheSelection)
{
    auto& button = Widget<RecordingButton>(canvasNode, "b", 0, 0, 100, 100);
    ASSERT_FALSE(button.shown.empty());
    EXPECT_EQ(button.shown.back(), (RecordingButton::Shown{State::Normal, true})); // instant on enable
    button.shown.clear();

    input.MoveTo({10, 10});
    input.Send(InputEvent::Down({10, 10}));
    input.Send(InputEvent::Up({10, 10}));
    input.MoveTo({300, 300});
    input.Tap({300, 300}); // pressing elsewhere drops the selection
    button.SetInteractable(false);
    // The move gives Highlighted, the press Selected and then Pressed, the release Selected.
    // Leaving the button shows Selected a second time, because repeated states are not filtered
    // out. The tap elsewhere gives Normal and the switch-off Disabled.
    const std::vector<RecordingButton::Shown> expected = {
        {State::Highlighted, false}, {State::Selected, false}, {State::Pressed, false},  {State::Selected, false},
        {State::Selected, false},    {State::Normal, false},   {State::Disabled, false},
    };
    EXPECT_EQ(button.shown, expected);

    // A disabled group above also disables it, and enabling it again shows the state at once.
    button.SetInteractable(true);
    auto& group = canvasNode.AddComponent<CanvasGroup>();
    group.SetInteractable(false);
    EXPECT_EQ(button.CurrentSelectionState(), State::Disabled);
    // A group whose component is disabled no longer counts, although its interactable switch is
    // still off.
    group.SetEnabled(false);
    EXPECT_EQ(button.CurrentSelectionState(), State::Normal);
    button.GetNode().SetActive(false);
    // Cleared after the deactivation, which shows a state of its own, so that only the one from
    // enabling is left.
    button.shown.clear();
    button.GetNode().SetActive(true);
    EXPECT_EQ(button.shown, (std::vector<RecordingButton::Shown>{{State::Normal, true}}));
}

TEST_F(WidgetTest, ColorTintMultipliesTheTargetGraphic)
{
    auto& button = Widget<Button>(canvasNode, "b", 0, 0, 100, 100);
    auto* image = button.GetComponent<Image>();
    image->SetColor(Color(0.5f, 0.5f, 1.0f));
    input.Send(InputEvent::Down({10, 10}));
    // Equal to the plain pressed colour because the colour multiplier is 1 by default.
    EXPECT_EQ(image->RendererColor(), button.Colors().pressedColor);
    EXPECT_EQ(image->GetColor(), Color(0.5f, 0.5f, 1.0f)); // its own colour is kept
    input.Send(InputEvent::Up({10, 10}));
    // The press also selected the button, so the release leads to the selected colour, not to the
    // normal or highlighted one.
    EXPECT_EQ(image->RendererColor(), button.Colors().selectedColor);
}

TEST_F(WidgetTest, TogglesInAGroupKeepOneOn)
{
    auto& group = canvasNode.AddComponent<ToggleGroup>();
    auto& a = Widget<Toggle>(canvasNode, "a", 0, 0, 50, 50);
    auto& b = Widget<Toggle>(canvasNode, "b", 100, 0, 50, 50);
    Node& mark = Box(b.GetNode(), "mark", 0, 0, 10, 10);
    auto& markImage = mark.AddComponent<Image>();
    b.SetMarkGraphic(&markImage);
    // Switched on before joining the group, so the group starts with one toggle on.
    a.SetIsOn(true);
    a.SetGroup(&group);
    b.SetGroup(&group);
    std::vector<std::string> changes;
    a.onValueChanged.Add([&](bool on) { changes.push_back(std::string("a") + (on ? "+" : "-")); });
    b.onValueChanged.Add([&](bool on) { changes.push_back(std::string("b") + (on ? "+" : "-")); });
    // The mark of a toggle that is off is hidden through its renderer's alpha.
    EXPECT_EQ(markImage.RendererColor().a, 0.0f);

    input.Tap({110, 10});
    EXPECT_TRUE(b.IsOn());
    EXPECT_FALSE(a.IsOn());
    EXPECT_EQ(markImage.RendererColor().a, 1.0f);
    input.Tap({110, 10}); // the last one on stays on
    EXPECT_TRUE(b.IsOn());
    // The toggle going off reports before the one coming on. The second b+ is from the tap that
    // could not switch b off: the value stays, yet the event is raised again.
    EXPECT_EQ(changes, (std::vector<std::string>{"a-", "b+", "b+"}));

    changes.clear();
    // Setting without notice still keeps the group to one: b goes off, and neither toggle reports
    // it.
    a.SetIsOnWithoutNotify(true);
    EXPECT_TRUE(changes.empty());
    EXPECT_FALSE(b.IsOn());
    group.SetAllowSwitchOff(true);
    // With switching off allowed, tapping the only toggle that is on leaves the group with none.
    input.Tap({10, 10});
    EXPECT_FALSE(group.AnyTogglesOn());
    EXPECT_EQ(changes, (std::vector<std::string>{"a-"}));
}

TEST_F(WidgetTest, SliderFollowsPressAndDragAlongItsTrack)
{
    Node& track = Box(canvasNode, "slider", 0, 0, 200, 20);
    track.AddComponent<Image>();
    auto& slider = track.AddComponent<Slider>();
    Node& area = Box(track, "area", 0, 0, 200, 20);
    Node& handle = area.CreateChild("handle");
    handle.Transform().SetSizeDelta({10, 20});
    slider.SetHandleRect(&handle.Transform());
    slider.SetMinValue(0);
    slider.SetMaxValue(10);
    std::vector<float> values;
    slider.onValueChanged.Add([&](float v) { values.push_back(v); });

    input.Tap({150, 10}); // a press on the track jumps there
    // The track is 200 wide and the range 0 to 10, so x 150 gives 150 / 200 * 10 = 7.5.
    EXPECT_FLOAT_EQ(slider.Value(), 7.5f);
    EXPECT_FLOAT_EQ(handle.Transform().AnchorMin().x, 0.75f);
    input.Drag({150, 10}, {400, 10}, 4); // past the end: clamped
    EXPECT_FLOAT_EQ(slider.Value(), 10.0f);

    slider.SetWholeNumbers(true);
    input.Tap({47, 10});
    // x 47 gives 2.35, which becomes 2 with whole numbers.
    EXPECT_FLOAT_EQ(slider.Value(), 2.0f);
    EXPECT_FLOAT_EQ(values.back(), 2.0f);

    values.clear();
    slider.SetValueWithoutNotify(4);
    EXPECT_TRUE(values.empty());
    EXPECT_FLOAT_EQ(slider.NormalizedValue(), 0.4f);
    slider.SetInteractable(false);
    input.Tap({150, 10});
    // The tap would have moved the value well past 4, so an unchanged 4 shows that it was ignored.
    EXPECT_FLOAT_EQ(slider.Value(), 4.0f);
}

} // namespace
} // namespace Platform
