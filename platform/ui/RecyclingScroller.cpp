/*
 * Shows a long list with few nodes: the cells in view, widened by the look-ahead distances, are
 * active, and the others wait in pools keyed by template path. ReloadData asks the delegate for
 * the count and sizes, and Resize turns them into the offset table that placement, scrolling and
 * jumps read. Scrolling leads to RefreshActive, which recycles leaving cells and asks the delegate
 * for entering ones; GetCellView hands out pooled cells before making new ones. Jumps and snapping
 * share one tween that Update advances. A reload before Awake is stored and run there.
 */
#include "platform/ui/RecyclingScroller.h"

#include <algorithm>
#include <cmath>

#include "platform/runtime/Loop.h"
#include "platform/scene/RectTransform.h"
#include "platform/runtime/EngineLog.h"
#include "platform/scene/TemplateRegistry.h"
#include "platform/ui/ScrollRect.h"

namespace Platform {

void RecyclingScroller::SetInstantiator(Instantiator instantiator)
{
    _instantiator = std::move(instantiator);
}

void RecyclingScroller::Awake()
{
    _scrollRect = GetNode().GetComponent<ScrollRect>();
    if (_scrollRect == nullptr)
        _scrollRect = &GetNode().AddComponent<ScrollRect>();
    if (_scrollRect->Content() == nullptr) {
        Node& container = GetNode().CreateChild("Container");
        _scrollRect->SetContent(&container.Transform());
    }
    // The direction may have been set before there was any content to arrange, so it is applied
    // again here.
    SetDirection(_direction);
    _scrolledSubscription = _scrollRect->onValueChanged.Subscribe([this](Vector2 value) { OnScrolled(value); });
    // Only the latest early request is kept. It is cleared before the reload runs.
    if (_pendingReload) {
        const float position = *_pendingReload;
        _pendingReload.reset();
        ReloadData(position);
    }
}

void RecyclingScroller::OnDestroy()
{
    // The handler captures this, so it must not outlive the scroller.
    _scrolledSubscription.Reset();
}

// Needs the scroll rect and content that Awake sets up; callers that can run earlier check
// _scrollRect first.
RectTransform& RecyclingScroller::Container() const
{
    return *_scrollRect->Content();
}

void RecyclingScroller::SetDirection(ScrollDirection direction)
{
    _direction = direction;
    if (_scrollRect == nullptr)
        return;
    _scrollRect->SetVertical(direction == ScrollDirection::Vertical);
    _scrollRect->SetHorizontal(direction == ScrollDirection::Horizontal);
    // The content grows from the top (or left) edge and spans the cross axis.
    RectTransform& content = Container();
    if (direction == ScrollDirection::Vertical) {
        content.SetAnchorMin({0, 1});
        content.SetAnchorMax({1, 1});
        content.SetPivot({0, 1});
    } else {
        content.SetAnchorMin({0, 0});
        content.SetAnchorMax({0, 1});
        content.SetPivot({0, 0.5f});
    }
    Vector2 size = content.SizeDelta();
    // The anchors stretch across this axis, so a size delta of 0 makes the content exactly as wide
    // as its parent.
    size[1 - Axis()] = 0.0f;
    content.SetSizeDelta(size);
}

float RecyclingScroller::PaddingBefore() const
{
    return _direction == ScrollDirection::Vertical ? _padding.top : _padding.left;
}

float RecyclingScroller::PaddingAfter() const
{
    return _direction == ScrollDirection::Vertical ? _padding.bottom : _padding.right;
}

float RecyclingScroller::ScrollRectSize() const
{
    return _scrollRect->ViewRect().GetRect().Size()[Axis()];
}

float RecyclingScroller::ScrollSize() const
{
    // Content shorter than the viewport cannot scroll, so the range is 0 and not negative.
    return std::max(0.0f, Container().GetRect().Size()[Axis()] - ScrollRectSize());
}

float RecyclingScroller::ScrollPosition() const
{
    // Scrolling down moves the content up (y grows), while scrolling right moves it left (x
    // falls). The sign is turned here so that positions grow from 0 in both directions.
    const Vector2 position = Container().AnchoredPosition();
    return _direction == ScrollDirection::Vertical ? position.y : -position.x;
}

void RecyclingScroller::SetScrollPosition(float position)
{
    position = std::clamp(position, 0.0f, ScrollSize());
    RectTransform& content = Container();
    Vector2 anchored = content.AnchoredPosition();
    if (_direction == ScrollDirection::Vertical)
        anchored.y = position;
    else
        anchored.x = -position;
    content.SetAnchoredPosition(anchored);
    RefreshActive(false);
}

float RecyclingScroller::NormalizedScrollPosition() const
{
    const float size = ScrollSize();
    // Guards the division when everything fits in the viewport.
    return size > 0.0f ? ScrollPosition() / size : 0.0f;
}

Vector2 RecyclingScroller::Velocity() const
{
    return _scrollRect->Velocity();
}

void RecyclingScroller::SetVelocity(Vector2 velocity)
{
    _scrollRect->SetVelocity(velocity);
}

RecyclingScrollerCellView& RecyclingScroller::GetCellView(std::string_view templatePath)
{
    auto pool = _recycled.find(templatePath);
    if (pool != _recycled.end() && !pool->second.empty()) {
        // The cell recycled last is taken first, so within a refresh the ones still on screen are
        // used up before hidden ones.
        RecyclingScrollerCellView* cell = pool->second.back();
        pool->second.pop_back();
        // A cell recycled in this refresh is still shown; it only needs a new place.
        auto leaving = std::find(_leaving.begin(), _leaving.end(), cell);
        if (leaving != _leaving.end())
            _leaving.erase(leaving);
        return *cell;
    }
    Node& node = _instantiator ? _instantiator(templatePath, Container().GetNode())
                               : TemplateRegistry::Shared().Instantiate(templatePath, &Container().GetNode());
    auto* cell = node.GetComponent<RecyclingScrollerCellView>();
    if (cell == nullptr) {
        EngineLog::LogError("RecyclingScroller: the cell template has no cell view: " + std::string(templatePath));
        // Callers get a reference, so a template without a cell view still has to yield one.
        cell = &node.AddComponent<RecyclingScrollerCellView>();
    }
    // Recycle uses this as the key, so the cell returns to the pool of its own template.
    cell->_cellIdentifier = std::string(templatePath);
    if (!node.ActiveSelf())
        node.SetActive(true);
    // Raised only for newly made cells, not for those taken from a pool.
    cellViewInstantiated.Invoke(*this, *cell);
    return *cell;
}

// Puts the cell into its pool and onto _leaving but leaves the node shown; RefreshActive hides it
// at the end if nobody took it again. The caller has to remove it from _active.
void RecyclingScroller::Recycle(RecyclingScrollerCellView& cell)
{
    cell._active = false;
    cell._cellIndex = -1;
    cell._dataIndex = -1;
    auto pool = _recycled.find(cell._cellIdentifier);
    if (pool == _recycled.end())
        pool = _recycled.emplace(cell._cellIdentifier, std::vector<RecyclingScrollerCellView*>{}).first;
    pool->second.push_back(&cell);
    _leaving.push_back(&cell);
}

void RecyclingScroller::ClearAll()
{
    for (RecyclingScrollerCellView* cell : _active)
        cell->GetNode().Destroy();
    for (auto& [path, cells] : _recycled)
        for (RecyclingScrollerCellView* cell : cells)
            cell->GetNode().Destroy();
    // Cells in _leaving also sit in a pool and were destroyed with it, so that list is only
    // cleared.
    _active.clear();
    _recycled.clear();
    _leaving.clear();
    _activeStart = _activeEnd = -1;
}

void RecyclingScroller::Resize()
{
    // Without a delegate, or with a negative count, the list is empty.
    const int count = _delegate != nullptr ? std::max(0, _delegate->GetNumberOfCells(*this)) : 0;
    _cellSizes.resize(static_cast<std::size_t>(count));
    _cellOffsets.resize(static_cast<std::size_t>(count));
    // Offsets include the leading padding. With padding 10 on both ends, spacing 5 and sizes 20
    // and 30, the offsets are 10 and 35 and the content is 75 long; no gap follows the last cell.
    float offset = PaddingBefore();
    for (int i = 0; i < count; ++i) {
        // A negative size would make later offsets run backwards, and the binary search in
        // GetCellIndexAtPosition needs them in ascending order.
        const float size = std::max(0.0f, _delegate->GetCellViewSize(*this, i));
        _cellSizes[static_cast<std::size_t>(i)] = size;
        _cellOffsets[static_cast<std::size_t>(i)] = offset;
        offset += size + (i + 1 < count ? _spacing : 0.0f);
    }
    offset += PaddingAfter();
    RectTransform& content = Container();
    content.SetSizeWithCurrentAnchors(_direction == ScrollDirection::Vertical ? RectTransform::Axis::Vertical
                                                                              : RectTransform::Axis::Horizontal,
                                      offset);
    // The cross axis follows the viewport.
    Vector2 size = content.SizeDelta();
    size[1 - Axis()] = 0.0f;
    content.SetSizeDelta(size);
}

// Rebuilds the list at a position given as a fraction of the scroll range, 0 for the start and 1
// for the end. Every active cell goes back to its pool, so the delegate is asked again for each
// visible row.
void RecyclingScroller::ReloadData(float normalizedPosition)
{
    if (_scrollRect == nullptr) {
        _pendingReload = normalizedPosition;
        return;
    }
    // Makes RefreshActive return at once while the size tables and the position do not match yet,
    // in case resizing the content calls back into it.
    _reloading = true;
    const float before = ScrollPosition();
    for (RecyclingScrollerCellView* cell : _active)
        Recycle(*cell);
    _active.clear();
    _activeStart = _activeEnd = -1;
    Resize();
    // Computed in double so that reloading where the list stands keeps its exact offsets.
    const double target = static_cast<double>(normalizedPosition) * static_cast<double>(ScrollSize());
    float position = static_cast<float>(target);
    if (std::fabs(target - static_cast<double>(before)) < 1e-3)
        position = before;
    // Catches fractions outside 0..1.
    position = std::clamp(position, 0.0f, ScrollSize());
    RectTransform& content = Container();
    Vector2 anchored = content.AnchoredPosition();
    if (_direction == ScrollDirection::Vertical)
        anchored.y = position;
    else
        anchored.x = -position;
    content.SetAnchoredPosition(anchored);
    _reloading = false;
    // Forced because the range was reset to -1: an empty list also gives -1, and without force the
    // old cells would count as unchanged and stay visible.
    RefreshActive(true);
}

int RecyclingScroller::GetCellIndexAtPosition(float position) const
{
    if (_cellOffsets.empty())
        return -1;
    // Finds the last cell that starts at or before the position. With offsets 10 and 35, position
    // 34 gives 0, 35 gives 1 and anything further also gives 1, so a gap belongs to the cell
    // before it. A position in the leading padding gives 0.
    auto it = std::upper_bound(_cellOffsets.begin(), _cellOffsets.end(), position);
    if (it == _cellOffsets.begin())
        return 0;
    return static_cast<int>(it - _cellOffsets.begin()) - 1;
}

float RecyclingScroller::GetScrollPositionForDataIndex(int dataIndex) const
{
    if (dataIndex < 0 || dataIndex >= NumberOfCells())
        return 0.0f;
    // The cell's start with padding included, not limited to the reachable scroll range.
    return _cellOffsets[static_cast<std::size_t>(dataIndex)];
}

void RecyclingScroller::Place(RecyclingScrollerCellView& cell, int index) const
{
    RectTransform& rect = cell.Transform();
    const float offset = _cellOffsets[static_cast<std::size_t>(index)];
    const float size = _cellSizes[static_cast<std::size_t>(index)];
    if (_direction == ScrollDirection::Vertical) {
        rect.SetAnchorMin({0, 1});
        rect.SetAnchorMax({1, 1});
        rect.SetPivot({0, 1});
        // y runs downwards as negative values from the top edge: offset 35 and size 30 span -35 to
        // -65. The stretched anchors turn the side padding into the cell's margins.
        rect.SetOffsetMin({_padding.left, -offset - size});
        rect.SetOffsetMax({-_padding.right, -offset});
    } else {
        rect.SetAnchorMin({0, 0});
        rect.SetAnchorMax({0, 1});
        rect.SetPivot({0, 1});
        rect.SetOffsetMin({offset, _padding.bottom});
        rect.SetOffsetMax({offset + size, -_padding.top});
    }
}

void RecyclingScroller::RefreshActive(bool force)
{
    if (_scrollRect == nullptr || _reloading || _delegate == nullptr)
        return;
    const int count = NumberOfCells();
    int start = -1;
    int end = -1;
    if (count > 0) {
        // The range is widened at both ends so that cells are ready before they scroll into view.
        const float from = ScrollPosition() - _lookAheadBefore;
        const float to = ScrollPosition() + ScrollRectSize() + _lookAheadAfter;
        start = std::max(0, GetCellIndexAtPosition(from));
        end = GetCellIndexAtPosition(to);
        // A cell that merely touches the far edge is not shown.
        if (end > start && _cellOffsets[static_cast<std::size_t>(end)] >= to)
            --end;
    }
    // Small scroll steps usually keep the same range, and then no cell is touched.
    if (!force && start == _activeStart && end == _activeEnd)
        return;

    // Cells leaving the range go to their pools first so that entering rows reuse them
    // without hiding and showing nodes.
    _incoming.clear();
    // Cells inside the new range are kept in their order, which the walk below depends on. With an
    // empty range every cell is recycled.
    for (RecyclingScrollerCellView* cell : _active) {
        if (cell->_dataIndex >= start && cell->_dataIndex <= end && start >= 0)
            _incoming.push_back(cell);
        else
            Recycle(*cell);
    }
    _active.swap(_incoming);
    _incoming.clear();
    if (start >= 0) {
        // Walks the new range beside the kept cells, both ascending. Going from 3..6 to 5..8 keeps
        // 5 and 6 and asks the delegate for 7 and 8.
        std::size_t kept = 0;
        for (int index = start; index <= end; ++index) {
            if (kept < _active.size() && _active[kept]->_dataIndex == index) {
                ++kept;
                continue;
            }
            RecyclingScrollerCellView& cell = _delegate->GetCellView(*this, index, index);
            // The indices are set after the delegate returns, so while it fills a reused cell
            // these still read -1.
            cell._cellIndex = index;
            cell._dataIndex = index;
            cell._active = true;
            Place(cell, index);
            _incoming.push_back(&cell);
        }
        if (!_incoming.empty()) {
            _active.insert(_active.end(), _incoming.begin(), _incoming.end());
            // Scrolling back adds cells that belong before the kept ones. The order must be
            // restored, or the next walk would miss kept cells and request them twice.
            std::sort(_active.begin(), _active.end(),
                      [](const RecyclingScrollerCellView* a, const RecyclingScrollerCellView* b) {
                          return a->_dataIndex < b->_dataIndex;
                      });
        }
        _incoming.clear();
    }
    // What is still listed here was not reused in this refresh. Hiding waits until now so that
    // reused nodes are not switched off and on again.
    for (RecyclingScrollerCellView* cell : _leaving)
        if (cell->GetNode().ActiveSelf())
            cell->GetNode().SetActive(false);
    // Cells from an earlier refresh come out of the pool hidden; they are shown only after they
    // have been placed.
    for (RecyclingScrollerCellView* cell : _active)
        if (!cell->GetNode().ActiveSelf())
            cell->GetNode().SetActive(true);
    _leaving.clear();
    _activeStart = start;
    _activeEnd = end;
}

void RecyclingScroller::RefreshActiveCellViews()
{
    for (RecyclingScrollerCellView* cell : _active)
        cell->RefreshCellView();
}

// Searches only the active cells, so an index outside the shown range gives null.
RecyclingScrollerCellView* RecyclingScroller::GetCellViewAtDataIndex(int dataIndex) const
{
    for (RecyclingScrollerCellView* cell : _active)
        if (cell->_dataIndex == dataIndex)
            return cell;
    return nullptr;
}

void RecyclingScroller::OnScrolled(Vector2 value)
{
    // Refreshed first, so listeners find the cells that belong to the new position.
    RefreshActive(false);
    scrollerScrolled.Invoke(*this, value, ScrollPosition());
}

void RecyclingScroller::OnRectTransformDimensionsChange()
{
    // A resized viewport may fit more or fewer cells. The event can arrive before Awake, when
    // there is nothing to refresh.
    if (_scrollRect != nullptr)
        RefreshActive(false);
}

void RecyclingScroller::JumpToDataIndex(int dataIndex, float scrollerOffset, float cellOffset, bool useSpacing,
                                        TweenType tweenType, float tweenTime, std::function<void()> jumpComplete)
{
    // With nothing to jump to, the callback still runs so that a waiting caller can go on.
    if (_scrollRect == nullptr || NumberOfCells() == 0) {
        if (jumpComplete)
            jumpComplete();
        return;
    }
    dataIndex = std::clamp(dataIndex, 0, NumberOfCells() - 1);
    float cellSize = _cellSizes[static_cast<std::size_t>(dataIndex)];
    float cellStart = _cellOffsets[static_cast<std::size_t>(dataIndex)];
    if (useSpacing) {
        // The cell's share of the gaps on both sides counts as part of it.
        cellStart -= _spacing * 0.5f;
        cellSize += _spacing;
    }
    // Lines up a point of the cell with a point of the viewport, both as fractions. A cell at
    // 1000, 100 long, in a viewport of 400 with both offsets 0.5 gives 1000 + 50 - 200 = 850,
    // which centres it. Near the ends the clamp wins over the alignment.
    const float target =
        std::clamp(cellStart + cellSize * cellOffset - ScrollRectSize() * scrollerOffset, 0.0f, ScrollSize());
    // Movement left over from a drag would carry the content away from the target.
    _scrollRect->StopMovement();
    if (tweenType == TweenType::Immediate || tweenTime <= 0.0f) {
        _tweening = false;
        SetScrollPosition(target);
        if (jumpComplete)
            jumpComplete();
        return;
    }
    // From here Update moves the content, and jumpComplete waits until the tween reaches its end.
    _tweening = true;
    _tweenFrom = ScrollPosition();
    _tweenTo = target;
    _tweenTime = tweenTime;
    _tweenElapsed = 0.0f;
    _tweenType = tweenType;
    _tweenComplete = std::move(jumpComplete);
    _snapInertia = _scrollRect->Inertia();
    _scrollRect->SetInertia(false);
}

// Maps elapsed time 0..1 to progress 0..1. The in-out curves switch formula at 0.5, where both
// halves give 0.5, so there is no jump. Immediate is at its end from the start.
float RecyclingScroller::Ease(TweenType type, float t)
{
    switch (type) {
    case TweenType::Immediate:
        return 1.0f;
    case TweenType::Linear:
        return t;
    case TweenType::EaseInQuad:
        return t * t;
    case TweenType::EaseOutQuad:
        return t * (2.0f - t);
    case TweenType::EaseInOutQuad:
        return t < 0.5f ? 2.0f * t * t : -1.0f + (4.0f - 2.0f * t) * t;
    case TweenType::EaseInCubic:
        return t * t * t;
    case TweenType::EaseOutCubic: {
        const float u = t - 1.0f;
        return u * u * u + 1.0f;
    }
    case TweenType::EaseInOutCubic:
        return t < 0.5f ? 4.0f * t * t * t : (t - 1.0f) * (2.0f * t - 2.0f) * (2.0f * t - 2.0f) + 1.0f;
    }
    return t;
}

void RecyclingScroller::Update()
{
    if (!_tweening)
        return;
    _tweenElapsed += static_cast<float>(Loop::Current()->UnscaledDeltaTime());
    // Capping at 1 makes the last step land on _tweenTo even after a long frame. The divisor is
    // above 0 because JumpToDataIndex handles other durations without a tween.
    const float t = std::min(1.0f, _tweenElapsed / _tweenTime);
    SetScrollPosition(_tweenFrom + (_tweenTo - _tweenFrom) * Ease(_tweenType, t));
    if (t < 1.0f)
        return;
    _tweening = false;
    _scrollRect->SetInertia(_snapInertia);
    _scrollRect->StopMovement();
    // Taken out before the call, so a callback that starts another jump can store its own without
    // having it erased here.
    auto complete = std::move(_tweenComplete);
    _tweenComplete = nullptr;
    if (complete)
        complete();
}

void RecyclingScroller::LateUpdate()
{
    if (!_snap.enabled || _tweening || _scrollRect == nullptr || _scrollRect->IsDraggingContent())
        return;
    const float speed = std::fabs(Velocity()[Axis()]);
    // Snapping starts once the list has slowed down but is still moving; a list at rest is left
    // where it is.
    if (speed > 0.0f && speed < _snap.velocityThreshold)
        StartSnap();
}

void RecyclingScroller::StartSnap()
{
    // The watch point chooses the cell to snap to: 0 is the start of the viewport, 0.5 its middle
    // and 1 its end.
    const float watch = ScrollPosition() + ScrollRectSize() * std::clamp(_snap.watchOffset, 0.0f, 1.0f);
    const int index = GetCellIndexAtPosition(watch);
    if (index < 0)
        return;
    // The view is looked up when the jump ends, since the cell may have been recycled meanwhile;
    // it is null if that index is not active then.
    JumpToDataIndex(index, _snap.jumpToOffset, _snap.cellCenterOffset, _snap.useCellSpacing, _snap.tweenType,
                    _snap.tweenTime,
                    [this, index] { scrollerSnapped.Invoke(*this, index, index, GetCellViewAtDataIndex(index)); });
}

} // namespace Platform
