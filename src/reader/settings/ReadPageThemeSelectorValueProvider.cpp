/*
 * Joins the theme selector to the novel settings: the current theme is read from and written to
 * the settings controller, and the list of themes comes from the repository.
 */
#include "src/reader/settings/ReadPageThemeSelectorValueProvider.h"

#include "platform/di/Container.h"
#include "src/reader/ReadPageNovelSettingsController.h"

namespace Orvane::Reader {

void ReadPageThemeSelectorValueProvider::Inject(Platform::Container& container)
{
    // Services given earlier through SetServices are kept; only the missing ones are looked up.
    if (_settingsController == nullptr)
        _settingsController = container.TryResolve<ReadPageNovelSettingsController>();
    if (_themeRepository == nullptr)
        _themeRepository = container.TryResolve<ReadPageThemeRepository>();
}

void ReadPageThemeSelectorValueProvider::SetServices(ReadPageNovelSettingsController* settingsController,
                                                     const ReadPageThemeRepository* themeRepository)
{
    _settingsController = settingsController;
    _themeRepository = themeRepository;
}

ReadPageThemeType ReadPageThemeSelectorValueProvider::CurrentTheme() const
{
    // Without a controller the selector still gets a defined theme.
    return _settingsController != nullptr ? _settingsController->Theme().type : ReadPageThemeType::BlackTheme;
}

const std::vector<ReadPageTheme>& ReadPageThemeSelectorValueProvider::Themes() const
{
    // The list is returned by reference, so the empty fallback has to outlive the call.
    static const std::vector<ReadPageTheme> none;
    if (_themeRepository != nullptr)
        return _themeRepository->Themes();
    // The controller's repository is the one the container holds.
    return _settingsController != nullptr ? _settingsController->ThemeRepository().Themes() : none;
}

void ReadPageThemeSelectorValueProvider::SetCurrentTheme(ReadPageThemeType type)
{
    // A choice made without a controller is dropped.
    if (_settingsController != nullptr)
        _settingsController->SetThemeType(type);
}

} // namespace Orvane::Reader
