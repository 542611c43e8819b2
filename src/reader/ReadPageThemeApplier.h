#pragma once

#include <memory>
#include <vector>

#include "platform/runtime/Subscription.h"
#include "platform/scene/Component.h"
#include "src/reader/ReadPageTheme.h"

namespace Platform {
class Image;
class Text;
} // namespace Platform

namespace Orvane::Reader {

class ReadPageNovelSettingsController;

// Paints one template element with a theme.
class IReadPageThemeApplierPart {
public:
    virtual ~IReadPageThemeApplierPart() = default;
    virtual void Apply(const ReadPageTheme& theme) = 0;
};

class ReadPageThemeBackgroundApplierPart final : public IReadPageThemeApplierPart {
public:
    explicit ReadPageThemeBackgroundApplierPart(Platform::Image& image) : _image(image) { }
    void Apply(const ReadPageTheme& theme) override;

private:
    Platform::Image& _image;
};

class ReadPageThemeTextColorApplier final : public IReadPageThemeApplierPart {
public:
    explicit ReadPageThemeTextColorApplier(Platform::Text& text) : _text(text) { }
    void Apply(const ReadPageTheme& theme) override;

private:
    Platform::Text& _text;
};

class ReadPageThemeTitleColorApplier final : public IReadPageThemeApplierPart {
public:
    explicit ReadPageThemeTitleColorApplier(Platform::Text& text) : _text(text) { }
    void Apply(const ReadPageTheme& theme) override;

private:
    Platform::Text& _text;
};

// Follows the reader's theme while enabled; shows the default theme while disabled, which is
// how rows outside the theme keep their own look.
class ReadPageThemeApplier final : public Platform::Component {
public:
    void Setup(ReadPageNovelSettingsController& settingsController,
               std::vector<std::unique_ptr<IReadPageThemeApplierPart>> parts);
    // Template setting: the parts; the settings controller then comes from injection.
    void SetParts(std::vector<std::unique_ptr<IReadPageThemeApplierPart>> parts) { _parts = std::move(parts); }
    void Inject(Platform::Container& container) override;

    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

private:
    void Apply(const ReadPageTheme& theme);

    ReadPageNovelSettingsController* _settingsController = nullptr;
    std::vector<std::unique_ptr<IReadPageThemeApplierPart>> _parts;
    Platform::Subscription _themeChanged;
};

} // namespace Orvane::Reader
