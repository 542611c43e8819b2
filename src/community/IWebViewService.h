#pragma once

namespace Orvane::Ugmc {

// The single in-app web view, as the screens' back key needs it.
class IWebViewService {
public:
    virtual ~IWebViewService() = default;

    virtual bool IsWebViewOpened() const = 0;
    // The back key while the web view is open: its own back navigation or closing.
    virtual void ProcessBackButtonPress() = 0;
};

} // namespace Orvane::Ugmc
