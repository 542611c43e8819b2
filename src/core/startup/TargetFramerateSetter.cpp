/*
 * Asks the current platform loop, when there is one, for 120 frames per second.
 */
#include "src/core/startup/TargetFramerateSetter.h"

#include "platform/runtime/Loop.h"

namespace Orvane {

TargetFramerateSetter::TargetFramerateSetter()
{
    if (Platform::Loop* loop = Platform::Loop::Current())
        loop->SetTargetFrameRate(TargetFrameRate);
}

} // namespace Orvane
