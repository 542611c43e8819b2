#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "src/media/video/VideoOptionProviderBase.h"

namespace Orvane::Localization {
class ILocalizationManager;
}

namespace Orvane::Media {

class IVideoPlayerControl;

// The quality drop-down: the automatic choice, then the current player's variants by width.
// The list is built once from the player current then.
class QualityValuesProvider final : public VideoOptionProviderBase {
public:
    static constexpr std::string_view LogChannel = "QualityValuesProvider";
    static constexpr std::string_view DefaultAutoKey = "watch_menu_quality_auto";

    void Inject(Platform::Container& container) override;
    void SetServices(Localization::ILocalizationManager* localizationManager, IVideoPlayerControl* playerControl)
    {
        _localizationManager = localizationManager;
        _playerControl = playerControl;
    }
    void SetAutoKey(std::string autoKey) { _autoKey = std::move(autoKey); }

    std::string GetValue() const override;
    void SetValue(std::string key) override;

private:
    void BuildValues(std::vector<Reader::ReadPageSettingOption>& values) override;
    std::string LocalizedAuto() const;

    Localization::ILocalizationManager* _localizationManager = nullptr;
    std::string _autoKey{DefaultAutoKey};
    IVideoPlayerControl* _playerControl = nullptr;
};

} // namespace Orvane::Media
