/*
 * Declares a recycled card that shows one bot and raises an event carrying that bot when clicked.
 * SetViews hands over the views, Awake subscribes and measures with them, and Init can then run
 * again for each bot the card is reused for.
 */
#pragma once

#include "platform/runtime/Event.h"
#include "platform/runtime/Subscription.h"
#include "platform/ui/RecyclingScroller.h"
#include "src/community/BotData.h"

#include <string_view>

namespace Platform {
class Button;
class RectTransform;
class Text;
} // namespace Platform

namespace Orvane::UI {
class LoadableImage;
} // namespace Orvane::UI

namespace Orvane::Ugmc {

// One card of a bot strip.
class BotView : public Platform::RecyclingScrollerCellView {
public:
    static constexpr std::string_view TemplatePath = "Community/BotView";

    // Call this before Awake: the click is subscribed and the avatar measured there, so a button
    // set later stays unwired.
    void SetViews(Platform::RectTransform* avatarRectTransform, UI::LoadableImage* avatar, Platform::Text* nameField,
                  Platform::Text* descriptionField, Platform::Button* button)
    {
        _avatarRectTransform = avatarRectTransform;
        _avatar = avatar;
        _nameField = nameField;
        _descriptionField = descriptionField;
        _button = button;
    }

    Platform::Event<const Bots::BotData&> OnClick;

    void Awake() override;
    void Init(const Bots::BotData& bot);
    // Null until the first Init. The pointer leads to the card's own copy, so the next Init
    // changes what it shows.
    const Bots::BotData* Bot() const { return _hasBot ? &_botData : nullptr; }

private:
    Platform::RectTransform* _avatarRectTransform = nullptr;
    UI::LoadableImage* _avatar = nullptr;
    Platform::Text* _nameField = nullptr;
    Platform::Text* _descriptionField = nullptr;
    Platform::Button* _button = nullptr;
    Bots::BotData _botData;
    bool _hasBot = false;
    float _avatarWidth = 0;
    Platform::Subscription _click;
};

// The avatar address of the smallest stored size that covers the avatar's width.
std::string BotAvatarAddress(const std::string& avatarUrl, float avatarWidth);

} // namespace Orvane::Ugmc
