/*
 * Answers a recycling scroller's questions about a list: how many cells there are, how large each
 * is and which view shows it. Positions map to start cells, then the section the derived class
 * reports through Middle, then end cells, and the count, size and view calls share that mapping,
 * so they agree as long as Middle does not change between them. After a change the scroller has to
 * be reloaded. Data rows are sized from the settings and the scroller's measured extent, while the
 * extra cells are sized by measuring their templates.
 */
#include "src/ui/ScrollerControllerBase.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/scene/RectTransform.h"
#include "platform/scene/TemplateRegistry.h"
#include "src/core/logging/Vessik.h"
#include "src/ui/UIUtils.h"

namespace Orvane::UI {

using Platform::RecyclingScroller;

ScrollerControllerBase::ScrollerControllerBase(std::string_view logChannel, ScrollerControllerSettings settings,
                                               Platform::Container* diContainer, RecyclingScroller& scroller)
    : _logChannel(logChannel), _settings(std::move(settings)), _diContainer(diContainer),
      _scroller(scroller.WeakAs<RecyclingScroller>())
{
    // The derived part is not built yet, so cells can be asked for only after construction: that
    // needs the pure virtual Middle.
    scroller.SetDelegate(this);
}

ScrollerControllerBase::~ScrollerControllerBase()
{
    // The weak reference covers a scroller destroyed first. The delegate is cleared only while it
    // is still this controller, so that a newer one on the same scroller stays attached.
    if (RecyclingScroller* scroller = _scroller.Get(); scroller != nullptr && scroller->Delegate() == this)
        scroller->SetDelegate(nullptr);
    if (Platform::Node* prototypes = _prototypes.Get())
        prototypes->Destroy();
}

void ScrollerControllerBase::ReloadData()
{
    if (RecyclingScroller* scroller = _scroller.Get())
        scroller->ReloadData(0.0f);
}

void ScrollerControllerBase::ReloadDataAndKeepPosition()
{
    if (RecyclingScroller* scroller = _scroller.Get())
        scroller->ReloadData(scroller->NormalizedScrollPosition());
}

int ScrollerControllerBase::GetDataViewsCountInContainer() const
{
    const RecyclingScroller* scroller = _scroller.Get();
    // Without an awake scroller there is no extent to measure. One card per row keeps the result
    // usable as a divisor in RowsFor.
    if (scroller == nullptr || !scroller->IsAwake())
        return 1;
    const bool vertical = scroller->Direction() == RecyclingScroller::ScrollDirection::Vertical;
    const Platform::Rect content = scroller->Container().GetRect();
    // The extent across the scroll direction: the width for a vertical list.
    const float e = vertical ? content.width : content.height;
    const float pScroll = vertical ? scroller->Padding().Horizontal() : scroller->Padding().Vertical();
    const float pRow = vertical ? _settings.containerPadding.Horizontal() : _settings.containerPadding.Vertical();
    const float b = vertical ? _settings.baseSize.x : _settings.baseSize.y;
    const float s = _settings.spacing;
    // Since n cards need only n - 1 gaps, one spacing is added to the free space before dividing.
    // With 1080 wide, 64 of row padding, cards of 320 and a spacing of 16, this is floor(1032 /
    // 336) = 3.
    const float n = std::floor((e - pScroll - pRow + s) / (b + s));
    // A zero card size plus spacing divides to infinity or NaN, and a view narrower than one card
    // gives less than 1. Both end as one card per row.
    if (!std::isfinite(n) || n < 1.0f)
        return 1;
    return static_cast<int>(n);
}

int ScrollerControllerBase::RowsFor(int count) const
{
    const int n = GetDataViewsCountInContainer();
    // Rounds up so that a partly filled last row counts: 5 cards at 2 per row give 3 rows, and 0
    // cards give none.
    return (count + n - 1) / n;
}

int ScrollerControllerBase::GetDataContainersCount() const
{
    const auto [type, count] = Middle();
    return type == ScrollerControllerCellType::DataContainerCell ? count : 0;
}

float ScrollerControllerBase::GetDataViewsContainerSizePixels() const
{
    const RecyclingScroller* scroller = _scroller.Get();
    const bool vertical = scroller == nullptr || scroller->Direction() == RecyclingScroller::ScrollDirection::Vertical;
    const float a = vertical ? _settings.baseSize.y : _settings.baseSize.x;
    const float pMain = vertical ? _settings.containerPadding.Vertical() : _settings.containerPadding.Horizontal();
    // The size along the scroll direction when nothing is scaled: a base height of 450 with 20 of
    // padding gives 470. It is also the fallback where a ratio would divide by zero.
    const auto fixed = [&] { return a + pMain; };
    if (_settings.sizeMode == SizeMode::Fixed)
        return fixed();
    const int n = GetDataViewsCountInContainer();
    float e = 0.0f;
    float pScroll = 0.0f;
    if (scroller != nullptr && scroller->IsAwake()) {
        const Platform::Rect content = scroller->Container().GetRect();
        e = vertical ? content.width : content.height;
        pScroll = vertical ? scroller->Padding().Horizontal() : scroller->Padding().Vertical();
    }
    const float pRow = vertical ? _settings.containerPadding.Horizontal() : _settings.containerPadding.Vertical();
    const float b = vertical ? _settings.baseSize.x : _settings.baseSize.y;
    // The size across that each card really gets once the row is shared out: (1080 - 64 - 2 * 16)
    // / 3 = 328, a little more than the base 320.
    const float c = (e - pScroll - pRow - _settings.spacing * static_cast<float>(n - 1)) / static_cast<float>(n);
    switch (_settings.sizeMode) {
    case SizeMode::PreserveAspectRatio:
        // Scales the whole card: 328 * 450 / 320 + 20 = 481.25.
        return b != 0.0f ? c * a / b + pMain : fixed();
    case SizeMode::PartiallyPreserveAspectRatio: {
        const float areaCross =
            vertical ? _settings.aspectRatioPreservationArea.x : _settings.aspectRatioPreservationArea.y;
        const float areaMain =
            vertical ? _settings.aspectRatioPreservationArea.y : _settings.aspectRatioPreservationArea.x;
        if (areaCross == 0.0f)
            return fixed();
        // Only the preserved area scales and the rest of the card keeps its base size. With an
        // area of 200 x 300 in a 320 x 450 card, 120 across and 150 along stay fixed, giving 150 +
        // (328 - 120) / 200 * 300 + 20 = 482.
        return (a - areaMain) + (c - (b - areaCross)) / areaCross * areaMain + pMain;
    }
    case SizeMode::Fixed:
        break;
    default:
        Logging::Vessik::LogError("Unknown size mode: " + std::to_string(static_cast<int>(_settings.sizeMode)),
                                  _logChannel);
        break;
    }
    return fixed();
}

// With one start cell and two rows, position 0 is start cell 0, positions 1 and 2 are rows 0 and
// 1, and position 3 is end cell 0. The position must be below GetNumberOfCells, because the end
// index is not checked against its templates.
std::pair<ScrollerControllerCellType, int> ScrollerControllerBase::GetCellType(int position) const
{
    const int h = static_cast<int>(_settings.cellViewTemplatesStart.size());
    if (position < h)
        return {ScrollerControllerCellType::StartCell, position};
    const int q = position - h;
    const auto [type, count] = Middle();
    if (q < count)
        return {type, q};
    return {ScrollerControllerCellType::EndCell, q - count};
}

int ScrollerControllerBase::GetNumberOfCells(RecyclingScroller&)
{
    return static_cast<int>(_settings.cellViewTemplatesStart.size()) + Middle().second +
           static_cast<int>(_settings.cellViewTemplatesEnd.size());
}

float ScrollerControllerBase::GetCellViewSize(RecyclingScroller&, int dataIndex)
{
    const auto [type, index] = GetCellType(dataIndex);
    switch (type) {
    case ScrollerControllerCellType::DataContainerCell:
        return GetDataViewsContainerSizePixels();
    case ScrollerControllerCellType::StartCell:
        return TemplateSize(_settings.cellViewTemplatesStart[static_cast<std::size_t>(index)]);
    case ScrollerControllerCellType::LoadedDataHasZeroElementsCell:
        return TemplateSize(_settings.cellViewTemplatesLoadedDataHasZeroElements[static_cast<std::size_t>(index)]);
    case ScrollerControllerCellType::NoDataToLoadCell:
        return TemplateSize(_settings.cellViewTemplatesNoDataToLoad[static_cast<std::size_t>(index)]);
    case ScrollerControllerCellType::EndCell:
        return TemplateSize(_settings.cellViewTemplatesEnd[static_cast<std::size_t>(index)]);
    }
    return 0.0f;
}

// Measures a template once per path and keeps the result for the controller's life, so a template
// changed later keeps its old size. The 0 returned without a scroller is not stored.
float ScrollerControllerBase::TemplateSize(const std::string& path)
{
    if (auto known = _templateSizes.find(path); known != _templateSizes.end())
        return known->second;
    RecyclingScroller* scroller = _scroller.Get();
    if (scroller == nullptr)
        return 0.0f;
    Platform::Node* prototypes = _prototypes.Get();
    if (prototypes == nullptr) {
        prototypes = &scroller->GetNode().CreateChild("TemplatePrototypes");
        prototypes->SetActive(false);
        prototypes->SetHidden(true);
        _prototypes = prototypes->Weak();
    }
    // Built inactive and never laid out: its layout elements give the size.
    Platform::Node& copy = Platform::TemplateRegistry::Shared().Instantiate(path, prototypes, false);
    const bool vertical = scroller->Direction() == RecyclingScroller::ScrollDirection::Vertical;
    const Platform::RectTransform* rect = &copy.Transform();
    // The larger of the two, so a minimum above the preferred size is not cut.
    const float size =
        vertical ? std::max(UIUtils::GetMinHeightOfTemplate(rect), UIUtils::GetPreferredHeightOfTemplate(rect))
                 : std::max(UIUtils::GetMinWidthOfTemplate(rect), UIUtils::GetPreferredWidthOfTemplate(rect));
    _templateSizes.emplace(path, size);
    return size;
}

void ScrollerControllerBase::InjectOnce(Platform::RecyclingScrollerCellView& cell)
{
    // The insert stands last so that a cell is marked only when it is about to be injected.
    // Recycled cells return as the same object, which the set recognises by address.
    if (!InjectsCells() || _diContainer == nullptr || !_injectedCellViews.insert(&cell).second)
        return;
    Platform::InjectSubtree(cell.GetNode(), *_diContainer);
}

Platform::RecyclingScrollerCellView& ScrollerControllerBase::GetCellView(RecyclingScroller& scroller, int dataIndex,
                                                                         int)
{
    const auto [type, index] = GetCellType(dataIndex);
    const std::vector<std::string>* templates = nullptr;
    switch (type) {
    case ScrollerControllerCellType::DataContainerCell: {
        auto& cell = scroller.GetCellView(_settings.containerTemplate);
        InjectOnce(cell);
        auto* row = dynamic_cast<ScrollerDataViewsContainer*>(&cell);
        if (row == nullptr) {
            Logging::Vessik::LogError("The row template has no ScrollerDataViewsContainer", _logChannel);
            // The scroller needs a cell in any case, so the row is returned without cards.
            return cell;
        }
        // A recycled row may carry the setup of an earlier layout, so it is set up again on each
        // request, before it is filled.
        row->Init(&scroller, _settings.spacing, _settings.containerPadding, GetDataViewsCountInContainer());
        FillRow(*row, index);
        return cell;
    }
    case ScrollerControllerCellType::StartCell:
        templates = &_settings.cellViewTemplatesStart;
        break;
    case ScrollerControllerCellType::LoadedDataHasZeroElementsCell:
        templates = &_settings.cellViewTemplatesLoadedDataHasZeroElements;
        break;
    case ScrollerControllerCellType::NoDataToLoadCell:
        templates = &_settings.cellViewTemplatesNoDataToLoad;
        break;
    case ScrollerControllerCellType::EndCell:
        templates = &_settings.cellViewTemplatesEnd;
        break;
    }
    auto& cell = scroller.GetCellView((*templates)[static_cast<std::size_t>(index)]);
    InjectOnce(cell);
    // Raised after the injection, so listeners receive a cell that already has its dependencies.
    OnSetCellViewData.Invoke(cell, type, index);
    return cell;
}

// Slots have to be taken in rising order from 0, because a new card is appended to the row
// whatever slot was asked for. The flag tells the caller whether the card was already there.
ScrollerDataView<>& ScrollerControllerBase::TakeCard(ScrollerDataViewsContainer& row, int slot, bool& existed)
{
    existed = slot < static_cast<int>(row.dataViews.size());
    if (existed) {
        ScrollerDataView<>& card = *row.dataViews[static_cast<std::size_t>(slot)];
        if (!card.GetNode().ActiveSelf())
            card.GetNode().SetActive(true);
        return card;
    }
    Platform::Node& node = Platform::TemplateRegistry::Shared().Instantiate(_settings.dataViewTemplate, &row.GetNode(),
                                                                            true, _diContainer);
    auto* card = node.GetComponent<ScrollerDataView<>>();
    if (card == nullptr) {
        Logging::Vessik::LogError("The card template has no ScrollerDataView", _logChannel);
        // A plain card stands in, so the slot numbers and the row's cards still match.
        card = &node.AddComponent<ScrollerDataView<>>();
    }
    row.AddDataView(*card);
    return *card;
}

} // namespace Orvane::UI
