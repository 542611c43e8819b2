/*
 * Builds the canvas and the stack of full-size layers under one root node. CreateUnder makes the
 * layer nodes first, then hands their pointers to a UILayers component on that root; the accessors
 * dereference them, so SetLayers must come before any use.
 */
#include "src/screens/UILayers.h"

#include "platform/scene/Canvas.h"
#include "platform/scene/CanvasScaler.h"
#include "platform/scene/Node.h"
#include "platform/scene/RectTransform.h"

namespace Orvane {

namespace {

Platform::Node& FullSizeChild(Platform::Node& parent, const char* name)
{
    Platform::Node& child = parent.CreateChild(name);
    Platform::RectTransform& rect = child.Transform();
    rect.SetAnchorMin({0, 0});
    rect.SetAnchorMax({1, 1});
    // The size delta adds to the stretch between the anchors, so zero keeps the child exactly as
    // large as its parent.
    rect.SetSizeDelta({0, 0});
    rect.SetAnchoredPosition({0, 0});
    return child;
}

} // namespace

void UILayers::AddCanvas(Platform::Node& root)
{
    root.AddComponent<Platform::Canvas>();
    auto& scaler = root.AddComponent<Platform::CanvasScaler>();
    scaler.SetUiScaleMode(Platform::CanvasScaler::ScaleMode::ScaleWithScreenSize);
    scaler.SetReferenceResolution(CanvasSize);
    // Width and height count alike, so taller and wider windows both fit.
    scaler.SetMatchWidthOrHeight(0.5f);
}

UILayers& UILayers::CreateUnder(Platform::Node& root)
{
    // The order of creation sets the drawing order, not the order of the fields in Layers: Overlay
    // is made before CountersFront.
    Layers layers;
    layers.screens = &FullSizeChild(root, "Screens");
    layers.countersDefault = &FullSizeChild(root, "CountersDefault");
    layers.overlay = &FullSizeChild(root, "Overlay");
    layers.countersFront = &FullSizeChild(root, "CountersFront");
    layers.animationLayer = &FullSizeChild(root, "AnimationLayer");
    layers.loadscreen = &FullSizeChild(root, "Loadscreen");
    layers.loadscreenPopups = &FullSizeChild(root, "LoadscreenPopups");
    UILayers& uiLayers = root.AddComponent<UILayers>();
    uiLayers.SetLayers(layers);
    return uiLayers;
}

} // namespace Orvane
