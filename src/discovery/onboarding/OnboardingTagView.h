#pragma once

#include <string>

#include "platform/scene/Component.h"

namespace Platform {
class HorizontalLayoutGroup;
class Text;
} // namespace Platform
namespace Orvane::Protocol {
struct TagResource;
}

namespace Orvane::Onboarding {

// One tag chip of an onboarding card.
class OnboardingTagView : public Platform::Component {
public:
    void SetParts(Platform::Text* text, Platform::HorizontalLayoutGroup* layoutGroup)
    {
        _text = text;
        _layoutGroup = layoutGroup;
    }

    void SetTag(const Protocol::TagResource& tag);
    // The chip's width for the tag: its text and the chip's own padding.
    float GetWidth(const Protocol::TagResource& tag) const;
    static std::string GetTagName(const Protocol::TagResource& tag);

private:
    Platform::Text* _text = nullptr;
    Platform::HorizontalLayoutGroup* _layoutGroup = nullptr;
};

} // namespace Orvane::Onboarding
