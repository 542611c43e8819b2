#pragma once

#include <functional>
#include <string>
#include <vector>

namespace Platform {

// The phone's own alert dialog: a title, a message and buttons; any button closes it.
class INativeAlerts {
public:
    struct Button {
        std::string label;
        // A cancel button only closes the dialog.
        bool isCancel = false;
        std::function<void()> onPress;
    };

    virtual ~INativeAlerts() = default;

    virtual void ShowAlert(const std::string& title, const std::string& message, std::vector<Button> buttons) = 0;
};

} // namespace Platform
