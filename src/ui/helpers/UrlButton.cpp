/*
 * Shows or hides a button by whether it has an address, and opens that address on a click. The
 * click subscription lives from OnEnable to OnDisable, and the address is read when the click
 * arrives, so SetUp can change it without subscribing again.
 */
#include "src/ui/helpers/UrlButton.h"

#include "platform/di/Container.h"

#include "platform/scene/Node.h"
#include "src/core/logging/Vessik.h"
#include "src/ui/helpers/SafeUrl.h"

namespace Orvane::UI {

void UrlButton::Inject(Platform::Container& container)
{
    if (_deviceInfo == nullptr)
        _deviceInfo = container.TryResolve<Platform::DeviceInfo>();
}

void UrlButton::SetUp(const std::string& url)
{
    GetNode().SetActive(!url.empty());
    if (GetNode().ActiveSelf())
        _url = url;
}

void UrlButton::OnEnable()
{
    if (_button == nullptr)
        _button = GetComponent<Platform::Button>();
    if (_button != nullptr)
        _click = _button->onClick.Subscribe([this] { OnClick(); });
}

// Both checks run at click time, since SetUp stores any non-empty string unchecked. They are
// separate so that the log tells a malformed address from one of a disallowed kind.
void UrlButton::OnClick()
{
    if (!SafeUrl::IsWellFormedAbsolute(_url)) {
        Logging::Vessik::LogError("Url is not valid on button " + GetNode().Name(), LogChannel);
        return;
    }
    if (!SafeUrl::IsOpenableWebAddress(_url)) {
        Logging::Vessik::LogError("Url is not an https address on button " + GetNode().Name() + ", not opened",
                                  LogChannel);
        return;
    }
    if (_deviceInfo != nullptr)
        _deviceInfo->OpenUrl(_url);
}

} // namespace Orvane::UI
