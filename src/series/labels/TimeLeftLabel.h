#pragma once

#include <optional>
#include <string_view>

#include "platform/scene/Component.h"
#include "src/core/time/ISlowUpdate.h"
#include "src/core/util/DateTime.h"
#include "src/series/ITimeLeftLabel.h"

namespace Platform {
class Text;
}
namespace Orvane {
class ITimeManager;
}
namespace Orvane::Localization {
class ILocalizationManager;
}

namespace Orvane::Series {

// How long is left until an end time, in whole days, else hours, else minutes; hidden once the
// end has passed.
class TimeLeftLabel final : public Platform::Component, public ITimeLeftLabel, public ISlowUpdate {
public:
    static constexpr std::string_view LogChannel = "TimeLeftLabel";
    static constexpr std::string_view DaysKey = "time_d";
    static constexpr std::string_view HoursKey = "time_h";
    static constexpr std::string_view MinutesKey = "time_m";

    // Template settings.
    void SetTextField(Platform::Text* textField) { _textField = textField; }

    void Inject(Platform::Container& container) override;
    // What injection gives; for labels made in code.
    void Construct(ITimeManager& timeManager, Localization::ILocalizationManager& localizationManager)
    {
        _timeManager = &timeManager;
        _localizationManager = &localizationManager;
    }

    void SetEndTime(DateTime endTime) override;
    DateTime EndTime() const { return _endTime; }
    void SlowUpdate() override;

    // The label follows the clock's seconds itself while it is shown, so every label made from a
    // template ticks for exactly as long as it lives.
    void Update() override;

private:
    void UpdateTimeText();

    Platform::Text* _textField = nullptr;
    ITimeManager* _timeManager = nullptr;
    Localization::ILocalizationManager* _localizationManager = nullptr;
    DateTime _endTime;
    std::optional<std::int64_t> _lastSecond;
};

} // namespace Orvane::Series
