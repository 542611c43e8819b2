/*
 * Builds a small scene in which input sent through the driver reaches a scroll view by raycasting.
 * The constructor sets up canvas, view and content and runs one frame before the test body starts.
 * The view node carries the scroll component and is also its viewport. The template argument puts
 * a subclass of ScrollRect into the same scene.
 */
#pragma once
#include "platform/input/EventSystem.h"
#include "platform/input/TestInputDriver.h"
#include "platform/runtime/Loop.h"
#include "platform/scene/Canvas.h"
#include "platform/scene/RectTransform.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Screen.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollRect.h"

namespace Platform {

// A 400 x 400 screen with a canvas taking taps and a scroll view over its lower-left
// 200 x 300 area: viewport = the scroll view's rect, content anchored to the viewport's top.
template <class TScrollRect = ScrollRect>
struct ScrollViewFixture {
    explicit ScrollViewFixture(float contentHeight = 1000.0f, float frameMs = 10.0f)
    {
        Screen::SetSize(400, 400);
        loop.SetManualFrameStep(frameMs);
        canvasNode.AddComponent<Canvas>();
        canvasNode.AddComponent<GraphicRaycaster>();
        RectTransform& view = viewNode.Transform();
        view.SetAnchorMin({0, 0});
        view.SetAnchorMax({0, 0});
        view.SetPivot({0, 0});
        view.SetAnchoredPosition({0, 0});
        view.SetSizeDelta({200, 300});
        viewNode.AddComponent<Image>(); // takes the raycasts for the drags
        RectTransform& content = contentNode.Transform();
        // Anchored across the parent's top edge with no extra width, the content is as wide as the
        // view. At y 0 its top shows; a larger y moves it up.
        content.SetAnchorMin({0, 1});
        content.SetAnchorMax({1, 1});
        content.SetPivot({0, 1});
        content.SetAnchoredPosition({0, 0});
        content.SetSizeDelta({0, contentHeight});
        scroll = &viewNode.AddComponent<TScrollRect>();
        scroll->SetContent(&content);
        scroll->SetViewport(&view);
        scroll->SetHorizontal(false);
        loop.RunFrames(1);
    }
    // The screen size is global and would otherwise carry over into later tests.
    ~ScrollViewFixture() { Screen::Reset(); }

    float ContentY() const { return contentNode.Transform().AnchoredPosition().y; }

    // Members are built in this order: the scene, events and driver need the loop, and the nodes
    // need the scene.
    Loop loop;
    Scene scene{loop};
    EventSystem events{loop};
    TestInputDriver input{loop, events};
    Node& canvasNode = scene.CreateNode("Canvas");
    Node& viewNode = canvasNode.CreateChild("Scroll View");
    Node& contentNode = viewNode.CreateChild("Content");
    TScrollRect* scroll = nullptr;
};

} // namespace Platform
