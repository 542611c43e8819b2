#pragma once

#include "src/core/config/records/HintsConfig.h"

namespace Orvane {

// What a hint controller's mode asks of it: queue a hint when it is due for that many visits.
class IHintController {
public:
    virtual ~IHintController() = default;
    virtual void TryEnqueueHint(HintType type, int screenViewCount) = 0;
};

} // namespace Orvane
