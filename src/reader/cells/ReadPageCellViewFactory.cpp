/*
 * Supplies the reader's list with row heights and bound cells. Awake builds the template table and
 * subscribes to new cells, so Setup must come first; Inject provides the source of sizes,
 * addresses and texts. When a slice of unknown size finishes loading, OnSliceLoaded records its
 * picture's size, LateUpdate announces the change, and SliceSize uses the record at the next
 * measuring. The two auto-unlock methods bracket a list reload: the first takes pictures out of
 * active slice cells, the second gives them to the cells that show the same rows afterwards.
 */
#include "src/reader/cells/ReadPageCellViewFactory.h"

#include <cmath>
#include <utility>

#include "platform/di/Container.h"
#include "platform/scene/Node.h"
#include "platform/scene/RectTransform.h"
#include "platform/scene/TemplateRegistry.h"
#include "platform/ui/RecyclingScroller.h"
#include "src/core/logging/Vessik.h"
#include "platform/render/Sprite.h"
#include "src/reader/GetStripWithSlicesRequestController.h"
#include "src/reader/IReadPageRequestController.h"
#include "src/reader/ReadPageThemeApplier.h"
#include "src/reader/cells/ReadPageCellTemplates.h"
#include "src/reader/cells/ReadPageEpisodeTitleView.h"
#include "src/reader/cells/ReadPageParagraphView.h"
#include "src/reader/cells/ReadPageSafeAreaIndentView.h"
#include "src/reader/cells/ReadPageSlice.h"
#include "src/ui/LoadableImage.h"

