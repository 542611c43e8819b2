/*
 * Shows a tag as "#name" and measures the width its chip would need, so a card can decide whether
 * it fits before showing it.
 */
#include "src/discovery/onboarding/OnboardingTagView.h"

#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/Text.h"
#include "src/backend/records/TagResource.h"

namespace Orvane::Onboarding {

std::string OnboardingTagView::GetTagName(const Protocol::TagResource& tag)
{
    return "#" + tag.name;
}

void OnboardingTagView::SetTag(const Protocol::TagResource& tag)
{
    if (_text)
        _text->SetText(GetTagName(tag));
}

// Measures the given tag, not the text currently shown, so it may be called before SetTag.
float OnboardingTagView::GetWidth(const Protocol::TagResource& tag) const
{
    const float text = _text ? _text->GetPreferredValues(GetTagName(tag), 0).x : 0.0f;
    const float padding = _layoutGroup ? _layoutGroup->Padding().Horizontal() : 0.0f;
    return text + padding;
}

} // namespace Orvane::Onboarding
