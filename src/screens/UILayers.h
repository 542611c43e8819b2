#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Vector2.h"

namespace Orvane {

// The canvas layers of the scene, in the scene template's drawing order.
class UILayers : public Platform::Component {
public:
    struct Layers {
        Platform::Node* screens = nullptr;
        Platform::Node* countersDefault = nullptr;
        Platform::Node* countersFront = nullptr;
        Platform::Node* overlay = nullptr;
        Platform::Node* loadscreen = nullptr;
        Platform::Node* loadscreenPopups = nullptr;
        Platform::Node* animationLayer = nullptr;
    };

    // The canvas every layout of the app is written for, in units.
    static constexpr Platform::Vector2 CanvasSize{1080.0f, 1920.0f};

    void SetLayers(const Layers& layers) { _layers = layers; }
    // Makes `root` the app's canvas: CanvasSize units scaled to the screen, whatever its size.
    static void AddCanvas(Platform::Node& root);
    // Builds the seven layers as full-size children of `root`, drawn in this order.
    static UILayers& CreateUnder(Platform::Node& root);

    // The regular screens.
    Platform::Node& Screens() const { return *_layers.screens; }
    // The currency counters below popups.
    Platform::Node& CountersDefaultLayer() const { return *_layers.countersDefault; }
    // The currency counters above popups.
    Platform::Node& CountersFrontLayer() const { return *_layers.countersFront; }
    // Dropdowns, menus and the web view, above the screens.
    Platform::Node& Overlay() const { return *_layers.overlay; }
    Platform::Node& Loadscreen() const { return *_layers.loadscreen; }
    // The start-up popups, above the loading screen.
    Platform::Node& LoadscreenPopups() const { return *_layers.loadscreenPopups; }
    // Flying coins and similar effects.
    Platform::Node& AnimationLayer() const { return *_layers.animationLayer; }

private:
    Layers _layers;
};

} // namespace Orvane
