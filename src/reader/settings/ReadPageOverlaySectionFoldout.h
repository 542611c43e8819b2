/*
 * Declares a settings section that folds and unfolds over a list of options. The template setters
 * only store what they are given, and the lifecycle methods then use it: Awake finds the value
 * provider, Start builds and measures, and enabling or disabling attaches or detaches the header
 * toggle. The selected flag, the two heights and the running tween together describe where the
 * section is between folded and open.
 */
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/render/Color.h"
#include "platform/runtime/Subscription.h"
#include "platform/scene/Component.h"
#include "platform/tween/Tween.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/ToggleGroup.h"
#include "platform/ui/VerticalLayoutGroup.h"
#include "src/reader/IReadPageScreenSettingDropdownValueProvider.h"
#include "src/screens/overlay/IOverlaySectionFoldout.h"

namespace Orvane::Reader {

class ReadPageOverlayOption;

// A foldable settings section: a header with the current value's label over a list of the
// provider's options, scrolling when there are more rows than it shows at once.
class ReadPageOverlaySectionFoldout : public Platform::Component, public IOverlaySectionFoldout {
public:
    // The node's name is appended in log entries, as in ReadPageOverlaySectionFoldout.Language.
    static constexpr std::string_view LogChannel = "ReadPageOverlaySectionFoldout.";

    // Look of the header in one position; only the value text and the fold button change.
    struct State {
        Platform::Color _valueColor{1, 1, 1, 1};
        Platform::Color _foldButtonColor{1, 1, 1, 1};
        // A value of -1 turns the button upside down, 1 leaves it as drawn.
        float _foldButtonScaleY = 1.0f;
    };

    void Inject(Platform::Container& container) override;

    // Template settings.
    void SetToggle(Platform::Toggle* toggle) { _toggle = toggle; }
    void SetOptionsLayout(Platform::VerticalLayoutGroup* layout) { _optionsLayout = layout; }
    void SetCanvasGroup(Platform::CanvasGroup* group) { _canvasGroup = group; }
    void SetToggleGroup(Platform::ToggleGroup* group) { _toogleGroup = group; }
    void SetValueField(Platform::Text* text) { _valueField = text; }
    void SetOptionsScrollRect(Platform::ScrollRect* scrollRect) { _optionsScrollRect = scrollRect; }
    void SetFoldButtonImage(Platform::Image* image) { _foldButtonImage = image; }
    void SetOptionTemplate(std::string path) { _optionTemplate = std::move(path); }
    void SetFoldDurationSeconds(float seconds) { _foldDurationSeconds = seconds; }
    // Number of rows shown at full height; more than this makes the list scroll.
    void SetMaxItemsCount(int count) { _maxItemsCount = count; }
    void SetHalfItemHeightAddIfScrollEnabled(bool value) { _isHalfItemHeightAddIfScrollEnabled = value; }
    void SetBottomPadding(float padding) { _bottomPadding = padding; }
    // Stored only; the matching one is applied at Start and on each fold or unfold.
    void SetStates(State folded, State unfolded);
    // Makes the header toggle inert while the shown value text is empty.
    void SetDisableIfEmpty(bool value) { _disableIfEmpty = value; }
    void SetCalculateRect(bool value) { _calculateRect = value; }

    void Fold() override;
    // Tells the target position: it is already true while the opening animation runs.
    bool IsUnfolded() const { return _selected; }
    bool ScrollEnabled() const { return _scrollEnabled; }
    // Section height without the list; 0 until the heights are calculated.
    float FoldedHeight() const { return _foldedHeight; }
    float UnfoldedHeight() const { return _unfoldedHeight; }
    // May hold more rows than the provider has values, because rows from a longer list are kept.
    const std::vector<ReadPageOverlayOption*>& Options() const { return _options; }

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void RebuildOptions();
    void CalculateHeights();
    void RefreshValueLabel();
    void FocusOnCurrentValue();
    void ApplyState(const State& state);
    void OnToggleChanged(bool unfolded);
    void OnOptionSelected(const std::string& key, ReadPageOverlayOption& option);

    Platform::Toggle* _toggle = nullptr;
    Platform::VerticalLayoutGroup* _optionsLayout = nullptr;
    Platform::CanvasGroup* _canvasGroup = nullptr;
    Platform::ToggleGroup* _toogleGroup = nullptr;
    Platform::Text* _valueField = nullptr;
    Platform::ScrollRect* _optionsScrollRect = nullptr;
    Platform::Image* _foldButtonImage = nullptr;
    std::string _optionTemplate;
    float _foldDurationSeconds = 0.3f;
    int _maxItemsCount = 7;
    bool _isHalfItemHeightAddIfScrollEnabled = true;
    // Added once to the list's height, apart from the layout's own padding.
    float _bottomPadding = 24.0f;
    State _foldedState;
    State _unfoldedState;
    bool _disableIfEmpty = false;
    bool _calculateRect = true;

    Platform::Container* _instantiator = nullptr;
    IReadPageScreenSettingDropdownValueProvider* _settingDropdownValueProvider = nullptr;
    // Lets OnEnable tell whether Start has already done the first build.
    bool _started = false;
    Platform::RectTransform* _rectTransform = nullptr;
    float _foldedHeight = 0.0f;
    float _unfoldedHeight = 0.0f;
    // Guards against handling the same toggle state twice.
    bool _selected = false;
    Platform::Tween _tweener;
    Platform::RectTransform* _optionsScrollRectTransform = nullptr;
    Platform::RectTransform* _optionsViewportRectTransform = nullptr;
    Platform::RectTransform* _optionsContentRectTransform = nullptr;
    bool _scrollEnabled = true;
    // Row last matched or picked, one of those in _options; null when a rebuild finds no row for
    // the current key.
    ReadPageOverlayOption* _selectedOption = nullptr;
    std::vector<ReadPageOverlayOption*> _options;
    std::vector<Platform::Subscription> _optionSubscriptions;
    Platform::Subscription _providerUpdate;
    Platform::Subscription _toggleChanged;
};

} // namespace Orvane::Reader
