#pragma once

#include "platform/di/IDisposable.h"
#include "platform/di/IInitializable.h"

#include <limits>

namespace Platform {
class Container;
class Node;
class Scene;
} // namespace Platform

namespace Orvane {
class InitialLoadscreen;
class UILayers;
class UiBlocker;
} // namespace Orvane

namespace Orvane::Startup {

// The content of the app's scene: the canvas with its layers, the loading screen and the
// interface blocker. Built with the early phase and gone with it, so a reload starts from a
// fresh scene.
class SceneZero final : public Platform::IInitializable, public Platform::IDisposable {
public:
    // Initialises after the services the loading screen shows texts and events through, and
    // takes the scene down before any of them is disposed.
    static constexpr int ExecutionOrder = std::numeric_limits<int>::max();

    SceneZero(Platform::Scene& scene, Platform::Container& early);
    ~SceneZero() override;
    SceneZero(const SceneZero&) = delete;
    SceneZero& operator=(const SceneZero&) = delete;

    UILayers& Layers() const { return *_layers; }
    InitialLoadscreen& Loadscreen() const { return *_loadscreen; }
    UiBlocker& Blocker() const { return *_blocker; }
    Platform::Node& Root() const { return *_root; }

    void Initialize() override;
    void Dispose() override;

private:
    Platform::Container& _early;
    Platform::Node* _root = nullptr;
    UILayers* _layers = nullptr;
    InitialLoadscreen* _loadscreen = nullptr;
    UiBlocker* _blocker = nullptr;
};

} // namespace Orvane::Startup
