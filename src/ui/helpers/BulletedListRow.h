/*
 * Passes a localization key to the row's text localizer and refreshes the shown text at once.
 */
#pragma once

#include "platform/scene/Component.h"
#include "src/core/localization/TextLocalizer.h"

#include <string>

namespace Orvane::UI {

// One localized row of a bulleted list.
class BulletedListRow : public Platform::Component {
public:
    void SetTextLocalizer(Localization::TextLocalizer* localizer) { _textLocalizer = localizer; }
    Localization::TextLocalizer* TextLocalizer() const { return _textLocalizer; }

    void SetText(const std::string& localizationKey)
    {
        // A row without a localizer drops the key; it is not kept for one set later.
        if (_textLocalizer == nullptr)
            return;
        // The key goes first, because Localize works from it.
        _textLocalizer->SetLocalizationKey(localizationKey);
        _textLocalizer->Localize({});
    }

private:
    Localization::TextLocalizer* _textLocalizer = nullptr;
};

} // namespace Orvane::UI
