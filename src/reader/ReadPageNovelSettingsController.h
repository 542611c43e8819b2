/*
 * Holds the account's novel text scales and theme and turns them into sizes and colours the reader
 * can use. Most getters read through _data, so a change to the stored record shows up in them at
 * once, while Theme returns a separate copy of the full colours. Each kind of change has its own
 * event, and the setters and SlowUpdate share the pending-save state kept below. The size and type
 * getters dereference _data unchecked, so it has to be set before they are called.
 */
#pragma once

#include <string_view>

#include "platform/di/IDisposable.h"
#include "platform/di/IInitializable.h"
#include "platform/runtime/Event.h"
#include "platform/runtime/Subscription.h"
#include "src/core/time/ISlowUpdate.h"
#include "src/core/util/DateTime.h"
#include "src/core/util/TimeSpan.h"
#include "src/reader/ReadPageNovelSettingsData.h"
#include "src/reader/ReadPageTheme.h"

namespace Orvane {
class ITimeManager;
}
namespace Orvane::StorageSystem {
class AccountSpecificStorage;
}
namespace Orvane::Login {
class IUserProfile;
}

namespace Orvane::Reader {

// The account's novel font size, line spacing and theme, with change events. Saving writes
// the whole storage file, so saves are at least five seconds apart.
class ReadPageNovelSettingsController final : public Platform::IInitializable,
                                              public ISlowUpdate,
                                              public Platform::IDisposable {
public:
    static constexpr std::string_view LogChannel = "ReadPageNovelSettingsController";
    static constexpr float SaveIntervalSeconds = 5.0f;
    // Measured in scale, not in size: 0.05 is 2.1 of font size (42 * 0.05) and 2.5 of line spacing
    // (50 * 0.05).
    static constexpr float ChangeStep = 0.05f;
    static constexpr int DefaultFontSize = 42;
    static constexpr int DefaultLineSpacing = 50;
    // As scales, 1.5 and 0.5 stand for font sizes 63 and 21, and for line spacings 75 and 25.
    static constexpr float MaxFontValueRelative = 1.5f;
    static constexpr float MinFontValueRelative = 0.5f;

    ReadPageNovelSettingsController(StorageSystem::AccountSpecificStorage& accountSpecificStorage,
                                    const ITimeManager& timeManager, const ReadPageThemeRepository& themeRepository,
                                    Login::IUserProfile& userProfile);

    void Initialize() override;
    void SlowUpdate() override;
    void Dispose() override;

    float FontSize() const { return _data->fontSizeScale * DefaultFontSize; }
    float LineSpacing() const { return _data->lineSpacingScale * DefaultLineSpacing; }
    float FontSizeScale() const { return _data->fontSizeScale; }
    float LineSpacingScale() const { return _data->lineSpacingScale; }
    // The reference is to the member, so a caller that keeps it sees later themes too. ThemeType
    // reads the stored record instead, so the two must be kept in step.
    const ReadPageTheme& Theme() const { return _theme; }
    ReadPageThemeType ThemeType() const { return _data->theme; }
    const ReadPageThemeRepository& ThemeRepository() const { return _themeRepository; }

    void IncreaseFontSize();
    void DecreaseFontSize();
    void IncreaseLineSpacing();
    void DecreaseLineSpacing();
    void SetThemeType(ReadPageThemeType themeType);

    Platform::Event<>& OnFontSizeChanged() { return _onFontSizeChanged; }
    Platform::Event<>& OnLineSpacingChanged() { return _onLineSpacingChanged; }
    Platform::Event<>& OnSizeChangingSettingApplied() { return _onSizeChangingSettingApplied; }
    Platform::Event<>& OnThemeChanged() { return _onThemeChanged; }

private:
    void Load();
    // Scale and event are passed by reference, so one routine can serve both font size and line
    // spacing.
    void ChangeFontValue(float& scale, float step, Platform::Event<>& changed);
    void RequestSave();
    void SaveSettings();

    StorageSystem::AccountSpecificStorage& _accountSpecificStorage;
    const ITimeManager& _timeManager;
    const ReadPageThemeRepository& _themeRepository;
    Login::IUserProfile& _userProfile;
    // The stored record itself, so a save writes its fields; a detached one when the stored
    // text cannot be read.
    ReadPageNovelSettingsData* _data = nullptr;
    ReadPageNovelSettingsData _detached;
    // Starts at the minimum date, which no current time can precede.
    DateTime _nextAllowedSaveTimeStamp = DateTime::MinValue();
    bool _savePending = false;
    TimeSpan _saveIntervalTimeSpan = TimeSpan::FromSeconds(5);
    ReadPageTheme _theme;
    Platform::Event<> _onFontSizeChanged;
    Platform::Event<> _onLineSpacingChanged;
    Platform::Event<> _onSizeChangingSettingApplied;
    Platform::Event<> _onThemeChanged;
    // Declared last, so it is destroyed first, while the state above still exists.
    Platform::Subscription _userChanged;
};

} // namespace Orvane::Reader
