/*
 * Makes a click on the auto-unlock information button ask the panel to close and then show the
 * explaining popup.
 */
#include "src/reader/settings/ReadPageOverlayOptions.h"

#include "platform/di/Container.h"
#include "src/screens/UniversalPopupHelper.h"

namespace Orvane::Reader {

void ReadPageOverlayOptions::Inject(Platform::Container& container)
{
    // A helper set by hand beforehand is kept.
    if (_universalPopupHelper == nullptr)
        _universalPopupHelper = container.TryResolve<UniversalPopupHelper>();
}

void ReadPageOverlayOptions::Awake()
{
    if (_autoUnlockInfoButton == nullptr)
        return;
    _infoClick = _autoUnlockInfoButton->onClick.Subscribe([this] {
        _optionsCloseInvoker.RequestClose(false);
        // Without a helper the click still sends the close request.
        if (_universalPopupHelper != nullptr)
            _universalPopupHelper->ShowAutoUnlockInfoPopup();
    });
}

} // namespace Orvane::Reader
