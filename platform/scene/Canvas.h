#pragma once

#include "platform/scene/Component.h"

namespace Platform {

class Node;

// A surface the UI under it is drawn on. A root canvas in screen-space mode drives its own
// RectTransform to cover the screen: world units are pixels and canvas units are pixels
// divided by ScaleFactor (set by a CanvasScaler). In world-space mode the rect is left alone.
class Canvas final : public Component {
public:
    enum class RenderMode { ScreenSpaceOverlay, WorldSpace };

    RenderMode GetRenderMode() const { return _renderMode; }
    void SetRenderMode(RenderMode mode);

    float ScaleFactor() const { return _scaleFactor; }
    void SetScaleFactor(float factor);
    float ReferencePixelsPerUnit() const { return _referencePixelsPerUnit; }
    void SetReferencePixelsPerUnit(float value) { _referencePixelsPerUnit = value; }

    int SortingOrder() const { return _sortingOrder; }
    void SetSortingOrder(int order) { _sortingOrder = order; }
    bool OverrideSorting() const { return _overrideSorting; }
    void SetOverrideSorting(bool value) { _overrideSorting = value; }

    // No enabled canvas above this one.
    bool IsRootCanvas() const;
    Canvas& RootCanvas();

    // The first enabled canvas on the node or its ancestors.
    static Canvas* FindNearest(const Node& node);
    static Canvas* FindRoot(const Node& node);

    // Brings scalers, root canvas rects, pending layouts and graphic rebuilds of the current
    // scene up to date now instead of at the frame's layout step.
    static void ForceUpdateCanvases();

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class Scene;
    void DriveRootRect();

    RenderMode _renderMode = RenderMode::ScreenSpaceOverlay;
    float _scaleFactor = 1.0f;
    float _referencePixelsPerUnit = 100.0f;
    int _sortingOrder = 0;
    bool _overrideSorting = false;
};

} // namespace Platform
