/*
 * Lists the current player's video variants, tells which one is selected and switches between
 * them. An option's key is the variant's width in decimal, or _autoKey for the automatic choice,
 * and SetValue parses the width back out of it. Changes that take effect are also stored in the
 * video manager, with -1 for automatic.
 */
#include "src/media/video/QualityValuesProvider.h"

#include <charconv>
#include <system_error>

#include "platform/di/Container.h"
#include "platform/media/IMediaPlayer.h"
#include "src/core/localization/ILocalizationManager.h"
#include "src/core/logging/Vessik.h"
#include "src/media/video/IVideoPlayerControl.h"
#include "src/media/video/VideoScreenManager.h"

namespace Orvane::Media {

void QualityValuesProvider::Inject(Platform::Container& container)
{
    VideoOptionProviderBase::Inject(container);
    // A manager already given through SetServices is kept.
    if (_localizationManager == nullptr)
        _localizationManager = container.TryResolve<Localization::ILocalizationManager>();
}

std::string QualityValuesProvider::LocalizedAuto() const
{
    std::string text;
    if (_localizationManager == nullptr || !_localizationManager->TryGetLocalizedValue(_autoKey, false, text)) {
        Logging::Vessik::LogError("Can not find  key " + _autoKey + ", returned empty string", LogChannel);
        return {};
    }
    return text;
}

void QualityValuesProvider::BuildValues(std::vector<Reader::ReadPageSettingOption>& values)
{
    Platform::IMediaPlayer* player = CurrentPlayer();
    if (!player)
        return;
    values.push_back({_autoKey, LocalizedAuto()});
    for (const Platform::QualityVariant& variant : player->Variants()) {
        std::string width = std::to_string(variant.width);
        // A variant of width 720 reads "720p"; an automatic one takes the automatic label but
        // keeps its width as key.
        values.push_back({width, variant.isAutomatic ? LocalizedAuto() : width + "p"});
    }
}

std::string QualityValuesProvider::GetValue() const
{
    Platform::IMediaPlayer* player = CurrentPlayer();
    // With no variants listed the choice counts as automatic, and the player is not asked for a
    // selection.
    if (!player || player->Variants().empty())
        return _autoKey;
    const Platform::QualityVariant selected = player->SelectedVariant();
    return selected.isAutomatic ? _autoKey : std::to_string(selected.width);
}

void QualityValuesProvider::SetValue(std::string key)
{
    Platform::IMediaPlayer* player = CurrentPlayer();
    if (!player)
        return;
    if (key == _autoKey) {
        // The overlay stays open on the automatic choice.
        player->SelectAutomaticVariant();
        _videoManager->SetDefaultQualitySettings(-1);
        return;
    }
    int width = 0;
    // The whole key must be a number: "720" gives 720, while "720p" stops at the "p" and is
    // refused.
    const auto [end, error] = std::from_chars(key.data(), key.data() + key.size(), width);
    if (key.empty() || error != std::errc() || end != key.data() + key.size())
        return;
    // If the player refuses the width, the stored default and the overlay stay as they were.
    if (!player->SelectVariant(width))
        return;
    _videoManager->SetDefaultQualitySettings(width);
    if (_playerControl)
        _playerControl->CloseOverlay();
}

} // namespace Orvane::Media
