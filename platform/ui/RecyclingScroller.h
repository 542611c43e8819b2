#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/Event.h"
#include "platform/runtime/Subscription.h"
#include "platform/runtime/WeakRef.h"
#include "platform/scene/Component.h"
#include "platform/scene/Vector2.h"
#include "platform/ui/LayoutGroup.h"

namespace Platform {

class RecyclingScroller;
class ScrollRect;

// Base of every cell a RecyclingScroller places. A cell is made once from its template and
// reused for other rows of the same template as the list scrolls.
class RecyclingScrollerCellView : public Component {
public:
    // The template path the cell was made from; cells are recycled per template.
    const std::string& CellIdentifier() const { return _cellIdentifier; }
    int CellIndex() const { return _cellIndex; }
    int DataIndex() const { return _dataIndex; }
    bool IsActiveCell() const { return _active; }
    // Called by RefreshActiveCellViews; cells re-read their data here.
    virtual void RefreshCellView() { }

private:
    friend class RecyclingScroller;
    std::string _cellIdentifier;
    int _cellIndex = -1;
    int _dataIndex = -1;
    bool _active = false;
};

// What a RecyclingScroller asks of its owner.
class IRecyclingScrollerDelegate {
public:
    virtual ~IRecyclingScrollerDelegate() = default;
    virtual int GetNumberOfCells(RecyclingScroller& scroller) = 0;
    // Extent of cell `dataIndex` along the scroll axis.
    virtual float GetCellViewSize(RecyclingScroller& scroller, int dataIndex) = 0;
    // The bound cell for a row; normally scroller.GetCellView(template) filled with the row.
    virtual RecyclingScrollerCellView& GetCellView(RecyclingScroller& scroller, int dataIndex, int cellIndex) = 0;
};

// A virtualised list: only the cells inside the viewport (plus the look-ahead) exist, placed
// by offset inside the scroll view's content. It runs on the ScrollRect of its node (any
// subclass the template put there). Scroll positions count from the top (or left) edge.
class RecyclingScroller : public Component {
public:
    enum class ScrollDirection { Vertical, Horizontal };
    enum class TweenType {
        Immediate,
        Linear,
        EaseInQuad,
        EaseOutQuad,
        EaseInOutQuad,
        EaseInCubic,
        EaseOutCubic,
        EaseInOutCubic
    };
    // Makes a cell node from a template path under the given parent.
    using Instantiator = std::function<Node&(std::string_view templatePath, Node& parent)>;

    // Raised once for every cell made from a template, before it is first bound.
    Event<RecyclingScroller&, RecyclingScrollerCellView&> cellViewInstantiated;
    // Raised after every content move with the scroll view's normalized position and the
    // scroll position.
    Event<RecyclingScroller&, Vector2, float> scrollerScrolled;
    // Raised when a snap has settled: cell index, data index and the snapped cell.
    Event<RecyclingScroller&, int, int, RecyclingScrollerCellView*> scrollerSnapped;

    IRecyclingScrollerDelegate* Delegate() const { return _delegate; }
    void SetDelegate(IRecyclingScrollerDelegate* value) { _delegate = value; }
    void SetInstantiator(Instantiator instantiator);

    ScrollDirection Direction() const { return _direction; }
    void SetDirection(ScrollDirection direction);
    const RectOffset& Padding() const { return _padding; }
    void SetPadding(const RectOffset& padding) { _padding = padding; }
    float Spacing() const { return _spacing; }
    void SetSpacing(float spacing) { _spacing = spacing; }
    float LookAheadBefore() const { return _lookAheadBefore; }
    void SetLookAheadBefore(float value) { _lookAheadBefore = value; }
    float LookAheadAfter() const { return _lookAheadAfter; }
    void SetLookAheadAfter(float value) { _lookAheadAfter = value; }

    // Snapping: when a free motion slows below the threshold, the cell under the watch point
    // (a fraction of the viewport) is brought to the jump point and scrollerSnapped follows.
    struct SnapSettings {
        bool enabled = false;
        float velocityThreshold = 100.0f;
        float watchOffset = 0.0f;
        float jumpToOffset = 0.0f;
        float cellCenterOffset = 0.0f;
        bool useCellSpacing = true;
        TweenType tweenType = TweenType::EaseOutQuad;
        float tweenTime = 0.25f;
    };
    const SnapSettings& Snap() const { return _snap; }
    void SetSnap(const SnapSettings& settings) { _snap = settings; }

