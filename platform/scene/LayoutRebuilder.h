#pragma once

namespace Platform {

class RectTransform;

// Layout rebuilds over the ILayoutElement / ILayoutController components of a subtree.
class LayoutRebuilder {
public:
    // Runs the four passes now: horizontal inputs (children first), horizontal control
    // (parents first), then the same vertically. Inactive or disabled components are skipped.
    static void ForceRebuildLayoutImmediate(RectTransform& root);
    // Queues a rebuild from the topmost ancestor that holds a layout group for the scene's next
    // layout step.
    static void MarkLayoutForRebuild(RectTransform& rect);
};

} // namespace Platform
