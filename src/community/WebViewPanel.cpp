/*
 * Forwards clicks on the bar's buttons to the panel's own events; a button that is not set gets no
 * subscription, so its event stays silent.
 */
#include "src/community/WebViewPanel.h"

#include "platform/ui/Button.h"

namespace Orvane {

void WebViewPanel::Awake()
{
    if (_backButton)
        _backClick = _backButton->onClick.Subscribe([this] { _onBackButtonPressed.Invoke(); });
    if (_reloadButton)
        _reloadClick = _reloadButton->onClick.Subscribe([this] { _onReloadButtonPressed.Invoke(); });
    if (_closeButton)
        _closeClick = _closeButton->onClick.Subscribe([this] { _onCloseButtonPressed.Invoke(); });
}

} // namespace Orvane
