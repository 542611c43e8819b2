/*
 * Fills a bot card from its data and turns button presses into OnClick events carrying the bot.
 */
#include "src/community/BotCardView.h"

#include "platform/ui/Button.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/Text.h"
#include "src/community/BotView.h"
#include "src/ui/LoadableImage.h"

namespace Orvane {

void BotCardView::Awake()
{
    if (_button != nullptr)
        _click = _button->onClick.Subscribe([this] {
            // A card emptied with null stays silent when pressed.
            if (_hasData)
                OnClick.Invoke(_data);
        });
    // Measured once; SetDataOrNull builds the avatar address with a width of 0 until this has run.
    if (_avatarContainer != nullptr)
        _avatarWidth = _avatarContainer->PreferredWidth();
}

void BotCardView::SetDataOrNull(const Ugmc::Bots::BotData* data)
{
    _hasData = data != nullptr;
    // Null resets the copy to empty strings, so a reused card does not keep the previous bot's
    // texts.
    _data = _hasData ? *data : Ugmc::Bots::BotData{};
    if (_avatar != nullptr)
        _avatar->SetupIcon(Ugmc::BotAvatarAddress(_data.avatarUrl, _avatarWidth));
    Refresh();
}

void BotCardView::Refresh()
{
    if (_nameText != nullptr)
        _nameText->SetText(_data.name);
    if (_descriptionText != nullptr)
        _descriptionText->SetText(_data.profileInfo);
}

} // namespace Orvane
