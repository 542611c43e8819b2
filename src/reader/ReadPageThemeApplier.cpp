/*
 * Paints the parts of a row with the reader's current theme and keeps them up to date through the
 * controller's change event. The controller arrives by Setup or by injection, and OnEnable does
 * nothing until it is there. Disabling ends the subscription and paints the default theme.
 */
#include "src/reader/ReadPageThemeApplier.h"

#include "platform/di/Container.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "src/reader/ReadPageNovelSettingsController.h"

namespace Orvane::Reader {

void ReadPageThemeBackgroundApplierPart::Apply(const ReadPageTheme& theme)
{
    _image.SetColor(theme.backgroundColor);
}
void ReadPageThemeTextColorApplier::Apply(const ReadPageTheme& theme)
{
    _text.SetColor(theme.textColor);
}
void ReadPageThemeTitleColorApplier::Apply(const ReadPageTheme& theme)
{
    _text.SetColor(theme.titleColor);
}

void ReadPageThemeApplier::Setup(ReadPageNovelSettingsController& settingsController,
                                 std::vector<std::unique_ptr<IReadPageThemeApplierPart>> parts)
{
    _settingsController = &settingsController;
    _parts = std::move(parts);
    // OnEnable may already have run and returned early for want of a controller, so it is run
    // again here.
    if (IsActiveAndEnabled())
        OnEnable();
}

void ReadPageThemeApplier::Inject(Platform::Container& container)
{
    // A controller given through Setup takes precedence over the container's.
    if (_settingsController == nullptr)
        _settingsController = container.TryResolve<ReadPageNovelSettingsController>();
}

void ReadPageThemeApplier::OnEnable()
{
    if (!_settingsController)
        return;
    _themeChanged = _settingsController->OnThemeChanged().Subscribe([this] { Apply(_settingsController->Theme()); });
    // The event reports only later changes, so the current theme has to be painted here.
    Apply(_settingsController->Theme());
}

void ReadPageThemeApplier::Start()
{
    if (_settingsController && IsActiveAndEnabled())
        Apply(_settingsController->Theme());
}

void ReadPageThemeApplier::OnDisable()
{
    // Unsubscribing comes first, so that a later theme change cannot paint over the default
    // colours.
    _themeChanged.Reset();
    if (_settingsController)
        Apply(_settingsController->ThemeRepository().DefaultTheme);
}

void ReadPageThemeApplier::Apply(const ReadPageTheme& theme)
{
    for (const auto& part : _parts)
        part->Apply(theme);
}

} // namespace Orvane::Reader
