/*
 * Fills a bot card and reports its clicks. Awake wires the button and measures the avatar once;
 * Init then keeps the bot and passes its avatar, name and description to whichever views are set.
 * Awake has to come first, or the avatar is requested for a width of 0.
 */
#include "src/community/BotView.h"

#include "platform/scene/RectTransform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "src/ui/ImageVariantsResolver.h"
#include "src/ui/LoadableImage.h"

#include <algorithm>
#include <cmath>

namespace Orvane::Ugmc {

std::string BotAvatarAddress(const std::string& avatarUrl, float avatarWidth)
{
    if (avatarUrl.empty())
        return {};
    // Rounds to the nearest whole width: 127.6 asks for 128, where a plain cast would ask for 127.
    return ImageVariants::ImageVariantsResolver::GetBestSizeVariant(avatarUrl,
                                                                    static_cast<int>(std::lround(avatarWidth)));
}

void BotView::Awake()
{
    if (_button != nullptr)
        _click = _button->onClick.Subscribe([this] {
            // A click before the first Init is dropped, as there is no bot to report yet.
            if (_hasBot)
                OnClick.Invoke(_botData);
        });
    if (_avatarRectTransform != nullptr)
        // Before the first layout the rect is still empty; the template's size stands for it.
        _avatarWidth = std::max(_avatarRectTransform->GetRect().width, _avatarRectTransform->SizeDelta().x);
}

void BotView::Init(const Bots::BotData& bot)
{
    _botData = bot;
    _hasBot = true;
    if (_avatar != nullptr)
        _avatar->SetupIcon(BotAvatarAddress(bot.avatarUrl, _avatarWidth));
    if (_nameField != nullptr)
        _nameField->SetText(bot.name);
    if (_descriptionField != nullptr)
        _descriptionField->SetText(bot.profileInfo);
}

} // namespace Orvane::Ugmc
