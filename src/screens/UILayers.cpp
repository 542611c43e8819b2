#include "src/screens/UILayers.h"

#include "platform/scene/RectTransform.h"

namespace Orvane {

namespace {

Platform::Node& FullSizeChild(Platform::Node& parent, const char* name)
{
    Platform::Node& child = parent.CreateChild(name);
    Platform::RectTransform& rect = child.Transform();
    rect.SetAnchorMin({0, 0});
    rect.SetAnchorMax({1, 1});
    rect.SetSizeDelta({0, 0});
    rect.SetAnchoredPosition({0, 0});
    return child;
}

} // namespace

UILayers& UILayers::CreateUnder(Platform::Node& root)
{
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