    ScrollRect& GetScrollRect() const { return *_scrollRect; }
    RectTransform& Container() const;

    // A cell of the template: a recycled one, or a new one from the instantiation function.
    RecyclingScrollerCellView& GetCellView(std::string_view templatePath);

    // Rebuilds every cell at the normalized position (0 = top or left) and binds the visible
    // ones before returning. The velocity is left as it was.
    void ReloadData(float normalizedPosition = 0.0f);
    // Calls RefreshCellView on every active cell.
    void RefreshActiveCellViews();
    // Drops every cell, recycled ones included.
    void ClearAll();

    int NumberOfCells() const { return static_cast<int>(_cellSizes.size()); }
    float ScrollPosition() const;
    void SetScrollPosition(float position);
    // Length that can be scrolled: content minus viewport, never below 0.
    float ScrollSize() const;
    float NormalizedScrollPosition() const;
    float ScrollRectSize() const;
    Vector2 Velocity() const;
    void SetVelocity(Vector2 velocity);
    bool IsTweening() const { return _tweening; }

    // Scrolls so that the cell's point `cellOffset` (fraction of its extent) meets the
    // viewport's point `scrollerOffset` (fraction of the viewport), at once or tweened.
    void JumpToDataIndex(int dataIndex, float scrollerOffset = 0.0f, float cellOffset = 0.0f, bool useSpacing = true,
                         TweenType tweenType = TweenType::Immediate, float tweenTime = 0.0f,
                         std::function<void()> jumpComplete = {});
    // Scroll position that puts the start of the cell at the viewport's start.
    float GetScrollPositionForDataIndex(int dataIndex) const;
    // The cell whose extent holds the position (content coordinates from the top).
    int GetCellIndexAtPosition(float position) const;

    // Range of active cells, look-ahead included; -1 when there is none.
    int StartDataIndex() const { return _activeStart; }
    int EndDataIndex() const { return _activeEnd; }
    RecyclingScrollerCellView* GetCellViewAtDataIndex(int dataIndex) const;
    const std::vector<RecyclingScrollerCellView*>& ActiveCellViews() const { return _active; }

    void Awake() override;
    void OnDestroy() override;
    void Update() override;
    void LateUpdate() override;
    void OnRectTransformDimensionsChange() override;
    // After the scroll view's own LateUpdate, so that snapping sees this frame's velocity.
    int ExecutionOrder() const override { return 10; }

private:
    int Axis() const { return _direction == ScrollDirection::Vertical ? 1 : 0; }
    float PaddingBefore() const;
    float PaddingAfter() const;
    void Resize();
    void RefreshActive(bool force);
    void Place(RecyclingScrollerCellView& cell, int index) const;
    void Recycle(RecyclingScrollerCellView& cell);
    void OnScrolled(Vector2 value);
    void StartSnap();
    static float Ease(TweenType type, float t);

    IRecyclingScrollerDelegate* _delegate = nullptr;
    Instantiator _instantiator;
    ScrollRect* _scrollRect = nullptr;
    ScrollDirection _direction = ScrollDirection::Vertical;
    RectOffset _padding;
    float _spacing = 0.0f;
    float _lookAheadBefore = 0.0f;
    float _lookAheadAfter = 0.0f;
    SnapSettings _snap;

    std::vector<float> _cellSizes;
    // Start of each cell from the content's top (or left) edge, padding included.
    std::vector<float> _cellOffsets;
    std::vector<RecyclingScrollerCellView*> _active;
    std::vector<RecyclingScrollerCellView*> _incoming;
    std::map<std::string, std::vector<RecyclingScrollerCellView*>, std::less<>> _recycled;
    std::vector<RecyclingScrollerCellView*> _leaving;
    int _activeStart = -1;
    int _activeEnd = -1;
    bool _reloading = false;
    // A reload asked for before Awake (the scroller never active yet), run once it wakes.
    std::optional<float> _pendingReload;

    bool _tweening = false;
    float _tweenFrom = 0.0f;
    float _tweenTo = 0.0f;
    float _tweenTime = 0.0f;
    float _tweenElapsed = 0.0f;
    TweenType _tweenType = TweenType::Immediate;
    std::function<void()> _tweenComplete;
    bool _snapInertia = false;
    Subscription _scrolledSubscription;
};

} // namespace Platform
