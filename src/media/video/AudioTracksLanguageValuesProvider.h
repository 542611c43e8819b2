#pragma once

#include <string>
#include <vector>

#include "src/media/video/VideoOptionProviderBase.h"

namespace Orvane::Media {

// The audio language drop-down of the current video; its list follows the current player.
class AudioTracksLanguageValuesProvider final : public VideoOptionProviderBase {
public:
    void Start() override { DropValuesOnPlayerChange(); }
    void OnDestroy() override { StopDroppingValues(); }

    std::string GetValue() const override;
    void SetValue(std::string key) override;

private:
    void BuildValues(std::vector<Reader::ReadPageSettingOption>& values) override;
};

} // namespace Orvane::Media
