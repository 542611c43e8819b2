/*
 * Declares a layout group that derives its columns and cell size from its own width. The setters
 * store the inputs, the three const getters compute from them on demand, and the four overrides
 * use those getters to report and apply the layout.
 */
#pragma once
#include <string_view>

#include "platform/scene/Vector2.h"
#include "platform/ui/LayoutGroup.h"

namespace Orvane::UI {

// A grid whose cells widen to fill each row; the cell height follows one of three rules.
class FlexibleWidthGridLayoutGroup : public Platform::LayoutGroup {
public:
    static constexpr std::string_view LogChannel = "FlexibleWidthGridLayoutGroup";
    enum class HeightMode { Fixed = 0, PreserveAspectRatio = 1, PartiallyPreserveAspectRatio = 2 };

    void SetBaseSize(Platform::Vector2 value) { Set(_baseSize, value); }
    void SetSpacing(Platform::Vector2 value) { Set(_spacing, value); }
    void SetHeightMode(HeightMode value) { Set(_heightMode, value); }
    void SetAspectRatioPreservationArea(Platform::Vector2 value) { Set(_aspectRatioPreservationArea, value); }

    int RowCapacity() const;
    float CellWidth() const;
    float CellHeight() const;

    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;

private:
    // The width is the least a cell gets; the height is used as it stands only in Fixed mode.
    Platform::Vector2 _baseSize{100.0f, 100.0f};
    Platform::Vector2 _spacing;
    HeightMode _heightMode = HeightMode::Fixed;
    // The part of the base cell that scales with the width in PartiallyPreserveAspectRatio; a zero
    // width there means the base height is used.
    Platform::Vector2 _aspectRatioPreservationArea;
};

} // namespace Orvane::UI
