#pragma once

#include "platform/scene/Component.h"
#include "platform/ui/Text.h"

#include <string>

namespace Orvane::UI {

// A count, alone or against a daily limit.
class LimitCounter : public Platform::Component {
public:
    void SetText(Platform::Text* text) { _text = text; }
    void SetTemplate(std::string value) { _template = std::move(value); }

    void SetViews(int views);
    void SetViewsAndLimit(int views, int dailyLimit);

private:
    Platform::Text* _text = nullptr;
    std::string _template = "{0}/{1}";
};

} // namespace Orvane::UI
