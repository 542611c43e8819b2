#pragma once

#include "src/screens/PopupScreen.h"

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Orvane {

enum class UniversalPopupImageType { Warning = 0, Logo = 1 };
enum class UniversalPopupButtonType { NoTextButton = 0, YesTextButton = 1 };

// A popup configured by chained calls; its view shows what was configured.
class UniversalPopup : public PopupScreen {
public:
    static constexpr std::string_view ScreenType = "UniversalPopup";

    struct Button {
        UniversalPopupButtonType type;
        std::string localizationKey;
        std::function<void()> action;
        bool closeAfterAction;
    };

    UniversalPopup& AddImage(UniversalPopupImageType type)
    {
        _images.push_back(type);
        return *this;
    }
    UniversalPopup& EnableHeaderText(std::string localizationKey)
    {
        _headerKey = std::move(localizationKey);
        return *this;
    }
    UniversalPopup& EnableBodyText(std::string localizationKey)
    {
        _bodyKey = std::move(localizationKey);
        return *this;
    }
    UniversalPopup& AddTextButton(UniversalPopupButtonType buttonType, std::string buttonLocalizationKey,
                                  std::function<void()> onButtonPressAction, bool isNeedToCloseAfterAction)
    {
        _buttons.push_back(
            {buttonType, std::move(buttonLocalizationKey), std::move(onButtonPressAction), isNeedToCloseAfterAction});
        return *this;
    }
    UniversalPopup& SetActiveCloseButton(bool isActive)
    {
        _closeButtonActive = isActive;
        return *this;
    }
    UniversalPopup& AddAnalyticsScreenId(std::string analyticsScreenId)
    {
        SetAnalyticsScreenId(std::move(analyticsScreenId));
        return *this;
    }

    // What the view presses: the button's action, then the close it asks for.
    void PressButton(std::size_t index)
    {
        if (index >= _buttons.size())
            return;
        const bool close = _buttons[index].closeAfterAction;
        if (auto action = _buttons[index].action)
            action();
        if (close)
            CloseScreen();
    }

    const std::vector<UniversalPopupImageType>& Images() const { return _images; }
    const std::string& HeaderKey() const { return _headerKey; }
    const std::string& BodyKey() const { return _bodyKey; }
    const std::vector<Button>& Buttons() const { return _buttons; }
    bool IsCloseButtonActive() const { return _closeButtonActive; }

private:
    std::vector<UniversalPopupImageType> _images;
    std::string _headerKey;
    std::string _bodyKey;
    std::vector<Button> _buttons;
    bool _closeButtonActive = true;
};

} // namespace Orvane
