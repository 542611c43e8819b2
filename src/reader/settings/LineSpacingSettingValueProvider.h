/*
 * Supplies the shared stepper with the line spacing getter and its two step methods; it adds no
 * state of its own, so formatting and the null check stay in the base class.
 */
#pragma once

#include "src/reader/settings/NovelScaleStepperValueProvider.h"

namespace Orvane::Reader {

// The novel line spacing stepper's provider.
class LineSpacingSettingValueProvider : public NovelScaleStepperValueProvider {
public:
    LineSpacingSettingValueProvider()
        : NovelScaleStepperValueProvider({&ReadPageNovelSettingsController::LineSpacingScale,
                                          &ReadPageNovelSettingsController::IncreaseLineSpacing,
                                          &ReadPageNovelSettingsController::DecreaseLineSpacing})
    {
    }
};

} // namespace Orvane::Reader
