#pragma once

#include "src/screens/network/FailedRequestPopup.h"
#include "src/screens/IScreenManager.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <typeinfo>
#include <vector>

namespace Orvane::Testing {

// The screen stack as far as the failed-request popup needs it: builds the popup with
// `makePopup` and removes a screen as soon as it asks to close.
class FailedRequestPopupStack : public IScreenManager {
public:
    std::function<std::unique_ptr<BaseScreen>()> makePopup;
    std::vector<std::unique_ptr<BaseScreen>> stack;
    int created = 0;

    BaseScreen* CreateScreen(const std::type_info& type) override
    {
        if (type != typeid(FailedRequestPopup))
            return nullptr;
        ++created;
        stack.push_back(makePopup());
        BaseScreen* screen = stack.back().get();
        screen->SetCloseRequestHandler([this](BaseScreen& closing) {
            std::erase_if(stack, [&](const std::unique_ptr<BaseScreen>& s) { return s.get() == &closing; });
        });
        screen->OnScreenStart();
        return screen;
    }
    std::vector<BaseScreen*> Screens() const override
    {
        std::vector<BaseScreen*> result;
        for (auto it = stack.rbegin(); it != stack.rend(); ++it)
            result.push_back(it->get());
        return result;
    }
    FailedRequestPopup* Popup() const
    {
        return stack.empty() ? nullptr : dynamic_cast<FailedRequestPopup*>(stack.back().get());
    }
};

} // namespace Orvane::Testing
