/*
 * Holds the novel reader's font scale, line spacing scale and theme, and raises events when they
 * change. Changes go straight into the current account's record; writing that record out is
 * limited to once per interval, with SlowUpdate picking up what had to wait. Initialize loads the
 * record and follows account changes, and Dispose writes what is still pending.
 */
#include "src/reader/ReadPageNovelSettingsController.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "src/backend/identity/IUserProfile.h"
#include "src/core/logging/Vessik.h"
#include "src/core/storage/AccountSpecificStorage.h"
#include "src/core/time/ITimeManager.h"
#include "src/reader/Approximately.h"

namespace Orvane::Reader {

namespace {
// A stored scale outside the steppable range or not a number would give unusable text sizes.
float SanitizeScale(float scale)
{
    // NaN has to be caught first, because std::clamp would return it unchanged.
    if (!std::isfinite(scale))
        return 1.0f;
    return std::clamp(scale, ReadPageNovelSettingsController::MinFontValueRelative,
                      ReadPageNovelSettingsController::MaxFontValueRelative);
}
} // namespace

ReadPageNovelSettingsController::ReadPageNovelSettingsController(
    StorageSystem::AccountSpecificStorage& accountSpecificStorage, const ITimeManager& timeManager,
    const ReadPageThemeRepository& themeRepository, Login::IUserProfile& userProfile)
    : _accountSpecificStorage(accountSpecificStorage), _timeManager(timeManager), _themeRepository(themeRepository),
      _userProfile(userProfile), _data(&_detached)
{
}

void ReadPageNovelSettingsController::Initialize()
{
    _saveIntervalTimeSpan = TimeSpan::FromSeconds(static_cast<std::int64_t>(SaveIntervalSeconds));
    Load();
    _userChanged = _userProfile.OnUserChanged().Subscribe([this] {
        // The previous account's pending change belongs to its own record.
        if (_savePending)
            SaveSettings();
        // Loads before raising the events, so handlers already read the new account's values.
        Load();
        _onFontSizeChanged.Invoke();
        _onLineSpacingChanged.Invoke();
        _onSizeChangingSettingApplied.Invoke();
        _onThemeChanged.Invoke();
    });
}

void ReadPageNovelSettingsController::Load()
{
    auto stored = _accountSpecificStorage.GetOrNew<ReadPageNovelSettingsData>();
    if (stored) {
        _data = stored.Record();
    } else {
        Vessik::LogError("Unable to read the novel settings, error = " + stored.Error(), LogChannel);
        // Starts from defaults, so edits made after an earlier failed read do not carry over.
        _detached = ReadPageNovelSettingsData{};
        _data = &_detached;
    }
    _data->fontSizeScale = SanitizeScale(_data->fontSizeScale);
    _data->lineSpacingScale = SanitizeScale(_data->lineSpacingScale);
    // Only the shown theme falls back; the record keeps its unknown type.
    if (!_themeRepository.TryGetThemeByType(_data->theme, _theme))
        _theme = _themeRepository.DefaultTheme;
}

void ReadPageNovelSettingsController::IncreaseFontSize()
{
    ChangeFontValue(_data->fontSizeScale, ChangeStep, _onFontSizeChanged);
}
void ReadPageNovelSettingsController::DecreaseFontSize()
{
    ChangeFontValue(_data->fontSizeScale, -ChangeStep, _onFontSizeChanged);
}
void ReadPageNovelSettingsController::IncreaseLineSpacing()
{
    ChangeFontValue(_data->lineSpacingScale, ChangeStep, _onLineSpacingChanged);
}
void ReadPageNovelSettingsController::DecreaseLineSpacing()
{
    ChangeFontValue(_data->lineSpacingScale, -ChangeStep, _onLineSpacingChanged);
}

void ReadPageNovelSettingsController::ChangeFontValue(float& scale, float step, Platform::Event<>& changed)
{
    const float next = std::clamp(scale + step, MinFontValueRelative, MaxFontValueRelative);
    // At a bound the clamped value equals the current one, for example 1.5 + 0.05 gives 1.5 again,
    // so there is no save and no event.
    if (Approximately(next, scale))
        return;
    scale = next;
    RequestSave();
    // The content source re-measures on the first event, the list rebuilds on the second.
    changed.Invoke();
    _onSizeChangingSettingApplied.Invoke();
}

void ReadPageNovelSettingsController::SetThemeType(ReadPageThemeType themeType)
{
    if (themeType == _data->theme)
        return;
    // Looked up into a local, so a refused type leaves the current theme as it was.
    ReadPageTheme theme;
    if (!_themeRepository.TryGetThemeByType(themeType, theme)) {
        Vessik::LogError("Theme not found, themeType = " + std::string(ReadPageThemeTypeName(themeType)), LogChannel);
        return;
    }
    _theme = theme;
    _data->theme = themeType;
    RequestSave();
    _onThemeChanged.Invoke();
}

void ReadPageNovelSettingsController::RequestSave()
{
    // Within the interval the change is only marked; several changes then share one save.
    if (_timeManager.Now() >= _nextAllowedSaveTimeStamp)
        SaveSettings();
    else
        _savePending = true;
}

void ReadPageNovelSettingsController::SaveSettings()
{
    _nextAllowedSaveTimeStamp = _timeManager.Now() + _saveIntervalTimeSpan;
    _accountSpecificStorage.Save();
    _savePending = false;
}

void ReadPageNovelSettingsController::SlowUpdate()
{
    if (_savePending && _timeManager.Now() >= _nextAllowedSaveTimeStamp)
        SaveSettings();
}

void ReadPageNovelSettingsController::Dispose()
{
    // Unsubscribes first, so a later account change cannot call into a disposed controller.
    _userChanged.Reset();
    if (_savePending)
        SaveSettings();
}

} // namespace Orvane::Reader
