#pragma once

#include "platform/runtime/Event.h"
#include "platform/runtime/Subscription.h"
#include "platform/scene/Component.h"
#include "platform/scene/Vector3.h"
#include "platform/ui/CanvasGroup.h"
#include "src/screens/overlay/IOverlaySectionFoldout.h"
#include "src/ui/helpers/PointerClickHelper.h"

#include <vector>

namespace Orvane {

// A panel of foldable option sections over a dimmed area: it places its sections, reports taps
// on the dimmed area and folds its sections. The reader's settings panel and the video options
// panel are both this panel.
class OverlayOptionsPanel : public Platform::Component {
public:
    // Template settings.
    void SetSectionFoldouts(std::vector<IOverlaySectionFoldout*> sections) { _sectionFoldouts = std::move(sections); }
    void SetOptionsContainer(Platform::RectTransform* container) { _optionsContainer = container; }
    void SetCanvasGroup(Platform::CanvasGroup* group) { _canvasGroup = group; }
    void SetBackgroundClickHelper(UI::PointerClickHelper* helper) { _backgroundClickHelper = helper; }
    void SetFoldAllSectionsOnDisable(bool value) { _foldAllSectionsOnDisable = value; }

    Platform::CanvasGroup* CanvasGroup() const { return _canvasGroup; }
    Platform::Event<>& OnBackgroundClick() { return _onBackgroundClick; }

    // Puts the option container at this world position.
    void Init(Platform::Vector3 position);
    void FoldAllSections();

    void OnEnable() override;
    void OnDisable() override;

private:
    std::vector<IOverlaySectionFoldout*> _sectionFoldouts;
    Platform::RectTransform* _optionsContainer = nullptr;
    Platform::CanvasGroup* _canvasGroup = nullptr;
    UI::PointerClickHelper* _backgroundClickHelper = nullptr;
    bool _foldAllSectionsOnDisable = false;
    Platform::Event<> _onBackgroundClick;
    Platform::Subscription _backgroundClick;
};

} // namespace Orvane
