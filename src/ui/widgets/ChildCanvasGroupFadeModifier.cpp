/*
 * Each update derives a child group's alpha from its parent's and copies the parent's interactable
 * and raycast flags.
 */
#include "src/ui/widgets/ChildCanvasGroupFadeModifier.h"

#include <algorithm>

namespace Orvane::UI {

float ChildCanvasGroupFadeModifier::ChildAlpha(float parentAlpha, float threshold)
{
    if (parentAlpha > threshold)
        return 1.0f;
    // With a threshold of 0.2, a parent at 0.1 gives 0.5; a zero threshold must return before the
    // division.
    if (threshold == 0.0f)
        return 0.0f;
    return std::clamp(parentAlpha / threshold, 0.0f, 1.0f);
}

void ChildCanvasGroupFadeModifier::Awake()
{
    _canvasGroup = GetNode().GetComponent<Platform::CanvasGroup>();
    if (!_canvasGroup)
        _canvasGroup = &GetNode().AddComponent<Platform::CanvasGroup>();
    // Otherwise the parent's alpha would also multiply the child's.
    _canvasGroup->SetIgnoreParentGroups(true);
}

void ChildCanvasGroupFadeModifier::Update()
{
    if (!_parentCanvasGroup)
        return;
    _canvasGroup->SetAlpha(ChildAlpha(_parentCanvasGroup->Alpha(), _fadeThreshold));
    _canvasGroup->SetInteractable(_parentCanvasGroup->Interactable());
    _canvasGroup->SetBlocksRaycasts(_parentCanvasGroup->BlocksRaycasts());
}

} // namespace Orvane::UI
