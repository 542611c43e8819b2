/*
 * Declares the provider through which the theme selector reads the themes and the current one, and
 * stores the reader's choice.
 */
#pragma once

#include <vector>

#include "platform/scene/Component.h"
#include "src/reader/ReadPageTheme.h"

namespace Orvane::Reader {

class ReadPageNovelSettingsController;

// The novel theme behind the theme selector.
class ReadPageThemeSelectorValueProvider : public Platform::Component {
public:
    void Inject(Platform::Container& container) override;
    // Replaces both services, even with null.
    void SetServices(ReadPageNovelSettingsController* settingsController,
                     const ReadPageThemeRepository* themeRepository);

    ReadPageThemeType CurrentTheme() const;
    // Empty when neither service is there.
    const std::vector<ReadPageTheme>& Themes() const;
    void SetCurrentTheme(ReadPageThemeType type);

private:
    ReadPageNovelSettingsController* _settingsController = nullptr;
    const ReadPageThemeRepository* _themeRepository = nullptr;
};

} // namespace Orvane::Reader
