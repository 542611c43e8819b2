#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "src/media/video/VideoOptionProviderBase.h"

namespace Orvane::Media {

// The subtitles drop-down of the current video: no subtitles first, then its languages; its
// list follows the current player.
class SubtitlesLanguageValuesProvider final : public VideoOptionProviderBase {
public:
    static constexpr std::string_view DefaultDisabledKey = "toggle_off";

    void Start() override { DropValuesOnPlayerChange(); }
    void OnDestroy() override { StopDroppingValues(); }
    void SetDisabledKey(std::string disabledKey) { _disabledKey = std::move(disabledKey); }

    std::string GetValue() const override;
    void SetValue(std::string key) override;

private:
    void BuildValues(std::vector<Reader::ReadPageSettingOption>& values) override;

    std::string _disabledKey{DefaultDisabledKey};
};

} // namespace Orvane::Media
