/*
 * Binds the shared percentage stepper to the novel font size by passing three controller methods
 * in the order value, increase, decrease; reading, formatting and stepping are left to the base
 * class.
 */
#pragma once

#include "src/reader/settings/NovelScaleStepperValueProvider.h"

namespace Orvane::Reader {

// The novel font size stepper's provider.
class FontSizeSettingValueProvider : public NovelScaleStepperValueProvider {
public:
    FontSizeSettingValueProvider()
        : NovelScaleStepperValueProvider({&ReadPageNovelSettingsController::FontSizeScale,
                                          &ReadPageNovelSettingsController::IncreaseFontSize,
                                          &ReadPageNovelSettingsController::DecreaseFontSize})
    {
    }
};

} // namespace Orvane::Reader
