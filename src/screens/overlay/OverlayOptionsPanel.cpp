/*
 * Relays background taps to its own event while enabled; on disable it drops that subscription
 * and, if so configured, folds its sections.
 */
#include "src/screens/overlay/OverlayOptionsPanel.h"

#include "platform/scene/RectTransform.h"

namespace Orvane {

void OverlayOptionsPanel::Init(Platform::Vector3 position)
{
    if (_optionsContainer != nullptr)
        _optionsContainer->SetPosition(position);
}

void OverlayOptionsPanel::FoldAllSections()
{
    // Null entries are allowed and skipped, so a template may leave a section out.
    for (IOverlaySectionFoldout* section : _sectionFoldouts)
        if (section != nullptr)
            section->Fold();
}

void OverlayOptionsPanel::OnEnable()
{
    if (_backgroundClickHelper != nullptr)
        _backgroundClick = _backgroundClickHelper->OnPointerClick().Subscribe([this] { _onBackgroundClick.Invoke(); });
}

void OverlayOptionsPanel::OnDisable()
{
    _backgroundClick.Reset();
    if (_foldAllSectionsOnDisable)
        FoldAllSections();
}

} // namespace Orvane
