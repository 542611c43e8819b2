#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "platform/render/Sprite.h"
#include "platform/render/Texture2D.h"
#include "platform/runtime/Event.h"
#include "platform/runtime/Subscription.h"
#include "platform/runtime/WeakRef.h"
#include "platform/scene/Component.h"
#include "platform/scene/Vector2.h"
#include "src/reader/ReadPageViewModel.h"

namespace Platform {
class RecyclingScroller;
class RecyclingScrollerCellView;
class RectTransform;
} // namespace Platform

namespace Orvane::Reader {

class IReadPageRequestController;
class ReadPageSlice;
class ReadPageThemeApplier;

// Turns the reader's rows into cells of its list: the cell template of each row type, the height
// of every row, binding recycled cells to rows, the theme of each cell, and keeping the decoded
// slice pictures on screen across a reload that appends an episode.
class ReadPageCellViewFactory final : public Platform::Component {
public:
    static constexpr std::string_view LogChannel = "ReadPageCellViewFactory";
    static constexpr std::size_t TypesCount = 14;

    struct Item {
        ReadPageViewModelType Type = ReadPageViewModelType::PageSlice;
        // The cell template's path in the template registry.
        std::string ViewTemplate;
    };

    void Inject(Platform::Container& container) override;
    // What injection gives; for factories made in code.
    void Construct(IReadPageRequestController& requestController) { _requestController = &requestController; }
    // Settings, before Awake: the reader's list, the rectangle whose width slices are drawn at,
    // and the cell template of each row type (a type named twice takes the later one).
    void Setup(Platform::RecyclingScroller& scroller, Platform::RectTransform& screenRect, std::vector<Item> items);

    float GetHeight(const ReadPageViewModel& viewModel);
    // Raised once in the frame after a slice whose address told no size showed its picture: its
    // row, shown square until then, has its real height now and the list must be laid out again.
    Platform::Event<>& OnRowHeightsChanged() { return _onRowHeightsChanged; }
    Platform::RecyclingScrollerCellView& GetCellView(Platform::RecyclingScroller& scroller,
                                                     const ReadPageViewModel& viewModel, bool isThemeApplicable);
    // Caches the screen width; called before every list reload.
    void PrepareForReload();
    void OnBeforeScrollerReloadForAutoUnlock();
    void OnAfterScrollerReloadForAutoUnlock();

    // Every slice cell the list has made, in the order it made them.
    const std::vector<Platform::WeakRef<ReadPageSlice>>& SliceViews() const { return _cachedSliceViews; }
    std::size_t ParkedTexturesCount() const { return _cachedSliceTextures.size(); }
    float ScreenWidth() const { return _screenWidth; }

    void Awake() override;
    void Start() override;
    void LateUpdate() override;

private:
    using Picture = std::pair<std::shared_ptr<Platform::Texture2D>, std::shared_ptr<Platform::Sprite>>;

    void CacheRectTransformWidth();
    void OnCellViewInstantiated(Platform::RecyclingScrollerCellView& cell);
    void OnSliceLoaded(const ReadPageSlice& slice);
    // The slice's size from the content source, else from its loaded picture; 0 x 0 when neither knows.
    Platform::Vector2 SliceSize(const ReadPageViewModel& viewModel);
    float MeasureTemplateHeight(const std::string& templatePath) const;
    const std::string& TemplateOf(ReadPageViewModelType type) const;
    ReadPageThemeApplier* ThemeApplierOf(Platform::RecyclingScrollerCellView& cell);

    Platform::RecyclingScroller* _scroller = nullptr;
    Platform::RectTransform* _screenRect = nullptr;
    std::vector<Item> _items;
    IReadPageRequestController* _requestController = nullptr;
    std::array<std::string, TypesCount> _cachedTemplates{};
    std::array<float, TypesCount> _cachedHeights{};
    // Row types drawn as empty rows for want of a template, each reported once.
    std::array<bool, TypesCount> _missingTemplateLogged{};
    float _screenWidth = 0.0f;
    std::vector<Platform::WeakRef<ReadPageSlice>> _cachedSliceViews;
    std::unordered_map<ReadPageViewModelId, Picture> _cachedSliceTextures;
    std::unordered_map<const Platform::RecyclingScrollerCellView*, ReadPageThemeApplier*> _cachedThemeAppliers;
    // Sizes of the pictures of slice rows whose address told none.
    std::unordered_map<ReadPageViewModelId, Platform::Vector2> _pictureSizes;
    std::unordered_set<int> _unknownSizeEpisodesLogged;
    bool _rowHeightsChanged = false;
    Platform::Event<> _onRowHeightsChanged;
    std::vector<Platform::Subscription> _sliceLoads;
    Platform::Subscription _cellCreated;
};

} // namespace Orvane::Reader
