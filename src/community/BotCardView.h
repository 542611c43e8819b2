/*
 * Declares a list card that keeps its own copy of the bot it shows. The list hands data in through
 * SetDataOrNull, and listeners of OnClick receive that copy, so the card does not depend on the
 * list's storage after binding.
 */
#pragma once

#include "platform/runtime/Event.h"
#include "platform/runtime/Subscription.h"
#include "src/community/BotData.h"
#include "src/ui/ScrollerDataView.h"

#include <string_view>

namespace Platform {
class Button;
class LayoutElement;
class Text;
} // namespace Platform

namespace Orvane::UI {
class LoadableImage;
} // namespace Orvane::UI

namespace Orvane {

// One card of the all-bots screen's list.
class BotCardView : public UI::ScrollerDataView<Ugmc::Bots::BotData> {
public:
    static constexpr std::string_view TemplatePath = "Community/BotCardView";

    // Call before Awake, which subscribes to the button and measures the avatar container. Each
    // view may be null; the part that uses it is then skipped.
    void SetViews(Platform::Button* button, UI::LoadableImage* avatar, Platform::LayoutElement* avatarContainer,
                  Platform::Text* nameText, Platform::Text* descriptionText)
    {
        _button = button;
        _avatar = avatar;
        _avatarContainer = avatarContainer;
        _nameText = nameText;
        _descriptionText = descriptionText;
    }

    // The reference points at the card's own data, which the next SetDataOrNull overwrites; a
    // listener that needs the bot later should copy it.
    Platform::Event<const Ugmc::Bots::BotData&> OnClick;

    void Awake() override;
    void SetDataOrNull(const Ugmc::Bots::BotData* data) override;
    void Refresh();
    const Ugmc::Bots::BotData* Data() const { return _hasData ? &_data : nullptr; }

private:
    Platform::Button* _button = nullptr;
    UI::LoadableImage* _avatar = nullptr;
    Platform::LayoutElement* _avatarContainer = nullptr;
    Platform::Text* _nameText = nullptr;
    Platform::Text* _descriptionText = nullptr;
    Ugmc::Bots::BotData _data;
    // Tells an empty card from a bot whose fields are all blank, since _data exists in both cases.
    bool _hasData = false;
    float _avatarWidth = 0;
    Platform::Subscription _click;
};

} // namespace Orvane