namespace Orvane::Reader {

using Logging::Vessik;

namespace {

// A cached height below this counts as not measured yet, because Awake fills the cache with zeros.
constexpr float HeightTolerance = 1e-5f;

std::size_t SlotOf(ReadPageViewModelType type)
{
    return static_cast<std::size_t>(type);
}

bool IsKnownType(ReadPageViewModelType type)
{
    // Valid slots are 0 to 13, as TypesCount is 14. Every index into the per-type arrays depends
    // on this check.
    return static_cast<std::int32_t>(type) >= 0 && SlotOf(type) < ReadPageCellViewFactory::TypesCount;
}

bool IsKnownSize(Platform::Vector2 size)
{
    // A zero, negative or infinite side makes the size unknown, and so does NaN, because any
    // ordered comparison with it is false.
    return size.x > 0 && size.y > 0 && std::isfinite(size.x) && std::isfinite(size.y);
}

} // namespace

void ReadPageCellViewFactory::Inject(Platform::Container& container)
{
    // Without a content source, slice and paragraph rows measure 0 high and their cells are bound
    // to empty strings.
    if (auto* requestController = container.TryResolve<IReadPageRequestController>())
        Construct(*requestController);
    else
        Vessik::LogError("Unable to find the content source; rows have no content", LogChannel);
}

void ReadPageCellViewFactory::Setup(Platform::RecyclingScroller& scroller, Platform::RectTransform& screenRect,
                                    std::vector<Item> items)
{
    _scroller = &scroller;
    _screenRect = &screenRect;
    _items = std::move(items);
}

void ReadPageCellViewFactory::Awake()
{
    // An empty path marks a type without a template, which TemplateOf replaces with the empty row.
    _cachedTemplates.fill({});
    _cachedHeights.fill(0.0f);
    for (const Item& item : _items) {
        if (IsKnownType(item.Type))
            _cachedTemplates[SlotOf(item.Type)] = item.ViewTemplate;
    }
    if (_scroller) {
        _cellCreated = _scroller->cellViewInstantiated.Subscribe(
            [this](Platform::RecyclingScroller&, Platform::RecyclingScrollerCellView& cell) {
                OnCellViewInstantiated(cell);
            });
    }
    // Rows may be measured before the first frame.
    CacheRectTransformWidth();
}

void ReadPageCellViewFactory::Start()
{
    CacheRectTransformWidth();
}

void ReadPageCellViewFactory::PrepareForReload()
{
    CacheRectTransformWidth();
}

void ReadPageCellViewFactory::CacheRectTransformWidth()
{
    // Without a screen rectangle the width keeps its last value, which is 0 at first.
    if (_screenRect)
        _screenWidth = _screenRect->GetRect().width;
}

// The flag is cleared before the event is raised, so a size learned while listeners lay out the
// list sets it again and is announced in the next frame.
void ReadPageCellViewFactory::LateUpdate()
{
    // Once a frame, after the pictures of this frame came in: every relayout rebinds the cells.
    if (std::exchange(_rowHeightsChanged, false))
        _onRowHeightsChanged.Invoke();
}

void ReadPageCellViewFactory::OnCellViewInstantiated(Platform::RecyclingScrollerCellView& cell)
{
    auto* slice = dynamic_cast<ReadPageSlice*>(&cell);
    if (slice == nullptr)
        return;
    // Held weakly because the cell may be destroyed while the factory lives; the reload methods
    // skip references that have expired.
    _cachedSliceViews.push_back(slice->WeakAs<ReadPageSlice>());
    _sliceLoads.push_back(
        slice->OnLoadingStateChanged().Subscribe([this](ReadPageSlice& loaded, ReadPageSlice::State state) {
            // A slice also reports Success when it takes over a handed-over picture, so the same
            // row can arrive here more than once.
            if (state == ReadPageSlice::State::Success)
                OnSliceLoaded(loaded);
        }));
}

void ReadPageCellViewFactory::OnSliceLoaded(const ReadPageSlice& slice)
{
    if (!_requestController || slice.ViewModelType() != ReadPageViewModelType::PageSlice)
        return;
    const ReadPageViewModelId id = slice.ViewModelId();
    // A usable size from the content source takes precedence, so only rows the source cannot size
    // get an entry in _pictureSizes.
    if (IsKnownSize(_requestController->GetItemSize(id.episodeId, id.contentIndex)))
        return;
    const std::shared_ptr<Platform::Sprite> sprite = slice.Image() ? slice.Image()->Sprite() : nullptr;
    if (!sprite)
        return;
    // Only the proportions count: the picture may have been decoded at another width.
    const Platform::Vector2 size = sprite->GetRect().Size();
    if (!IsKnownSize(size))
        return;
    // An existing entry is left untouched here, so when added is false, known->second still holds
    // the earlier size for the comparison below.
    auto [known, added] = _pictureSizes.try_emplace(id, size);
    // Once sized, the row asks for the picture at its own width: the same proportions again.
    const auto sameShape = [](Platform::Vector2 a, Platform::Vector2 b) {
        // Cross-multiplying compares the height-to-width ratios without dividing, with a tolerance
        // of one percent. For 800x1200 and then 400x601 the difference is 800 against an allowed
        // 4808, so the shape is the same; 400x700 gives 80000 against 5600 and counts as changed.
        return std::fabs(a.y * b.x - b.y * a.x) <= 0.01f * a.x * b.y;
    };
    // A first size always asks for a new layout, but a repeat of the same shape does not.
    // Otherwise each relayout would rebind the cell, load the picture and ask for yet another
    // relayout.
    if (!added && sameShape(known->second, size))
        return;
    known->second = size;
    _rowHeightsChanged = true;
}

// Needs _requestController to be set; GetHeight tests it before calling.
Platform::Vector2 ReadPageCellViewFactory::SliceSize(const ReadPageViewModel& viewModel)
{
    const Platform::Vector2 size = _requestController->GetItemSize(viewModel.EpisodeId(), viewModel.ContentIndex());
    if (IsKnownSize(size))
        return size;
    if (const auto loaded = _pictureSizes.find(viewModel.Id()); loaded != _pictureSizes.end())
        return loaded->second;
    // The insert succeeds only for the first such slice of an episode, which limits the log to one
    // entry per episode.
    if (_unknownSizeEpisodesLogged.insert(viewModel.EpisodeId()).second) {
        const std::string* url = _requestController->GetItemContent(viewModel.EpisodeId(), viewModel.ContentIndex());
        // The back end names slices with their size; a name without one is its fault, seen once.
        Vessik::LogError("Slice size is unknown, the row is square until its picture loads, episodeId = " +
                             std::to_string(viewModel.EpisodeId()) + ", url = " + (url ? *url : std::string()),
                         LogChannel);
    }
    return size;
}

float ReadPageCellViewFactory::GetHeight(const ReadPageViewModel& viewModel)
{
    switch (viewModel.Type()) {
    case ReadPageViewModelType::Paragraph:
        // Paragraph heights come from the content source as they are and are not scaled to the
        // screen width.
        return _requestController ? _requestController->GetItemSize(viewModel.EpisodeId(), viewModel.ContentIndex()).y
                                  : 0.0f;
    case ReadPageViewModelType::PageSlice:
        // The height depends on the cached width, so PrepareForReload has to run before the list
        // measures its rows again.
        return _requestController ? GetStripWithSlicesRequestController::RowHeight(SliceSize(viewModel), _screenWidth)
                                  : 0.0f;
    case ReadPageViewModelType::SafeAreaIndent:
        // The cell sizes its own rectangle with the same function, so row and cell follow one
        // formula.
        return ReadPageSafeAreaIndentView::GetSafeAreaIndent();
    default:
        break;
    }
    if (!IsKnownType(viewModel.Type()))
        return 0.0f;
    // Held by reference, so the measured value lands in the cache and the template is built once
    // per type. A template that really is 0 high never passes the tolerance and is measured on
    // each call.
    float& cached = _cachedHeights[SlotOf(viewModel.Type())];
    if (std::fabs(cached) < HeightTolerance)
        cached = MeasureTemplateHeight(_cachedTemplates[SlotOf(viewModel.Type())]);
    return cached;
}

float ReadPageCellViewFactory::MeasureTemplateHeight(const std::string& templatePath) const
{
    Platform::TemplateRegistry& templates = Platform::TemplateRegistry::Shared();
    // A type without a template measures 0, so the empty row standing in for it takes no space.
    if (templatePath.empty() || !templates.Contains(templatePath))
        return 0.0f;
    // Built inactive and outside the list, so nothing of it wakes; only its rectangle is read.
    Platform::Node& measured = templates.Instantiate(templatePath, &GetNode(), false);
    const float height = measured.Transform().SizeDelta().y;
    measured.Destroy();
    return height;
}

const std::string& ReadPageCellViewFactory::TemplateOf(ReadPageViewModelType type) const
{
    // Static, so the returned reference outlives the call.
    static const std::string empty(ReadPageCellTemplates::Empty);
    if (!IsKnownType(type) || _cachedTemplates[SlotOf(type)].empty())
        return empty;
    return _cachedTemplates[SlotOf(type)];
}

Platform::RecyclingScrollerCellView& ReadPageCellViewFactory::GetCellView(Platform::RecyclingScroller& scroller,
                                                                          const ReadPageViewModel& viewModel,
                                                                          bool isThemeApplicable)
{
    const std::string& templatePath = TemplateOf(viewModel.Type());
    // The range check must precede SlotOf's use as an index. The exchange returns the old flag and
    // sets it, so each known type is reported once, while an out-of-range type gets the empty row
    // without a log entry.
    if (templatePath == ReadPageCellTemplates::Empty && IsKnownType(viewModel.Type()) &&
        !std::exchange(_missingTemplateLogged[SlotOf(viewModel.Type())], true))
        Vessik::LogError("Unable to find a cell template, type = " +
                             std::to_string(static_cast<std::int32_t>(viewModel.Type())),
                         LogChannel);
    Platform::RecyclingScrollerCellView& cell = scroller.GetCellView(templatePath);
    // The row id is set before the content, because SetData can raise Success within the call and
    // OnSliceLoaded reads the row from the cell.
    if (auto* readPageCell = dynamic_cast<ReadPageCellView*>(&cell))
        readPageCell->SetViewModelId(viewModel.Id());

    if (auto* slice = dynamic_cast<ReadPageSlice*>(&cell)) {
        const std::string* url =
            _requestController ? _requestController->GetItemContent(viewModel.EpisodeId(), viewModel.ContentIndex())
                               : nullptr;
        // A picture of unknown size comes at its own size: its row is a square guess until then,
        // and scaling it to that guess would lose the proportions the row is waiting for.
        if (UI::LoadableImage* image = slice->Image()) {
            const bool sized =
                _requestController &&
                (IsKnownSize(_requestController->GetItemSize(viewModel.EpisodeId(), viewModel.ContentIndex())) ||
                 _pictureSizes.contains(viewModel.Id()));
            // Set before SetData, which may start the load that this setting affects.
            image->SetScaleToDisplaySize(sized);
        }
        // Missing content is passed as an empty address, which replaces the previous row's; when
        // loaded, it uses up the slice's tries and ends in Error.
        slice->SetData(url ? *url : std::string());
    } else if (auto* paragraph = dynamic_cast<ReadPageParagraphView*>(&cell)) {
        const std::string* text =
            _requestController ? _requestController->GetItemContent(viewModel.EpisodeId(), viewModel.ContentIndex())
                               : nullptr;
        paragraph->SetContent(text ? *text : std::string());
    } else if (auto* title = dynamic_cast<ReadPageEpisodeTitleView*>(&cell)) {
        title->Refresh(viewModel.EpisodeId());
    }

    // Applied on every binding, since a recycled cell still carries the setting of its previous
    // row.
    if (ReadPageThemeApplier* applier = ThemeApplierOf(cell))
        applier->SetEnabled(isThemeApplicable);
    return cell;
}

ReadPageThemeApplier* ReadPageCellViewFactory::ThemeApplierOf(Platform::RecyclingScrollerCellView& cell)
{
    auto found = _cachedThemeAppliers.find(&cell);
    // A null result is stored too, so a cell without an applier is searched only once.
    if (found == _cachedThemeAppliers.end())
        found = _cachedThemeAppliers.emplace(&cell, cell.GetNode().GetComponent<ReadPageThemeApplier>()).first;
    return found->second;
}

void ReadPageCellViewFactory::OnBeforeScrollerReloadForAutoUnlock()
{
    for (const Platform::WeakRef<ReadPageSlice>& weak : _cachedSliceViews) {
        ReadPageSlice* slice = weak.Get();
        if (slice == nullptr)
            continue;
        // Idle cells are stopped as well, since the reload may bind any of them; until resumed,
        // SetData only stores the address.
        slice->StopHandlingNewUrls();
        // Idle cells keep their pictures: nothing would give them back before they are shown.
        if (!slice->GetNode().ActiveSelf() || slice->LoadingState() != ReadPageSlice::State::Success ||
            _cachedSliceTextures.count(slice->ViewModelId()) != 0)
            continue;
        // Only the first cell found for a row gives up its picture. A second one keeps its own,
        // because emplace would not store another picture under the same id.
        Picture picture = slice->WithdrawTextures();
        if (picture.first || picture.second)
            _cachedSliceTextures.emplace(slice->ViewModelId(), std::move(picture));
    }
}

// Must run after the list has rebound its cells, because pictures are matched by the row each cell
// shows now. If cell A gave up a row's picture and cell B shows that row after the reload, B
// receives it and A loads its own new row.
void ReadPageCellViewFactory::OnAfterScrollerReloadForAutoUnlock()
{
    for (const Platform::WeakRef<ReadPageSlice>& weak : _cachedSliceViews) {
        ReadPageSlice* slice = weak.Get();
        if (slice == nullptr)
            continue;
        auto parked = slice->GetNode().ActiveSelf() ? _cachedSliceTextures.find(slice->ViewModelId())
                                                    : _cachedSliceTextures.end();
        if (parked != _cachedSliceTextures.end()) {
            // Has to come before ResumeHandlingUrls, which then finds the hand-over and reports
            // Success instead of loading the address again.
            slice->SetTextures(std::move(parked->second.first), std::move(parked->second.second));
            // Erased so that the cleanup below does not destroy a picture that is now on screen.
            _cachedSliceTextures.erase(parked);
        }
        slice->ResumeHandlingUrls();
    }
    // Pictures of rows no cell shows now would otherwise never be freed.
    for (auto& [id, picture] : _cachedSliceTextures) {
        if (picture.second)
            picture.second->Destroy();
        if (picture.first)
            picture.first->Destroy();
    }
    // An entry left behind would keep that row's picture from being withdrawn at the next reload.
    _cachedSliceTextures.clear();
}

} // namespace Orvane::Reader
